/*
 * Pins down how names are made fit to create and how a path's name is read from its text, without
 * touching the disk. The long names are chosen so that the 240-byte limit falls differently
 * against one-, two- and three-byte characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/paths/file_name_text.h"
#include "util/paths/sanitize_file_name.h"

namespace quorvel {
namespace {

TEST(SanitizeFileName, MakesCreatableNames) {
  // Two bytes a letter, 400 in all. Beside ".pdf" 236 bytes remain, which is 118 whole letters.
  const std::string e200 = [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "é";
    return s;
  }();
  // The literal with \x7f is split in two because a hex escape takes in every hex digit after it,
  // here the "d".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a:b?.pdf", "a-b-.pdf"},
      {"", "Untitled"},
      {"...", "Untitled."},
      {".pdf", ".pdf"},
      {"report..pdf", "report.pdf"},
      {"  notes  .txt", "notes.txt"},
      {"con.txt", "con_.txt"},
      {"Aux", "Aux_"},
      {"LPT1.doc", "LPT1_.doc"},
      {"com10.txt", "com10.txt"},
      {"a\tb\nc\x7f" "d\u0085e.txt", "a-b-c-d-e.txt"},
      {"x/y\\z*\"<>|.txt", "x-y-z-----.txt"},
      {"report.final.pdf", "report.final.pdf"},
      {"Résumé 😀.pdf", "Résumé 😀.pdf"},
      {std::string(300, 'a') + ".pdf", std::string(236, 'a') + ".pdf"},
      {e200 + ".pdf", e200.substr(0, 236) + ".pdf"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(sanitize_file_name(in), want) << in;
}

TEST(SanitizeFileName, NeverExceedsTheLimitOrSplitsACharacter) {
  // The extension is cut as well when it alone is too long: "x." and 238 letters make 240 bytes.
  const std::string long_extension = "x." + std::string(300, 'e');
  EXPECT_EQ(sanitize_file_name(long_extension), "x." + std::string(238, 'e'));
  // "a" and ".txt" leave 235 bytes for three-byte signs; 78 of them take 234, so the result is 239
  // bytes, one short of the limit.
  std::string mixed = "a";
  for (int i = 0; i < 100; ++i) mixed += "€";
  const std::string out = sanitize_file_name(mixed + ".txt");
  EXPECT_LE(out.size(), kMaxFileNameBytes);
  EXPECT_EQ(out, "a" + mixed.substr(1, 234) + ".txt");  // 78 whole euro signs
  EXPECT_EQ(sanitize_file_name("bad\xFF.txt"), "bad\uFFFD.txt");
}

TEST(FileNameText, LastNormalComponent) {
  EXPECT_EQ(file_name_text("/"), "");
  EXPECT_EQ(file_name_text("/Users/a/report.pdf"), "report.pdf");
  EXPECT_EQ(file_name_text("/Users/a/"), "a");
  EXPECT_EQ(file_name_text("/Users/a/.."), "");
  EXPECT_EQ(file_name_text("notes"), "notes");
  EXPECT_EQ(file_name_text(""), "");
  EXPECT_EQ(file_name_text("/x/bad\xFFname"), "bad\uFFFDname");
}

}  // namespace
}  // namespace quorvel
