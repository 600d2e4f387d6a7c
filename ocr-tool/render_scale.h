// How large quorvel-ocr renders a PDF page for recognition: the longer side at 2600 pixels, or at
// 3 pixels per point when that is smaller.
#pragma once

namespace quorvel_ocr {

// Pixels per point for a page of `width` x `height` points. A page turned by a quarter has the
// same longer side, so the scale does not depend on the turn; the renderer swaps the sides.
double render_scale(double width, double height);

}  // namespace quorvel_ocr
