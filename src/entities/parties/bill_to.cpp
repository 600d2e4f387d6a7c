/*
 * Finds where the buyer section of a text begins and judges names by their position relative to
 * it. The text is first reduced to ASCII letters and digits, with a parallel list of byte offsets,
 * so that spacing and punctuation can't hide a marker. Role questions are answered in reduced
 * positions; the text above the marker is cut from the source through the offsets.
 */
#include "entities/parties/bill_to.h"

#include "entities/parties/bill_to_markers.h"
#include "util/text/ascii_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kBeforeMarkerChars = 1500;
constexpr size_t kLetterheadChars = 120;
constexpr size_t kBuyerSectionChars = 600;

bool is_ascii_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

BillToMatch find_bill_to_marker(std::string_view text) {
  BillToMatch match;
  match.source_text = text;
  match.normalized_text.reserve(text.size());
  match.byte_offsets.reserve(text.size());
  // Every byte below 0x80 is a whole character in UTF-8 (even next to invalid bytes), so a byte
  // scan keeps exactly the ASCII letters and digits.
  for (size_t i = 0; i < text.size(); ++i) {
    if (!is_ascii_alnum(text[i])) continue;
    match.normalized_text.push_back(ascii_lower(text[i]));
    match.byte_offsets.push_back(i);
  }
  for (const std::string_view marker : bill_to_markers()) {
    const size_t at = match.normalized_text.find(marker);
    if (at == std::string::npos) continue;
    // In "Bill to address" both "billtoaddress" (end 13) and "billto" (end 6) start at 0; the
    // longer wins whatever the table order.
    const bool better = !match.found || at < match.start || (at == match.start && at + marker.size() > match.end);
    if (better) {
      match.found = true;
      match.start = at;
      match.end = at + marker.size();
    }
  }
  return match;
}

std::string_view text_before_bill_to(const BillToMatch& match) {
  const size_t cut = match.found ? match.byte_offsets[match.start] : match.source_text.size();
  return utf8::first_chars(match.source_text.substr(0, cut), kBeforeMarkerChars);
}

PartyRole locate_party_role_in_text(const BillToMatch& match, std::string_view name_key) {
  if (name_key.size() <= 2) return PartyRole::Unknown;
  const size_t at = match.normalized_text.find(name_key);
  if (at == std::string::npos) return PartyRole::Unknown;
  if (!match.found) return at < kLetterheadChars ? PartyRole::Issued : PartyRole::Unknown;
  // Only the first occurrence is judged, so a name standing both above and below the marker counts
  // as Issued. One that starts inside the marker is neither above nor after it and ends as
  // Unknown.
  if (at < match.start) return PartyRole::Issued;
  if (at >= match.end && at <= match.end + kBuyerSectionChars) return PartyRole::Billed;
  return PartyRole::Unknown;
}

}  // namespace quorvel
