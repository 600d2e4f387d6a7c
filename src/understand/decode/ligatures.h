// The typographic ligatures U+FB00 to U+FB06 written out as their letters, so that "ﬁnal" found
// in a PDF or by text recognition matches "final". Pure; called by the readers' last step and OCR.
#pragma once

#include <string>

namespace quorvel {

// `text` with the typographic ligatures U+FB00 to U+FB06 written out as their letters.
std::string fix_ligatures(std::string text);

}  // namespace quorvel
