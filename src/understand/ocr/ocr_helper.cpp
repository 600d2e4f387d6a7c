#include "understand/ocr/ocr_helper.h"

#include <string_view>

#include "platform/bounded_child.h"
#include "understand/decode/ligatures.h"
#include "understand/ocr/ocr_install.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {

std::optional<std::filesystem::path> ocr_helper_path() {
  static const std::optional<std::filesystem::path> installed = install_ocr_helper();
  return installed;
}

std::optional<std::string> run_ocr_tool(const std::filesystem::path& tool, const std::vector<std::string>& args,
                                        std::chrono::milliseconds limit, std::uint64_t memory) {
  const ChildResult run = run_program(tool, args, limit, kOcrOutputCap, kOcrToolEnvironment, memory);
  if (!run.exited_with(0) || run.truncated) return std::nullopt;
  return ocr_tool_text(run.output);
}

std::optional<std::string> ocr_tool_text(std::string_view output) {
  if (!utf8::is_valid(output)) return std::nullopt;
  const std::string_view text = trim_white_space(output);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> run_ocr_helper(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
  const auto tool = ocr_helper_path();
  if (!tool) return std::nullopt;
  return run_ocr_tool(*tool, args, limit);
}

std::optional<std::string> finish_ocr_text(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string finished = fix_ligatures(std::string(trim_white_space(*text)));
  if (finished.empty()) return std::nullopt;
  return finished;
}

}  // namespace quorvel
