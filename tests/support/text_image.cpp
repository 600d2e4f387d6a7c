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

bool write_receipt_photo(const std::filesystem::path& path) {
  const std::vector<std::string> args{
      "-size", "1000x750", "-seed", "3", "plasma:grey30-grey80", "(", "-size", "500x600", "xc:white", "-font",
      "DejaVu-Sans", "-pointsize", "30", "-fill", "black", "-annotate", "+40+80",
      "CORNER BAKERY\\nDate: 2026-03-14\\nBread 3.20\\nCoffee 2.90\\nTOTAL 6.10", ")", "-geometry", "+250+75",
      "-composite", "-resize", "4000x3000!", "(", "-size", "4000x3000", "xc:grey50", "-seed", "5", "+noise",
      "Random", "-colorspace", "gray", "-blur", "0x1.2", ")", "-compose", "overlay", "-composite", "-quality", "90",
      path.string()};
  return run_program("/usr/bin/convert", args, 120s, 1 << 20).exited_with(0);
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
