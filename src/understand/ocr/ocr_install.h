// Installing the embedded text-recognition tool where only this user can reach it, under a name
// made from its size and BLAKE3 digest, so that a new build never runs an old tool. A file found
// under that name is run only when it is this user's own, private, regular file with exactly the
// embedded bytes; anything else there is replaced. Called by ocr_helper_path() on its first call
// and whenever the file it installed is gone.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// "quorvel-ocr-{size}-{first 12 hex digits of the BLAKE3 digest}" of the tool's bytes.
std::string ocr_install_name(std::string_view tool);

// The private folder for the tool: $XDG_RUNTIME_DIR/quorvel, else the data folder
// ($XDG_DATA_HOME/com.quorvel.app, else ~/.local/share/com.quorvel.app); none when none is named.
std::optional<std::filesystem::path> ocr_install_folder();

// Makes `folder` (mode 0700, owned by `owner`) hold `tool` under its install name and returns that
// path; none when the folder is not `owner`'s or the file cannot be written.
std::optional<std::filesystem::path> install_ocr_tool(const std::filesystem::path& folder, std::string_view tool,
                                                      uid_t owner);

// install_ocr_tool of the embedded tool into ocr_install_folder() for the current user.
std::optional<std::filesystem::path> install_ocr_helper();

}  // namespace quorvel
