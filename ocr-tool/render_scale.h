// How large quorvel-ocr hands a picture to recognition: a PDF page is rendered with the longer side
// at 2600 pixels, or at 3 pixels per point when that is smaller. An image is read at its own size
// when it may be a screenshot, whose text is as small as the screen showed it, whatever coding it
// was saved in; a photo, whose text is large, is scaled down to a longer side of 2600 pixels (it
// reads as well and many times faster).
#pragma once

namespace quorvel_ocr {

// Pixels per point for a page of `width` x `height` points. A page turned by a quarter has the
// same longer side, so the scale does not depend on the turn; the renderer swaps the sides.
double render_scale(double width, double height);

// How an image file stores its pixels. Cameras, phones and the web save photos lossily (JPEG,
// WebP, JPEG 2000); screenshot tools save PNG, and scanners PNG or TIFF, all lossless.
enum class ImageCoding { Lossy, Lossless };

// What is known of an image before it is scaled.
struct ImageFacts {
  int width = 0;
  int height = 0;
  ImageCoding coding = ImageCoding::Lossy;
  bool says_screenshot = false;  // named or marked as a screenshot
};

// The factor an image is scaled by before recognition. A screenshot keeps its own size (1): one
// named or marked so, one of a screen's exact size in any coding (a 5K screen saved as JPEG), and
// a lossless image no larger than an 8K screen (7680 x 4320, either way round). Any other image, a
// photo or a picture larger than a screen (a fine scan, a poster), has large text: its longer side
// is brought down to 2600 pixels (1 when it is no longer than that).
double image_scale(const ImageFacts& image);

}  // namespace quorvel_ocr
