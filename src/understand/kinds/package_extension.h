// macOS packages (apps, libraries, bundles) are folders that must be handled as single items and
// never entered; inspection, folder protection and the folder walk ask here. Pure.
#pragma once

#include <string_view>

namespace quorvel {

// True when the text after the name's last dot, lower-cased, is a package extension
// ("Photos.photoslibrary", "Tool.App"); false for a name without a dot.
bool is_package_extension(std::string_view name);

}  // namespace quorvel
