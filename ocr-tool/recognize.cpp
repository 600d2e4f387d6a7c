#include "recognize.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>
#include <string_view>

#include "pdf_reader.h"
#include "picture_signs.h"
#include "render_scale.h"
#include "util/png_chunk_bounds.h"

namespace quorvel_ocr {
namespace {

// The loaded engine, or null when its language data could not be loaded.
tesseract::TessBaseAPI* engine() {
  static std::unique_ptr<tesseract::TessBaseAPI> api = [] {
    auto loaded = std::make_unique<tesseract::TessBaseAPI>();
    if (loaded->Init(nullptr, "eng") != 0) return std::unique_ptr<tesseract::TessBaseAPI>();
    loaded->SetPageSegMode(tesseract::PSM_AUTO);
    return loaded;
  }();
  return api.get();
}

// Reads the recognised lines of the image already given to the engine.
std::vector<std::string> recognised_lines(tesseract::TessBaseAPI& api) {
  std::vector<std::string> lines;
  if (api.Recognize(nullptr) != 0) return lines;
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (!it) return lines;
  do {
    std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
    if (!text) continue;
    std::string line(text.get());
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
  } while (it->Next(tesseract::RIL_TEXTLINE));
  return lines;
}

// The engine's reader tells a WebP file but not which of its two codings it holds.
ImageCoding coding_of(const Pix* pix, std::string_view head) {
  switch (pixGetInputFormat(pix)) {
    case IFF_WEBP:
      return webp_coding(head);
    case IFF_JFIF_JPEG:
    case IFF_TIFF_JPEG:
    case IFF_JP2:
      return ImageCoding::Lossy;
    default:
      return ImageCoding::Lossless;
  }
}

ImageFacts facts_of(const Pix* pix, const char* path, std::string_view bytes) {
  const std::string_view head = bytes.substr(0, kPictureSignsReadLimit);
  const std::string_view name = std::string_view(path).substr(std::string_view(path).rfind('/') + 1);
  return {pixGetWidth(pix), pixGetHeight(pix), coding_of(pix, head),
          named_as_screenshot(name) || marked_as_screenshot(head)};
}

// The image read from `path`, scaled to what recognition of its kind of picture needs (see
// image_scale); null when it cannot be read. A PNG with a chunk longer than the file is refused
// before the image library allocates what that chunk states.
Pix* read_for_recognition(const char* path) {
  const auto bytes = read_regular_file(path);
  if (!bytes || !quorvel::png_chunks_fit(*bytes)) return nullptr;
  Pix* pix = pixReadMem(reinterpret_cast<const l_uint8*>(bytes->data()), bytes->size());
  if (!pix) return nullptr;
  const double scale = image_scale(facts_of(pix, path, *bytes));
  if (scale >= 1) return pix;
  Pix* smaller = pixScale(pix, static_cast<float>(scale), static_cast<float>(scale));
  if (!smaller) return pix;
  pixDestroy(&pix);
  return smaller;
}

}  // namespace

std::vector<std::string> recognize_image_file(const char* path) {
  Pix* pix = read_for_recognition(path);
  if (!pix) return {};
  tesseract::TessBaseAPI* api = engine();
  if (!api) {
    pixDestroy(&pix);
    return {};
  }
  api->SetImage(pix);
  auto lines = recognised_lines(*api);
  api->Clear();
  pixDestroy(&pix);
  return lines;
}

std::vector<std::string> recognize_gray(const unsigned char* pixels, int width, int height, int stride, int dpi) {
  tesseract::TessBaseAPI* api = engine();
  if (!api) return {};
  api->SetImage(pixels, width, height, 1, stride);
  api->SetSourceResolution(dpi);
  auto lines = recognised_lines(*api);
  api->Clear();
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  return joined;
}

}  // namespace quorvel_ocr
