// How large quorvel-ocr hands a picture to recognition: a PDF page is rendered with the longer side
// at 2600 pixels, or at 3 pixels per point when that is smaller; a larger image is scaled down to a
// longer side of 2600 pixels (a phone photo of a receipt reads as well and many times faster).
#pragma once

namespace quorvel_ocr {

// Pixels per point for a page of `width` x `height` points. A page turned by a quarter has the
// same longer side, so the scale does not depend on the turn; the renderer swaps the sides.
double render_scale(double width, double height);

// The factor an image of `width` x `height` pixels is scaled by before recognition: 1 when its longer
// side is at most 2600 pixels.
double image_scale(int width, int height);

}  // namespace quorvel_ocr
