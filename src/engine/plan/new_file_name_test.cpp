/*
 * Checks how a file name is suggested, how text is made fit for a name, and which stems count as
 * copies or versions. The suggestion cases sit in one table: small builders shape a
 * classification, and a single loop passes each row to the function and compares both name and
 * reason, absent values included. The other two tests call the functions directly on short
 * literals.
 */
#include "engine/plan/new_file_name.h"

#include <gtest/gtest.h>

#include "engine/plan/plan_test_fixture.h"

namespace quorvel {
namespace {

using testing::classified;
using testing::ymd;

const std::string kGenerated = "Name looks auto-generated — suggesting a descriptive one";

// One row: the arguments of the call and what must come back. An expected name of nullopt means
// the file keeps its name, and then no reason may be given either.
struct NameCase {
  const char* name;
  Classification classification;
  std::optional<std::string> who;
  std::string stem;
  std::string extension;
  bool rename_files;
  std::optional<std::string> expected_name;
  std::optional<std::string> expected_reason;
};

// Sets `generic_name`, which opens the way to a descriptive name; the well-named row is built
// without it and gets no suggestion. Pass nullopt to leave the date out.
Classification generated(DocCategory category, std::optional<CalendarDate> date = ymd(2024, 3, 15)) {
  Classification c = classified(category, FileKind::Pdf, 80);
  c.generic_name = true;
  c.doc_date = date;
  return c;
}

Classification with_ext(Classification c, std::string ext) {
  c.suggested_ext = std::move(ext);
  return c;
}

TEST(SuggestNewName, Cases) {
  Classification named_well = classified(DocCategory::Invoice, FileKind::Pdf, 80);
  named_well.doc_date = ymd(2024, 3, 15);
  // The parts are joined with "_", and a missing one takes its separator along: no date gives
  // Acme-Corp-Ltd._Invoice.pdf. The category alone is not enough for a name. When a descriptive
  // name and an extension fix both apply, the descriptive name carries the fixed extension and
  // gives its own reason.
  const std::vector<NameCase> cases = {
      {"vague invoice", generated(DocCategory::Invoice), "Acme Corp Ltd.", "scan0003", "pdf", true,
       "2024-03-15_Acme-Corp-Ltd._Invoice.pdf", kGenerated},
      {"no date", generated(DocCategory::Invoice, std::nullopt), "Acme Corp Ltd.", "scan0003", "pdf", true,
       "Acme-Corp-Ltd._Invoice.pdf", kGenerated},
      {"no date, no who", generated(DocCategory::Invoice, std::nullopt), std::nullopt, "scan0003", "pdf", true,
       std::nullopt, std::nullopt},
      {"date only", generated(DocCategory::Payslip), std::nullopt, "document(2)", "pdf", true,
       "2024-03-15_Payslip.pdf", kGenerated},
      {"screenshots keep their names", generated(DocCategory::Screenshot), "Acme", "image", "png", true, std::nullopt,
       std::nullopt},
      {"descriptive names are kept", named_well, "Acme", "Acme March invoice", "pdf", true, std::nullopt, std::nullopt},
      {"renaming off still fixes the extension", with_ext(generated(DocCategory::Invoice), "pdf"), "Acme", "scan", "jpg",
       false, "scan.pdf", "Suggest fixing the extension to .pdf so it opens correctly"},
      {"descriptive name takes the fixed extension", with_ext(generated(DocCategory::Invoice), "pdf"), "Acme", "scan",
       "jpg", true, "2024-03-15_Acme_Invoice.pdf", kGenerated},
      {"slash and colon in the who", generated(DocCategory::Receipt), "A/B: Shop", "scan", "pdf", true,
       "2024-03-15_A-B--Shop_Receipt.pdf", kGenerated},
      {"no extension", generated(DocCategory::Contract), "Acme", "untitled", "", true, "2024-03-15_Acme_Contract",
       kGenerated},
      {"extension fix only", with_ext(classified(DocCategory::Photo, FileKind::Image, 80), "pdf"), std::nullopt,
       "photo ", "jpg", true, "photo.pdf", "Suggest fixing the extension to .pdf so it opens correctly"},
      {"dot file keeps its stem", with_ext(classified(DocCategory::Secret, FileKind::Other, 80), "txt"), std::nullopt,
       ".env", "", true, ".env.txt", "Suggest fixing the extension to .txt so it opens correctly"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The label is derived from the row's classification, so the "Invoice" in an expected name
    // comes from here.
    const std::string label(category_label(test.classification.category, test.classification.kind));
    const NewName result =
        suggest_new_name(test.classification, test.who, label, test.stem, test.extension, test.rename_files);
    EXPECT_EQ(result.name, test.expected_name);
    EXPECT_EQ(result.reason, test.expected_reason);
  }
}

TEST(NamePiece, ReplacesUnsafeCharactersAndJoinsWords) {
  EXPECT_EQ(name_piece("Acme Corp Ltd."), "Acme-Corp-Ltd.");
  // The outer blanks yield no pieces, so no dash appears at either end.
  EXPECT_EQ(name_piece("  a\\b*c?d\"e<f>g|h  "), "a-b-c-d-e-f-g-h");
  EXPECT_EQ(name_piece("Tax\tdocument\n 2024"), "Tax-document-2024");
}

TEST(NamePatterns, CopiesAndVersions) {
  // Gives group 1, the stem without its copy ending, or nullopt when the pattern does not match.
  const auto base = [](std::string_view stem) -> std::optional<std::string> {
    const auto match = copy_suffix_pattern().find(stem);
    if (!match) return std::nullopt;
    return std::string(match->group(1));
  };
  EXPECT_EQ(base("Report (2)"), "Report");
  EXPECT_EQ(base("Report copy"), "Report");
  EXPECT_EQ(base("Report copy 3"), "Report");
  EXPECT_EQ(base("Report - copy"), "Report");
  // Four digits in brackets do not count as a copy number.
  EXPECT_EQ(base("Report (1234)"), std::nullopt);
  EXPECT_EQ(base("Report"), std::nullopt);

  EXPECT_TRUE(version_words_pattern().search("budget v2"));
  EXPECT_TRUE(version_words_pattern().search("budget rev 12 signed"));
  EXPECT_TRUE(version_words_pattern().search("final budget"));
  // The marker must be a whole word.
  EXPECT_FALSE(version_words_pattern().search("finale budget"));
}

}  // namespace
}  // namespace quorvel
