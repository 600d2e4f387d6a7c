// The bill-to marker of a document text ("Bill To", "Customer Name" ...) and the side of it on
// which a name stands: above it the issuer, just after it the party billed. Classification,
// planning, own-business inference and the issuer finders build one match per text and ask it
// several questions. Pure; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A document text reduced to lower-case ASCII letters and digits, with its buyer-section marker.
struct BillToMatch {
  bool found = false;
  size_t start = 0;  // marker position in normalized_text (only when found)
  size_t end = 0;    // start plus the marker's length
  std::string normalized_text;
  std::vector<size_t> byte_offsets;  // per normalised character: its byte offset in source_text
  std::string_view source_text;      // borrowed: the match must not outlive the text
};

enum class PartyRole : uint8_t {
  Issued = 0,   // the named party issued the document
  Billed = 1,   // the named party was billed
  Unknown = 2,  // neither can be said
};

// Reduces the text and finds the earliest buyer-section marker; on an equal start the longer
// marker wins.
BillToMatch find_bill_to_marker(std::string_view text);

// The source text above the marker (all of it without one), cut to at most 1,500 characters.
std::string_view text_before_bill_to(const BillToMatch& match);

// Where a name stands, given its match key (lower-case ASCII letters and digits): Issued when it
// first occurs above the marker (without a marker: within the first 120 characters), Billed when
// it first occurs at most 600 characters after the marker's end, else Unknown. Keys of 2 bytes
// or fewer are Unknown.
PartyRole locate_party_role_in_text(const BillToMatch& match, std::string_view name_key);

}  // namespace quorvel
