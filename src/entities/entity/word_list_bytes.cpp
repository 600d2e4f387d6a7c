/*
 * Hands out the gzip bytes between two external symbols as a view, without copying or unpacking
 * them.
 */
#include "entities/entity/word_list_bytes.h"

extern "C" {
extern const char quorvel_word_list_begin[];
extern const char quorvel_word_list_end[];
}

namespace quorvel {

std::string_view embedded_word_list_gzip() {
  return {quorvel_word_list_begin, static_cast<size_t>(quorvel_word_list_end - quorvel_word_list_begin)};
}

}  // namespace quorvel
