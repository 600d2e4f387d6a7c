/*
 * Pins down the words and rules that the rest of the program relies on for kinds, categories and
 * names. Most checks run over small tables of input and expected result, and use EXPECT so that
 * one failing row does not hide the others. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "understand/kinds/doc_category.h"
#include "understand/kinds/file_kind.h"
#include "understand/kinds/file_name_parts.h"
#include "understand/kinds/package_extension.h"

namespace quorvel {
namespace {

// Besides one or more extensions for each kind the table can give, the rows hold the misses: upper
// case, extensions left out on purpose, the empty string, and "folder", which is a stored word but
// not an extension.
TEST(FileKindFromExtension, ExactLowerCaseLookup) {
  const std::vector<std::pair<std::string, FileKind>> cases = {
      {"pdf", FileKind::Pdf},          {"PDF", FileKind::Other},           {"pages", FileKind::Document},
      {"numbers", FileKind::Spreadsheet}, {"key", FileKind::Presentation}, {"heic", FileKind::Image},
      {"webm", FileKind::Video},       {"opus", FileKind::Audio},          {"gz", FileKind::Archive},
      {"appimage", FileKind::Installer}, {"ipynb", FileKind::Code},        {"afdesign", FileKind::Design},
      {"woff2", FileKind::Font},       {"azw3", FileKind::Ebook},          {"provisionprofile", FileKind::Certificate},
      {"htm", FileKind::Other},        {"jfif", FileKind::Other},          {"", FileKind::Other},
      {"folder", FileKind::Other},
  };
  for (const auto& [extension, want] : cases) EXPECT_EQ(file_kind_from_extension(extension), want) << extension;
}

// ".env" and ".env.production" show the difference: a leading dot does not split, but a later one
// does, even in a name that starts with a dot.
TEST(SplitFileName, ExtensionAfterTheLastDotUnlessItIsTheFirstCharacter) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"Report.PDF", "Report", "pdf"},   {"archive.tar.gz", "archive.tar", "gz"}, {".env", ".env", ""},
      {".bashrc", ".bashrc", ""},        {"Notes.", "Notes", ""},                 {"notes", "notes", ""},
      {".env.production", ".env", "production"},
  };
  for (const auto& [name, stem, extension] : cases) {
    const FileNameParts parts = split_file_name(name);
    EXPECT_EQ(parts.stem, stem) << name;
    EXPECT_EQ(parts.extension, extension) << name;
  }
  // Chains the two steps as a caller would: the split supplies the lower case that the lookup
  // needs.
  EXPECT_EQ(file_kind_from_extension(split_file_name("Report.PDF").extension), FileKind::Pdf);
  EXPECT_EQ(file_kind_from_extension(split_file_name(".bashrc").extension), FileKind::Other);
}

TEST(FileKindWords, StoredDisplayAndFolderWordsRoundTrip) {
  // The bound is the number of kinds and must be raised when one is added. Two kinds sharing a
  // stored word would fail here, since parsing returns the first match.
  for (int i = 0; i < 16; ++i) {
    const auto kind = static_cast<FileKind>(i);
    EXPECT_EQ(parse_file_kind(file_kind_word(kind)), kind);
  }
  EXPECT_EQ(file_kind_word(FileKind::Design), "design");
  EXPECT_EQ(file_kind_label(FileKind::Design), "Design file");
  EXPECT_EQ(file_kind_folder_name(FileKind::Spreadsheet), "Sheets");
  // The display word is not accepted in place of the stored one.
  EXPECT_EQ(parse_file_kind("Image"), FileKind::Other);
  EXPECT_EQ(parse_file_kind("image"), FileKind::Image);
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  write_file_kind_field(record, "fileKind", FileKind::Spreadsheet);
  EXPECT_EQ(record.dump(), R"({"fileKind":"spreadsheet"})");
}

// Expects the kind's words for ByKind, and the category's own words whatever kind comes with it.
TEST(DocCategoryWords, ByKindGoesByTheKind) {
  EXPECT_EQ(category_label(DocCategory::ByKind, FileKind::Image), "Image");
  EXPECT_EQ(category_folder_name(DocCategory::ByKind, FileKind::Image), "Images");
  EXPECT_EQ(category_label(DocCategory::ByKind, FileKind::Pdf), "PDF");
  EXPECT_EQ(category_folder_name(DocCategory::ByKind, FileKind::Pdf), "Docs");
  EXPECT_EQ(category_label(DocCategory::ByKind, FileKind::Other), "File");
  EXPECT_EQ(category_folder_name(DocCategory::ByKind, FileKind::Other), "Docs");
  EXPECT_EQ(category_label(DocCategory::TaxDocument, FileKind::Pdf), "Tax document");
  EXPECT_EQ(category_folder_name(DocCategory::TaxDocument, FileKind::Pdf), "Tax");
  EXPECT_EQ(category_label(DocCategory::IdDocument, FileKind::Image), "ID document");
  EXPECT_EQ(category_folder_name(DocCategory::ApiCollection, FileKind::Code), "API Collections");
  EXPECT_EQ(category_label(DocCategory::Icon, FileKind::Image), "Icon");
  // These two sit on either side of the limit: TaxDocument is 4, Quotation is 5.
  EXPECT_TRUE(is_financial(DocCategory::TaxDocument));
  EXPECT_FALSE(is_financial(DocCategory::Quotation));
}

TEST(IsPackageExtension, LastExtensionInAnyCase) {
  for (const char* name : {"Photos.photoslibrary", "Song.band", "Tool.App", "Deck.key", "x.lrcat"}) {
    EXPECT_TRUE(is_package_extension(name)) << name;
  }
  // Only the last extension counts, and "app" without a dot is just a name.
  for (const char* name : {"notes.key.txt", "app", "Report.pdf", ""}) EXPECT_FALSE(is_package_extension(name)) << name;
}

}  // namespace
}  // namespace quorvel
