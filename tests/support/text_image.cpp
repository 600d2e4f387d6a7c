#include "support/text_image.h"

#include <chrono>
#include <vector>

#include "platform/bounded_child.h"

namespace quorvel::testing {
namespace {

using namespace std::chrono_literals;

ChildResult convert(const TextPicture& picture, const std::string& output) {
  const int margin = picture.point_size;
  const std::vector<std::string> args{"-size", std::to_string(picture.width) + "x" + std::to_string(picture.height),
                                      "xc:white", "-font", "DejaVu-Sans", "-pointsize",
                                      std::to_string(picture.point_size), "-fill", "black", "-annotate",
                                      "+" + std::to_string(margin) + "+" + std::to_string(margin * 2), picture.text,
                                      "-depth", "8", output};
  return run_program("/usr/bin/convert", args, 60s, 256u << 20);
}

}  // namespace

bool write_text_picture(const TextPicture& picture, const std::filesystem::path& path) {
  return convert(picture, path.string()).exited_with(0);
}

GrayImage text_gray_image(const TextPicture& picture) {
  auto result = convert(picture, "gray:-");
  GrayImage image{picture.width, picture.height, std::move(result.output)};
  if (!result.exited_with(0) || image.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    image.pixels.clear();
  }
  return image;
}

}  // namespace quorvel::testing
