/*
 * Pins down the marker search, the way back from reduced positions to source bytes, and the limits
 * of the party role decision. Most cases build a match from a literal text and question it at
 * once, while the text is still alive. The distance tests pad with the digit 0, because digits
 * survive the reduction and so each one moves the name by exactly one position.
 */
#include "entities/parties/bill_to.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

std::string marker_of(const BillToMatch& m) {
  return m.found ? m.normalized_text.substr(m.start, m.end - m.start) : "";
}

TEST(FindBillToMarker, EarliestMarkerLongerOnTies) {
  const auto first = find_bill_to_marker("Bill To:\nAcme Traders");
  EXPECT_TRUE(first.found);
  EXPECT_EQ(first.start, 0u);
  EXPECT_EQ(first.end, 6u);
  EXPECT_EQ(first.byte_offsets[0], 0u);

  // The reduced text is "buyerbillto", so the long marker at 0 beats the plain "billto" at 5.
  EXPECT_EQ(marker_of(find_bill_to_marker("Buyer (Bill to)")), "buyerbillto");
  EXPECT_EQ(marker_of(find_bill_to_marker("Bill to address: 1 Main St")), "billtoaddress");
  // The reduced text begins "shiptodepotbillto": "shipto" at 0 comes before "billto" at 11,
  // although "billto" stands earlier in the table.
  EXPECT_EQ(marker_of(find_bill_to_marker("Ship To: Depot\n\nBill To: Head office")), "shipto");
  EXPECT_EQ(marker_of(find_bill_to_marker("BILL-TO")), "billto");
  EXPECT_EQ(marker_of(find_bill_to_marker("Details of Receiver")), "detailsofreceiver");
  EXPECT_EQ(marker_of(find_bill_to_marker("we prebilltoday")), "billto");  // plain substring, no word edges

  for (const std::string text : {"", "—  … ü"}) {
    const auto none = find_bill_to_marker(text);
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.normalized_text.empty());
    EXPECT_TRUE(none.byte_offsets.empty());
  }
}

TEST(FindBillToMarker, OffsetsLeadBackToTheSourceBytes) {
  const std::string text = "Café Ünïon Bill To Acme";
  const auto m = find_bill_to_marker(text);
  // Each accented letter is several bytes of 0x80 or above, all of which are dropped; "Ünïon"
  // leaves only "non".
  EXPECT_EQ(m.normalized_text, "cafnonbilltoacme");
  ASSERT_EQ(m.byte_offsets.size(), m.normalized_text.size());
  for (size_t i = 0; i < m.byte_offsets.size(); ++i) {
    EXPECT_EQ(std::tolower(static_cast<unsigned char>(text[m.byte_offsets[i]])), m.normalized_text[i]);
  }
  // The cut falls on the source byte of the marker's "B", so accents and the blank before it are
  // kept.
  EXPECT_EQ(text_before_bill_to(m), "Café Ünïon ");
}

TEST(TextBeforeBillTo, AtMost1500Characters) {
  std::string long_text;
  for (int i = 0; i < 5000; ++i) long_text += "é";
  // Each "é" takes two bytes, so 1,500 characters are 3,000 bytes; a limit counted in bytes would
  // fail here.
  EXPECT_EQ(text_before_bill_to(find_bill_to_marker(long_text)), long_text.substr(0, 3000));
  const std::string late = std::string(2000, 'x') + " Bill To Acme";
  // The marker lies beyond the limit, and the characters kept are the first 1,500 of the text, not
  // the last before the marker.
  EXPECT_EQ(text_before_bill_to(find_bill_to_marker(late)), std::string(1500, 'x'));
  const std::string short_text = "Acme Traders\nInvoice 7";
  EXPECT_EQ(text_before_bill_to(find_bill_to_marker(short_text)), short_text);
}

TEST(LocatePartyRole, SideOfTheFirstOccurrence) {
  // Without a marker only a letterhead name (first 120 normalised characters) counts.
  const auto at = [](size_t position) { return std::string(position, '0') + "acme"; };
  EXPECT_EQ(locate_party_role_in_text(find_bill_to_marker(at(119)), "acme"), PartyRole::Issued);
  EXPECT_EQ(locate_party_role_in_text(find_bill_to_marker(at(120)), "acme"), PartyRole::Unknown);

  const std::string head = "Acme Traders\nInvoice\nBill To:";  // the marker ends at normalised position 24
  const auto after = [&](size_t gap) { return head + std::string(gap, '0') + "northstar"; };
  EXPECT_EQ(locate_party_role_in_text(find_bill_to_marker(after(0)), "northstar"), PartyRole::Billed);
  // The name starts at 24 + 600 = 624, the last position still accepted; one more digit puts it
  // out of reach.
  EXPECT_EQ(locate_party_role_in_text(find_bill_to_marker(after(600)), "northstar"), PartyRole::Billed);
  EXPECT_EQ(locate_party_role_in_text(find_bill_to_marker(after(601)), "northstar"), PartyRole::Unknown);
  EXPECT_EQ(locate_party_role_in_text(find_bill_to_marker(after(5)), "acmetraders"), PartyRole::Issued);
  EXPECT_EQ(locate_party_role_in_text(find_bill_to_marker("Acme Bill To: Acme"), "acme"), PartyRole::Issued);
  // The key starts at 0, where the marker starts too, so it lies neither before the marker nor
  // after its end.
  EXPECT_EQ(locate_party_role_in_text(find_bill_to_marker("Bill To: x"), "billt"), PartyRole::Unknown);
  // The name does stand above the marker, but a key of two bytes is refused before any search.
  EXPECT_EQ(locate_party_role_in_text(find_bill_to_marker("ab Bill To"), "ab"), PartyRole::Unknown);
  EXPECT_EQ(locate_party_role_in_text(find_bill_to_marker("Bill To: x"), "zeta"), PartyRole::Unknown);
}

}  // namespace
}  // namespace quorvel
