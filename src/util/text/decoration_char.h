// Characters that decorate a text and say no word (emoji and other pictographs), for the readers
// of typed sentences. Pure; safe from any thread.
#pragma once

namespace quorvel {

// A pictograph or other symbol (Unicode category So, as emoji are), a variation selector, an
// emoji skin-tone modifier or a zero-width joiner.
bool is_decoration(char32_t c);

}  // namespace quorvel
