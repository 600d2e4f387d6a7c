// Turns a picture upright before recognition, as its file says it is to be shown (EXIF orientation
// 1..8): the engine reads lines only the right way up, and a phone stores a photo as its sensor saw
// it. Pure; single-threaded use like the rest of the tool.
#pragma once

#include <leptonica/allheaders.h>

namespace quorvel_ocr {

// The picture turned and mirrored as `orientation` names; takes `pix` and answers it unchanged for
// 1, 0 or any other value, or when the library cannot turn it.
Pix* turn_upright(Pix* pix, int orientation);

}  // namespace quorvel_ocr
