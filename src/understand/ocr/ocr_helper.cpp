/*
 * Gets text from the external recognition tool: ocr_helper_path() keeps one installed file for the
 * process, run_ocr_tool() runs it as a child, and ocr_tool_text() accepts or rejects what it
 * wrote. Failure at each step is an empty optional, so a caller cannot tell a missing tool from a
 * picture without words. finish_ocr_text() is a separate last step that the others do not call.
 */
#include "understand/ocr/ocr_helper.h"

#include <sys/stat.h>

#include <mutex>
#include <string_view>

#include "platform/bounded_child.h"
#include "understand/decode/ligatures.h"
#include "understand/ocr/ocr_install.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {

namespace {

// The file an install wrote or found, known by its identity and its last change: a file put in
// its place (which may get the same inode number) or changed since is not it.
struct InstalledTool {
  std::filesystem::path path;
  struct stat identity {};
};

std::optional<InstalledTool> identify(const std::optional<std::filesystem::path>& path) {
  InstalledTool tool{path.value_or(""), {}};
  if (!path || lstat(path->c_str(), &tool.identity) != 0) return std::nullopt;
  return tool;
}

bool still_installed(const InstalledTool& tool) {
  struct stat now {};
  const struct stat& then = tool.identity;
  // lstat does not follow links, so a symlink put at the path fails the regular-file test even
  // when it points to the old file.
  return lstat(tool.path.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == then.st_dev &&
         now.st_ino == then.st_ino && now.st_ctim.tv_sec == then.st_ctim.tv_sec &&
         now.st_ctim.tv_nsec == then.st_ctim.tv_nsec;
}

}  // namespace

std::optional<std::filesystem::path> ocr_helper_path() {
  static std::mutex mutex;
  static std::optional<InstalledTool> installed;
  const std::lock_guard lock(mutex);
  // Installing under the lock keeps two callers from doing it at once; a failed install leaves
  // `installed` empty, so the next call tries again.
  if (!installed || !still_installed(*installed)) installed = identify(install_ocr_helper());
  if (!installed) return std::nullopt;
  return installed->path;
}

std::optional<std::string> run_ocr_tool(const std::filesystem::path& tool, const std::vector<std::string>& args,
                                        std::chrono::milliseconds limit, std::uint64_t memory) {
  const ChildResult run = run_program(tool, args, limit, kOcrOutputCap, kOcrToolEnvironment, memory);
  // Output cut at the cap is dropped even after exit status 0, so part of a text never passes for
  // the whole.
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
