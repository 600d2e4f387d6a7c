/*
 * Tests `extract_file_text` from the outside: stored fixtures give one expected text per document
 * type, and files made on the spot probe the read limits, cut input and unreadable paths. Because
 * the size is an argument, the tests can state a false one and reach the container limit without a
 * large file. The last test covers `read_file_prefix` itself, on whose split between "empty" and
 * "unreadable" the readers depend.
 */
#include "understand/extract/extract.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "support/temp_home.h"

namespace quorvel {
namespace {

// Each read with a recognition budget of its own.
ExtractOutcome text_with_full_budget(const std::filesystem::path& path, std::string_view extension, uint64_t size) {
  OcrBudget budget;
  return extract_file_text(path, extension, size, budget);
}

using testing::TempHome;

std::filesystem::path fixture(std::string_view name) { return std::filesystem::path(QUORVEL_FIXTURES) / "extract" / name; }

// The extension is passed apart from the file name, so "utf8_bom.txt" can be read as "md"; only
// the argument chooses the route.
ExtractOutcome extract_fixture(std::string_view name, std::string_view extension) {
  const auto path = fixture(name);
  return text_with_full_budget(path, extension, std::filesystem::file_size(path));
}

struct FixtureCase {
  const char* file;
  const char* extension;
  const char* text;
};

TEST(ExtractFileText, ReadsEachDocumentType) {
  // The expected texts also fix some ordering: slide 10 comes after slide 2, so slides are sorted
  // by number and not by name.
  const FixtureCase cases[] = {
      {"latin1.txt", "txt", "Le café au lait est \u201Cchaud\u201D ce matin."},
      {"utf16le.csv", "csv", "name;amount\nMüller GmbH;12,50\nZentrova AG;99,00"},
      {"utf8_bom.txt", "md", "Grüße aus Köln – final\nversion"},
      {"page.html", "html", "Invoice 42\nTom & Jerry paid €12 - café &copy; 2024"},
      {"letter.rtf", "rtf", "Café au lait\nStraße € 5 und final\nLink Tabelle"},
      {"multipart.eml", "eml",
       "From: Müller GmbH <billing@mueller.example>\nTo: anna@example.org\nSubject: HelloWorld and café crème\n"
       "Date: Tue, 2 Jan 2024 10:00:00 +0100\nDear Anna, your invoice for Zentrova is attached. Total: 120 €."},
      {"sample.docx", "docx", "First header\nSecond header\nBody of the letter café & crème\nFooter text"},
      {"sample.pptx", "pptx", "Slide 1 title\nSlide 2 title\nSlide 10 title"},
      {"sample.xlsx", "xlsx", "Amount due 1234"},
      {"sample.odt", "odt", "Styles header\nContent paragraph"},
      {"sample.epub", "epub", "First chapter Second chapter"},
      {"sample.pages", "pages", "Quarterly report for Zentrova, second quarter\nRevenue grew by twelve percent."},
  };
  for (const auto& c : cases) EXPECT_EQ(extract_fixture(c.file, c.extension), ExtractOutcome::of_text(c.text)) << c.file;
}

TEST(ExtractFileText, ContainersOverFortyMebibytesAreNotOpened) {
  for (const auto& [file, extension] : {std::pair{"sample.docx", "docx"}, {"sample.pages", "pages"}}) {
    // Both fixtures are small, so the stated size alone makes the difference: exactly the limit is
    // read, one byte more is not.
    EXPECT_TRUE(text_with_full_budget(fixture(file), extension, 41'943'040).has_text()) << file;
    EXPECT_EQ(text_with_full_budget(fixture(file), extension, 41'943'041), ExtractOutcome::no_text()) << file;
  }
}

TEST(ExtractFileText, ReadsOnlyThePlainTextPrefix) {
  TempHome home;
  std::string text = "a";
  // The single "a" shifts every two-byte "é" to start on an even byte, counted from 1, so the
  // limit is sure to split one.
  for (int i = 0; i < 49'999; ++i) text += "é";  // byte 65,536 is the first half of an "é"
  const auto path = home.write("long.txt", text);
  const auto outcome = text_with_full_budget(path, "txt", text.size());
  ASSERT_TRUE(outcome.has_text());
  // The finished text is cut by characters, not bytes: one "a" and 5,999 "é" make 6,000 characters
  // in 11,999 bytes.
  EXPECT_EQ(outcome.text, text.substr(0, 1 + 2 * 5999));  // 6,000 characters
  EXPECT_EQ(read_file_prefix(path, 65'536)->size(), 65'536u);
  // The lone first half of the last "é" is dropped, leaving 1 + 2 * 32,767 = 65,535 bytes.
  EXPECT_EQ(decode_text_bytes(*read_file_prefix(path, 65'536)).size(), 65'535u);
}

// A 700 KB message with a base64 body of "abc" groups and 76-character lines, whose subject is
// padded so that the body cut at 524,288 bytes leaves `remainder` characters past the last group.
std::string cut_mail(size_t remainder) {
  // Each further "x" lengthens the head by one byte and so takes one byte off the end of the cut
  // body. The remainder therefore moves step by step until it matches, and the loop ends after a
  // few rounds.
  for (std::string pad;; pad += 'x') {
    const std::string head = "Subject: Cut" + pad + "\nContent-Transfer-Encoding: base64\n\n";
    std::string mail = head;
    while (mail.size() < 700'000) mail += "YWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJjYWJj\n";
    const std::string_view body = std::string_view(mail).substr(head.size(), kRtfAndMailReadLimit - head.size());
    // Line breaks are not base64 characters, so they are left out of the count before the groups
    // of four are worked out.
    if (static_cast<size_t>(std::count_if(body.begin(), body.end(), [](char c) { return c != '\n'; })) % 4 == remainder) {
      return mail;
    }
  }
}

TEST(ExtractFileText, ReadsAMailWhoseBase64BodyIsCut) {
  TempHome home;
  // A strict decoder would reject both bodies; this one loses only the lone last character.
  const auto decodes = text_with_full_budget(home.write("cut.eml", cut_mail(2)), "eml", 700'000);
  ASSERT_TRUE(decodes.has_text());
  EXPECT_TRUE(decodes.text.starts_with("Subject: Cut")) << decodes.text.substr(0, 40);
  // The line break in the search text shows that the decoded body starts on a line of its own
  // after the headers.
  EXPECT_NE(decodes.text.find("\nabcabcabc"), std::string::npos);

  const auto headers_only = text_with_full_budget(home.write("lone.eml", cut_mail(1)), "eml", 700'000);
  ASSERT_TRUE(headers_only.has_text());
  EXPECT_TRUE(headers_only.text.starts_with("Subject: Cut")) << headers_only.text;
  EXPECT_EQ(headers_only.text.find("abc"), std::string::npos);
}

TEST(ExtractFileText, GivesNoTextForUnreadTypesAndUnreadableFiles) {
  TempHome home;
  const auto text = home.write("notes.txt", "Some words");
  // The file is readable and the same each time, so only the extension can cause the refusal; the
  // comparison is exact, which is why "TXT" fails too.
  for (const char* extension : {"TXT", "Txt", "js", "py", ""}) {
    EXPECT_EQ(text_with_full_budget(text, extension, 10), ExtractOutcome::no_text()) << extension;
  }
  // White space alone counts as no text, which keeps the rule that a Text outcome is never empty.
  EXPECT_EQ(text_with_full_budget(home.write("blank.txt", " \n\t \r\n"), "txt", 6), ExtractOutcome::no_text());
  EXPECT_EQ(text_with_full_budget(home.path("missing.txt"), "txt", 10), ExtractOutcome::no_text());
  std::filesystem::create_directory(home.path("folder.html"));
  // The name has a supported extension, so the refusal comes from reading the directory and not
  // from the route.
  EXPECT_EQ(text_with_full_budget(home.path("folder.html"), "html", 0), ExtractOutcome::no_text());
  // A named pipe with no writer must not block the reader.
  ASSERT_EQ(mkfifo(home.path("pipe.txt").c_str(), 0600), 0);
  EXPECT_EQ(text_with_full_budget(home.path("pipe.txt"), "txt", 0), ExtractOutcome::no_text());
  // The result is nullopt and not an empty string, so a pipe is reported as unreadable instead of
  // as an empty file.
  EXPECT_EQ(read_file_prefix(home.path("pipe.txt"), 10), std::nullopt);
}

TEST(ReadFilePrefix, ReadsShortFilesWhole) {
  TempHome home;
  const auto path = home.write("short.txt", "abc");
  EXPECT_EQ(read_file_prefix(path, 10), "abc");
  EXPECT_EQ(read_file_prefix(path, 2), "ab");
  // An empty file gives an empty string that is present, so a caller's check for a missing value
  // catches only failed reads.
  EXPECT_EQ(read_file_prefix(home.write("empty.txt", ""), 10), "");
}

}  // namespace
}  // namespace quorvel
