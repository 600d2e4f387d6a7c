#include "engine/place/system_places.h"

#include <array>

namespace quorvel {

std::span<const std::string_view> system_places() {
  static constexpr std::array<std::string_view, 19> kPlaces{
      "/bin",
      "/boot",
      "/dev",
      "/efi",
      "/etc",
      "/lib",
      "/lib32",
      "/lib64",
      "/libx32",
      "/lost+found",
      "/opt",
      "/proc",
      "/run",  // a user's drives under /run/media count as drives before this is asked
      "/sbin",
      "/snap",
      "/srv",
      "/sys",
      "/usr",
      "/var",
  };
  return kPlaces;
}

}  // namespace quorvel
