// Running the text-recognition tool quorvel-ocr: its installed path (installed on the first call of
// the process, and again whenever the installed file is gone), one run of it as a child process with a hard time limit, and the clean-up of its text. Thread-safe; a run
// blocks its caller for at most its limit plus one poll interval and the reaping of a killed tool.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sanitizer_build.h"
#include "util/image_data_bounds.h"

namespace quorvel {

// The environment set on top of the inherited one for every run of the tool: its engine keeps to one
// thread, and the tool need not restart itself to get there.
inline const std::vector<std::string> kOcrToolEnvironment{"OMP_THREAD_LIMIT=1"};

// The memory a tool may take of its own (run_program's cap), so that no file can make it take more:
// the largest picture it reads (util/image_data_bounds.h) at four bytes a pixel, its engine's grey
// and binary copies, and room for the engine and its language data. A read that would take more
// fails in the tool, and that file gives no text. No cap in a sanitizer build: its tool maps its
// shadow memory (some 14 TiB) as data as it starts, so a cap set before it runs stops it there, and
// what a cap counted from its start would stop is the sanitizer's own out-of-memory report (its leak
// check at the end cannot map its stack either), a failed test, where the program would give no text.
inline constexpr std::uint64_t kOcrToolMemory = kSanitizerBuild ? 0 : kMaxImagePixels * 6 + (512ull << 20);

// Far above what three pages of text give; a tool writing more is not trusted.
inline constexpr std::size_t kOcrOutputCap = 4u << 20;

// Time limits of the two ways the tool is called.
inline constexpr std::chrono::seconds kOcrImageLimit{10};
inline constexpr std::chrono::seconds kOcrPdfLimit{25};

// The installed tool, or none when it could not be installed. The first call installs; a later call
// installs again when the file installed is no longer there (the runtime folder it lives in may be
// cleaned while the program runs), so reading never goes on without its tool.
std::optional<std::filesystem::path> ocr_helper_path();

// Runs the installed tool once with `args`; its text, trimmed of white space at both ends, or none
// when there is no tool, or the run failed, timed out, exited other than with 0, wrote invalid
// UTF-8 or nothing but white space.
std::optional<std::string> run_ocr_helper(const std::vector<std::string>& args, std::chrono::milliseconds limit);

// run_ocr_helper with the tool at `tool`, its memory capped at `memory` bytes.
std::optional<std::string> run_ocr_tool(const std::filesystem::path& tool, const std::vector<std::string>& args,
                                        std::chrono::milliseconds limit, std::uint64_t memory = kOcrToolMemory);

// What the tool wrote, trimmed of white space at both ends; none when it is not valid UTF-8 or
// nothing but white space.
std::optional<std::string> ocr_tool_text(std::string_view output);

// The tool's text trimmed of white space at both ends, ligatures written out; none when nothing is
// left. Line breaks stay and the text is not cut.
std::optional<std::string> finish_ocr_text(const std::optional<std::string>& text);

}  // namespace quorvel
