/*
 * Compares the lower-cased text after a name's last dot with a fixed list. Only the name is looked
 * at, so whether it belongs to a folder is for the caller to know.
 */
#include "understand/kinds/package_extension.h"

#include <algorithm>
#include <array>
#include <string>

#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 17> kPackageExtensions = {
    "app",
    "photoslibrary",
    "musiclibrary",
    "tvlibrary",
    "rtfd",
    "pages",
    "numbers",
    "key",
    "bundle",
    "framework",
    "xcodeproj",
    "xcworkspace",
    "fcpbundle",
    "logicx",
    "band",
    "lrdata",
    "lrcat",
};

}  // namespace

bool is_package_extension(std::string_view name) {
  // Unlike split_file_name, a leading dot counts here: ".app" matches.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string extension = lower_case(name.substr(dot + 1));
  return std::find(kPackageExtensions.begin(), kPackageExtensions.end(), extension) != kPackageExtensions.end();
}

}  // namespace quorvel
