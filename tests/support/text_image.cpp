/*
 * Draws test pictures by running ImageMagick's convert with argument lists, either into a file or,
 * for grey pixels, back through its standard output. Every drawing shares one time limit, and
 * success means an exit status of 0. The arguments are applied in order, so moving one changes
 * what it affects.
 */
#include "support/text_image.h"

#include <chrono>
#include <vector>

#include "platform/bounded_child.h"

namespace quorvel::testing {
namespace {

using namespace std::chrono_literals;

// Far above what drawing the largest picture here takes (seconds), so a busy machine meets it.
constexpr std::chrono::seconds kConvertLimit{240};

// Text starts one point size from the left, with its first baseline two down: size 48 gives
// "+48+96". Convert gives percent signs and backslashes in annotated text a meaning of their own,
// so such text is not drawn literally.
ChildResult convert(const TextPicture& picture, const std::string& output) {
  const int margin = picture.point_size;
  const std::vector<std::string> args{"-size", std::to_string(picture.width) + "x" + std::to_string(picture.height),
                                      "xc:white", "-font", "DejaVu-Sans", "-pointsize",
                                      std::to_string(picture.point_size), "-fill", "black", "-annotate",
                                      "+" + std::to_string(margin) + "+" + std::to_string(margin * 2), picture.text,
                                      "-depth", "8", output};
  return run_program("/usr/bin/convert", args, kConvertLimit, 256u << 20);
}

}  // namespace

bool write_text_picture(const TextPicture& picture, const std::filesystem::path& path) {
  return convert(picture, path.string()).exited_with(0);
}

bool write_receipt_photo(const std::filesystem::path& path) {
  // The 500x600 paper is centred on the 1000x750 table: (1000-500)/2 = 250 and (750-600)/2 = 75.
  // The scene is then enlarged four times, and the grain is laid on afterwards so that it stays
  // fine at full size. Fixed seeds keep the table and grain repeatable. The parentheses are plain
  // arguments that group each layer.
  const std::vector<std::string> args{
      "-size", "1000x750", "-seed", "3", "plasma:grey30-grey80", "(", "-size", "500x600", "xc:white", "-font",
      "DejaVu-Sans", "-pointsize", "30", "-fill", "black", "-annotate", "+40+80",
      "CORNER BAKERY\\nDate: 2026-03-14\\nBread 3.20\\nCoffee 2.90\\nTOTAL 6.10", ")", "-geometry", "+250+75",
      "-composite", "-resize", "4000x3000!", "(", "-size", "4000x3000", "xc:grey50", "-seed", "5", "+noise",
      "Random", "-colorspace", "gray", "-blur", "0x1.2", ")", "-compose", "overlay", "-composite", "-quality", "90",
      path.string()};
  return run_program("/usr/bin/convert", args, kConvertLimit, 1 << 20).exited_with(0);
}

bool write_screenshot(const std::filesystem::path& path, int width, int height, const std::vector<ScreenLine>& lines,
                      const std::vector<std::string>& save_options) {
  // Integer arithmetic: a 1200 x 800 desktop puts the window's lower right corner at 800,640.
  const std::string right = std::to_string(width * 2 / 3), bottom = std::to_string(height * 4 / 5);
  std::vector<std::string> args{"-size", std::to_string(width) + "x" + std::to_string(height), "xc:#2d5f8b",
                                "-fill", "#f6f6f6", "-draw", "rectangle 400,200 " + right + "," + bottom,  // window
                                "-fill", "#e1e1e1", "-draw", "rectangle 400,200 " + right + ",236",  // title bar
                                "-fill", "#ececec", "-draw", "rectangle 400,236 700," + bottom,      // sidebar
                                "-font", "DejaVu-Sans", "-fill", "#202020", "-pointsize", "14",
                                "-annotate", "+420+224", "Mail - Inbox", "-annotate", "+420+280", "Inbox",
                                "-annotate", "+420+310", "Archive", "-annotate", "+420+340", "Sent"};
  // Each baseline lies twice the previous line's height below it: heights 13, 13, 15 give 280,
  // 306, 332, and the fourth line lands at 362.
  int baseline = 280;
  for (const auto& line : lines) {
    args.insert(args.end(), {"-pointsize", std::to_string(line.pixels), "-annotate",
                             "+740+" + std::to_string(baseline), line.text});
    baseline += 2 * line.pixels;
  }
  // Save options come after all drawing, just ahead of the output name, so they act on the
  // finished picture.
  args.insert(args.end(), save_options.begin(), save_options.end());
  args.push_back(path.string());
  return run_program("/usr/bin/convert", args, kConvertLimit, 1 << 20).exited_with(0);
}

const std::vector<ScreenLine>& invoice_mail_lines() {
  static const std::vector<ScreenLine> lines{
      {"From: Northwind Traders <billing@northwind.example>", 13},
      {"Subject: Invoice INV-20417 for March", 13},
      {"Dear Margaret Hollis,", 15},
      {"please find attached our invoice for the delivery to 12 Harbour Lane, Tidewater.", 15},
      {"The amount of 1,234.56 EUR is due on 2026-03-14. Your customer reference is QX-7731.", 14},
      {"Payment by bank transfer within 30 days.", 14}};
  return lines;
}

GrayImage text_gray_image(const TextPicture& picture) {
  // "gray:-" sends raw pixels without a header, one byte each at depth 8, so 800 x 200 must give
  // exactly 160,000 bytes. Any other size is treated as failure; width and height stay filled in
  // even then.
  auto result = convert(picture, "gray:-");
  GrayImage image{picture.width, picture.height, std::move(result.output)};
  if (!result.exited_with(0) || image.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    image.pixels.clear();
  }
  return image;
}

}  // namespace quorvel::testing
