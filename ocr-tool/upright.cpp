#include "upright.h"

#include <array>

namespace quorvel_ocr {
namespace {

// What showing a picture of each orientation takes: quarter turns clockwise, then a mirror.
struct Turn {
  int quarters = 0;
  bool mirror_across = false;  // left to right
  bool mirror_down = false;    // top to bottom
};

constexpr std::array<Turn, 9> kTurns = {{
    {},                    // none stated
    {},                    // 1: upright
    {0, true, false},      // 2: mirrored
    {2, false, false},     // 3: upside down
    {0, false, true},      // 4: mirrored top to bottom
    {1, true, false},      // 5: transposed
    {1, false, false},     // 6: a quarter turn clockwise
    {1, false, true},      // 7: transversed
    {3, false, false},     // 8: a quarter turn counter-clockwise
}};

// Replaces `pix` by what `step` makes of it, when it makes anything.
template <typename Step>
void replace(Pix*& pix, Step step) {
  Pix* made = step(pix);
  if (!made) return;
  pixDestroy(&pix);
  pix = made;
}

}  // namespace

Pix* turn_upright(Pix* pix, int orientation) {
  if (orientation < 2 || orientation >= int(kTurns.size())) return pix;
  const Turn& turn = kTurns[orientation];
  if (turn.quarters == 2) replace(pix, [](Pix* p) { return pixRotate180(nullptr, p); });
  if (turn.quarters % 2) replace(pix, [&](Pix* p) { return pixRotate90(p, turn.quarters == 1 ? 1 : -1); });
  if (turn.mirror_across) replace(pix, [](Pix* p) { return pixFlipLR(nullptr, p); });
  if (turn.mirror_down) replace(pix, [](Pix* p) { return pixFlipTB(nullptr, p); });
  return pix;
}

}  // namespace quorvel_ocr
