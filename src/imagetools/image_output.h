// Where a batch's results go: output file names, the never-replacing writer and the size texts of
// the batch's notes. The writer reads and creates files only; safe on the batch's worker threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "imagetools/image_format.h"
#include "util/paths/rename_to_free_name.h"

namespace quorvel {

// How a result reaches its name: it is written whole under a temporary name first, so that no
// half-written file ever carries a real name and a journal can find it by that name.
struct OutputSteps {
  std::filesystem::path temporary;  // in the output folder; a fresh hidden name there when empty
  std::function<Status(const std::filesystem::path&)> written;  // once complete there, before it takes its name
  BeforeCreate before_create;
};

// Writes `bytes` to a new file in `folder`, flushed to stable storage, then gives it the cleaned
// `name` or its next free variant without replacing anything, and answers its path. Errors: "No
// free file name" after 100 taken names, else the system's text (or the `written` step's error);
// the temporary file is removed after any failure.
Result<std::filesystem::path> write_to_free_name(const std::filesystem::path& folder, const std::string& name,
                                                 std::string_view bytes, const OutputSteps& steps = {});

// A fresh hidden temporary name in `folder` for a result being written.
std::filesystem::path temporary_output_path(const std::filesystem::path& folder);

// "870 KB" below 1,000,000 bytes (kilobytes rounded up), "1.4 MB" from there on.
std::string size_label(uint64_t bytes);

// The source's file name without its last extension; "image" when there is none.
std::string output_stem(const std::string& source);

// The name of a result written beside its source: "{stem} ({w}×{h}).{ext}" when resized,
// "{stem}.{ext}" when only converted, "{stem} (optimized).{ext}" otherwise.
std::string alongside_name(const std::string& source, ImageFormat target, bool resized, bool converting, uint32_t width,
                           uint32_t height);

}  // namespace quorvel
