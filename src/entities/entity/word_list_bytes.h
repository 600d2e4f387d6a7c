// The ordinary-word list as the build carries it inside the program (word_list_bytes.S.in): one
// gzip member named "words", the words one a line. Read-only; thread-safe.
#pragma once

#include <string_view>

namespace quorvel {

std::string_view embedded_word_list_gzip();

}  // namespace quorvel
