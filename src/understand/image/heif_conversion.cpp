/*
 * Runs the converter into a fresh folder made by mkdtemp and hands back an object that owns the
 * folder and deletes it when destroyed.
 */
#include "understand/image/heif_conversion.h"

#include <stdlib.h>

#include <string>
#include <system_error>

#include "platform/bounded_child.h"

namespace quorvel {

namespace fs = std::filesystem;

ConvertedPicture::~ConvertedPicture() {
  std::error_code ignored;
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

std::optional<ConvertedPicture> convert_heif_picture(const fs::path& path, const HeifConverter& converter) {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "quorvel-heif-XXXXXX").string();
  if (error || !mkdtemp(pattern.data())) return std::nullopt;
  // Owning the folder from here on means the failing return below deletes it. On success the move
  // empties this object's folder_, so its destructor deletes nothing.
  ConvertedPicture converted{fs::path(pattern)};
  const ChildResult run =
      run_program(converter.program, {path.string(), converted.png().string()}, converter.limit, 64 * 1024, {},
                  converter.memory);
  if (!run.exited_with(0) || !fs::exists(fs::symlink_status(converted.png(), error))) return std::nullopt;
  return converted;
}

}  // namespace quorvel
