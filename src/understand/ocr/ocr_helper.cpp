#include "understand/ocr/ocr_helper.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <string_view>

#include "platform/bounded_child.h"
#include "understand/ocr/ocr_install.h"

namespace quorvel {
namespace {

// Far above what three pages of text give; a tool writing more is not trusted.
constexpr std::size_t kOutputCap = 4u << 20;

// The tool keeps its engine to one thread; set here, it need not restart itself to get there.
const std::vector<std::string> kToolEnvironment{"OMP_THREAD_LIMIT=1"};

bool valid_utf8(std::string_view text) {
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(text.data(), i, length, c);
    if (c < 0) return false;
  }
  return true;
}

// `text` (valid UTF-8) without Unicode white space at either end.
std::string_view trim_unicode_space(std::string_view text) {
  int32_t begin = 0;
  auto end = static_cast<int32_t>(text.size());
  while (begin < end) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(text.data(), next, end, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  while (end > begin) {
    int32_t previous = end;
    UChar32 c;
    U8_PREV(text.data(), begin, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return text.substr(begin, end - begin);
}

}  // namespace

std::optional<std::filesystem::path> ocr_helper_path() {
  static const std::optional<std::filesystem::path> installed = install_ocr_helper();
  return installed;
}

std::optional<std::string> run_ocr_tool(const std::filesystem::path& tool, const std::vector<std::string>& args,
                                        std::chrono::seconds limit) {
  const ChildResult run = run_program(tool, args, limit, kOutputCap, kToolEnvironment);
  if (!run.exited_with(0) || run.truncated || !valid_utf8(run.output)) return std::nullopt;
  const std::string_view text = trim_unicode_space(run.output);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> run_ocr_helper(const std::vector<std::string>& args, std::chrono::seconds limit) {
  const auto tool = ocr_helper_path();
  if (!tool) return std::nullopt;
  return run_ocr_tool(*tool, args, limit);
}

}  // namespace quorvel
