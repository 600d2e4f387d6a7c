/*
 * Tries the signatures in table order and returns the first name found; a match whose refine step
 * yields nothing does not end the search.
 */
#include "understand/sniff/sniff_file_type.h"

#include "understand/sniff/file_signature.h"

namespace quorvel {

std::optional<std::string> sniff_file_type(std::string_view bytes) {
  bytes = bytes.substr(0, kSniffReadLimit);
  for (const FileSignature& signature : file_signatures()) {
    if (!signature_matches(signature, bytes)) continue;
    if (!signature.refine) return std::string(signature.extension);
    if (const auto refined = signature.refine(bytes)) return std::string(*refined);
  }
  return std::nullopt;
}

}  // namespace quorvel
