#include "lifeadmin/dates/amount_due.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

struct AmountCase {
  std::string text;
  DateKind kind;
  std::optional<std::string> amount;
};

TEST(ReadAmountDue, ReadsTheAmountAfterTheFirstPhraseThatStatesOne) {
  const AmountCase cases[] = {
      {"Total Amount Due: Rs. 1,499.00", DateKind::due, "₹1,499"},
      {"Amount Due (in INR) 2,345.50", DateKind::due, "₹2,345.50"},  // currency in brackets
      {"Balance Due $ 0.00", DateKind::due, std::nullopt},          // zero
      {"Amount Due: -250.00", DateKind::due, std::nullopt},         // a credit
      {"Amount Due -250.00", DateKind::due, "250"},                 // the minus is the separator
      {"Grand Total 1,200 1,180 20", DateKind::due, std::nullopt},  // a column of a table
      {"Amount payable 18% GST", DateKind::due, std::nullopt},      // a rate
      {"Total Amount 2500", DateKind::due, std::nullopt},           // whole number, no currency, no words
      {"Total Amount 2500.00", DateKind::due, "2500"},
      {"Total Amount 2500.5", DateKind::due, std::nullopt},  // one decimal without a currency
      {"Total Amount 2500 Amount in words: Rupees Two Thousand Five Hundred Only", DateKind::due, "₹2,500"},
      {"Amount Due ₹500 Net Premium ₹12,000", DateKind::renewal, "₹12,000"},  // premium phrases first
      {"Amount Due ₹500 Net Premium ₹12,000", DateKind::due, "₹500"},
      {"Total due on 15 Aug 2026 : USD 99.99", DateKind::due, "$99.99"},  // the date is skipped
      {"Total Payable ₹ 4 5, 0 0 0", DateKind::due, "₹45,000"},            // digits split apart
      {"Amount due EUR 89", DateKind::due, "€89"},
      {"Invoice of £ 12.40 Amount due 12.40", DateKind::due, "£12.40"},  // the document's currency
      {"Nothing to pay here", DateKind::due, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_amount_due(c.text, c.kind), c.amount) << c.text;
  }
}

TEST(ReadAmountDue, ThousandsGroupedByDotsSpacesOrApostrophesAreReadWhole) {
  const AmountCase cases[] = {
      {"Amount due: € 1.234,56", DateKind::due, "€1,234.56"},
      {"Amount due: 1 234,56 €", DateKind::due, "€1,234.56"},
      {"Amount due: € 1\u00a0234,56", DateKind::due, "€1,234.56"},  // no-break space
      {"Amount due: € 1\u202f234,56", DateKind::due, "€1,234.56"},  // narrow no-break space
      {"Amount due: 1'234.56 EUR", DateKind::due, "€1,234.56"},
      {"Amount due: € 1’234", DateKind::due, "€1,234"},
      {"Amount due: € 12.345.678,90", DateKind::due, "€12,345,678.90"},
      {"Amount due: € 1.234,00", DateKind::due, "€1,234"},
      {"Amount due: € 0.000,00", DateKind::due, std::nullopt},  // zero
      // Separators that could mean thousands or decimals, or a number longer than was read.
      {"Amount due: € 1.234", DateKind::due, std::nullopt},
      {"Amount due: € 1.234.567", DateKind::due, std::nullopt},
      {"Amount due: € 1.234,5", DateKind::due, std::nullopt},
      {"Amount due: € 1.234,567", DateKind::due, std::nullopt},
      {"Amount due: $ 1,234.567", DateKind::due, std::nullopt},
      {"Amount due: 12.06.2026 Total due € 89.00", DateKind::due, "€89"},  // a date is no amount
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_amount_due(c.text, c.kind), c.amount) << c.text;
  }
}

TEST(ReadAmountDue, EveryAmountHasTheOneFormOfTheList) {
  const AmountCase cases[] = {
      // A decimal comma is shown as a decimal point.
      {"Amount due: €98,40", DateKind::due, "€98.40"},
      {"Amount due: €250,00", DateKind::due, "€250"},
      {"Amount due: €456,78", DateKind::due, "€456.78"},
      {"Amount due: EUR 1250,00", DateKind::due, "€1,250"},
      {"Total premium ₹ 12,50", DateKind::renewal, "₹12.50"},
      {"Amount due 98,40 with the document in €", DateKind::due, "€98.40"},  // the document's currency
      // The currency after the number is the number's own.
      {"Amount due: 89,90 €", DateKind::due, "€89.90"},
      {"Amount due: 250,00 €", DateKind::due, "€250"},
      {"Amount due 1.234,56 EUR", DateKind::due, "€1,234.56"},
      {"Paid in $ earlier. Amount due 89,90 €", DateKind::due, "€89.90"},
      {"Amount due: 42 EUR", DateKind::due, "€42"},
      {"Amount due: 89,90 €", DateKind::due, "€89.90"},
      {"Amount due: 12.50 USD", DateKind::due, "$12.50"},
      // A letter right after is a word, not a currency.
      {"Amount due: 89.90 Rsvp", DateKind::due, "89.90"},
      // A comma before three digits groups thousands, whatever the currency.
      {"Amount due: € 12,500", DateKind::due, "€12,500"},
      {"Amount due: €1,234", DateKind::due, "€1,234"},
      {"Amount due: €250,000", DateKind::due, "€250,000"},
      {"Amount due: 1,500 €", DateKind::due, "€1,500"},
      {"Amount due: 1,234,56 €", DateKind::due, std::nullopt},  // no number at all
      // Only one way to read them.
      {"Amount due: € 1,234,567", DateKind::due, "€1,234,567"},
      {"Amount due: € 12,500.00", DateKind::due, "€12,500"},
      {"Amount due: $ 12,500", DateKind::due, "$12,500"},
      {"Total Amount Due: ₹ 1,23,456", DateKind::due, "₹1,23,456"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_amount_due(c.text, c.kind), c.amount) << c.text;
  }
}

