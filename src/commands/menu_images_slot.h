// The request slot for the image tools opened from the file manager's menu: at most one request
// (which tool, which images), behind its own mutex. Nothing in this application fills it, so
// taking from it finds nothing; take_menu_images empties it. Safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

struct MenuImagesRequest {
  std::string tool;
  std::vector<std::string> paths;
};

// The waiting request, leaving the slot empty; none when the slot is empty.
std::optional<MenuImagesRequest> take_menu_images_request();

}  // namespace quorvel
