// The demo's camera photos: one shared 640 x 480 picture behind a first APP1 block that carries
// the camera's make, model and the time the photo was taken. Pure; no lock.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The picture's segments after its start-of-image marker, from JFIF to end-of-image (15,980
// bytes, embedded in the program).
std::string_view sample_photo_body();

// A JPEG whose first APP1 names the camera; `make` is 5 bytes and `taken` 19
// ("YYYY:MM:DD HH:MM:SS").
std::string make_sample_jpeg(std::string_view make, std::string_view model, std::string_view taken);

}  // namespace quorvel
