// Turns an application's folder name into words a person reads: "com.spotify.client" gives
// "Spotify"; other names stay as they are. Used by the cache findings. Pure.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

std::string friendly_app_name(std::string_view name);

}  // namespace quorvel