// The currency is the one written with the amount, before or after it; another one elsewhere in
// the text never replaces it. One without a sign is kept as written, and cents show two digits.
TEST(ReadAmountDue, TheCurrencyWrittenWithTheAmount) {
  const struct {
    const char* text;
    std::optional<std::string> amount;
  } cases[] = {
      {"Amount due: 1.234,56 R$", "1.234,56 R$"},
      {"Amount due: 99.90 CHF (approx. USD 110)", "99.90 CHF"},
      {"Bank: Deutsche Bank (EUR) Amount due: 45,00 zł", "45,00 zł"},
      {"Amount due: 12,50 zł", "12,50 zł"},
      {"Amount due: 1 200,00 Kč", "1 200,00 Kč"},
      {"Amount due: 59.95 AUD", "59.95 AUD"},
      {"Amount due: CHF 99.90", "CHF 99.90"},
      {"Amount due: CHF 0.00", std::nullopt},  // zero, in any currency
      {"Amount due: GBP 75.5, last month £31.75", "£75.50"},
      {"Amount due: USD 12.5 (EUR 11.40)", "$12.50"},
      {"Amount due: 89,90 € (USD 97.00)", "€89.90"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_amount_due(c.text, DateKind::due), c.amount) << c.text;
}

TEST(ReadAmountDue, WindowEndingInsideACharacterIsCutBackToIt) {
  // The 90-byte window after the phrase ends in the middle of the three bytes of "₹".
  const std::string text = "Amount due" + std::string(88, ' ') + "₹500";
  EXPECT_EQ(read_amount_due(text, DateKind::due), std::nullopt);
  const std::string near = "Amount due" + std::string(80, ' ') + "₹500";
  EXPECT_EQ(read_amount_due(near, DateKind::due), "₹500");
}

TEST(ReadAmountDue, WordsNextToANumberTooLargeForSixtyFourBitsAreNotConfirmed) {
  const std::string text = "Ref 1234567890123456789012345 Amount in words: Rupees One Hundred Only";
  EXPECT_EQ(read_amount_due(text, DateKind::due), std::nullopt);
  EXPECT_EQ(read_amount_due(text + " Amount due 100", DateKind::due), "₹100");  // words confirm a whole number
}

TEST(AmountInWords, AddsScalesAndGroups) {
  EXPECT_EQ(amount_in_words("In words: One Lakh Twenty Thousand Five Hundred and Fifty Only"), 120'550u);
  EXPECT_EQ(amount_in_words("in words Lakh only"), 100'000u);
  EXPECT_EQ(amount_in_words("in words: Rs. Ninety-Nine Crores Only"), 990'000'000u);
  EXPECT_EQ(amount_in_words("in words: zero only"), std::nullopt);
  EXPECT_EQ(amount_in_words("in words: one zillion only"), std::nullopt);
  EXPECT_EQ(amount_in_words("no words here"), std::nullopt);
}

TEST(AmountInWords, AnOverflowIsNoValue) {
  std::string hundreds = "in words ninety";
  while (hundreds.size() < 120) hundreds += " hundred";
  EXPECT_EQ(amount_in_words(hundreds + " only"), std::nullopt);  // 90 * 100^14 does not fit
  EXPECT_EQ(amount_in_words("in words crore crore crore only"), 30'000'000u);
  std::string crores = "in words ninety nine";
  for (int i = 0; i < 6; ++i) crores += " hundred";
  EXPECT_EQ(amount_in_words(crores + " crore only"), std::nullopt);  // 99 * 10^12 * 10^7 does not fit
}

TEST(IndianGrouping, GroupsTheLastThreeThenTwos) {
  EXPECT_EQ(indian_grouping(999), "999");
  EXPECT_EQ(indian_grouping(1234), "1,234");
  EXPECT_EQ(indian_grouping(12345), "12,345");
  EXPECT_EQ(indian_grouping(123456), "1,23,456");
  EXPECT_EQ(indian_grouping(12345678), "1,23,45,678");
}

TEST(JoinSplitDigits, JoinsRunsOfThreeOrMoreNumericPieces) {
  EXPECT_EQ(join_split_digits("Total due 1 2, 5 0 0"), "Total due 12,500");
  EXPECT_EQ(join_split_digits("Room 1 2"), "Room 1 2");
  EXPECT_EQ(join_split_digits("4 5 , 0 0 0"), "4 5 , 000");  // the lone comma ends the first run
  EXPECT_EQ(join_split_digits("a  b"), "a  b");                // empty pieces kept
}

}  // namespace
}  // namespace quorvel
