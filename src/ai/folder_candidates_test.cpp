/*
 * Checks the candidate list with folder entries built in memory below an invented home. One table
 * gives each path the verdict it should get, an overfull list shows which entries survive the
 * limit, and a last test covers the generic names on their own.
 */
#include "ai/folder_candidates.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace quorvel {
namespace {

const std::filesystem::path kHome = "/Users/ann";

// The candidates depend only on the path and the project flag, so the other two values are
// fillers.
FolderEntry folder(const std::string& relative, bool in_project = false) {
  return FolderEntry{kHome / relative, "", 0, in_project};
}

TEST(FolderCandidates, AdmitsMeaningfulDocumentFolders) {
  // Most refusals come from depth, root or wording. Documents/Clients/Acme and Documents/Archive
  // Box/2023 Taxes would pass those tests and fall only to the company and archive given below;
  // "Archive Boxes" shows that a shared beginning of a name is not enough.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Documents/Taxes", true},
      {"Documents", false},
      {"Documents/Clients/Acme/Invoices", false},  // four names
      {"Desktop/Projects", false},
      {"Dropbox/Taxes", false},
      {"documents/Taxes", false},  // roots compare exactly
      {"Documents/2024", false},
      {"Documents/Taxes/2024-05", false},
      {"Documents/01_03", false},
      {"Documents/2024 Taxes", true},
      {"Documents/01_scans", true},
      {"Documents/Misc", false},
      {"Documents/New Folder", false},
      {"Pictures/Photos", false},
      {"Pictures/Photos/Trips", true},
      {"Pictures/photos/Trips", false},
      {"Documents/Old/Taxes", false},
      {"Documents/.private/Taxes", false},
      {"Documents/Archive Box/2023 Taxes", false},
      {"Documents/Archive Boxes/Taxes", true},
      {"Documents/Clients/Acme", false},
      {"Documents/Clients/Acme/Invoices", false},
      {"Documents/Clients", true},
      {"Workspace/Reports", true},
  };
  std::vector<FolderEntry> entries;
  std::vector<std::string> expected;
  for (const auto& [relative, admitted] : cases) {
    entries.push_back(folder(relative));
    if (admitted) expected.push_back(relative);
  }
  // The expected list holds this path once, so a second copy in the result would fail the
  // comparison.
  entries.push_back(folder("Workspace/Reports"));              // listed twice
  entries.push_back(folder("Workspace/app/Notes", true));      // inside a code project
  entries.push_back(FolderEntry{"/Users/bob/Documents/Taxes", "", 0, false});  // not below home
  CompanyContext acme;
  acme.path = "/Users/ann/Documents/Clients/Acme";
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_candidates(entries, kHome, {acme}, kHome / "Documents/Archive Box"), expected);
}

TEST(FolderCandidates, KeepsEightyTwoNameFoldersFirstInByteOrder) {
  std::vector<FolderEntry> entries;
  // These 30 deeper folders compete with 62 two-name ones for 80 places, which leaves 18 of them,
  // Sub 00 to Sub 17.
  for (int i = 0; i < 30; ++i) entries.push_back(folder(fmt::format("Documents/Deep/Sub {:02}", i)));
  for (int i = 0; i < 60; ++i) entries.push_back(folder(fmt::format("Documents/Topic {:02}", i)));
  entries.push_back(folder("Documents/alpha"));
  entries.push_back(folder("Documents/Zeta"));
  const auto found = folder_candidates(entries, kHome, {}, kHome / "Archive");
  ASSERT_EQ(found.size(), 80u);
  EXPECT_EQ(found.front(), "Documents/Deep/Sub 00");
  EXPECT_EQ(found[17], "Documents/Deep/Sub 17");
  EXPECT_EQ(found[18], "Documents/Topic 00");  // two-name folders all come in
  EXPECT_EQ(found[78], "Documents/Zeta");
  // Byte order puts capitals before small letters, so "alpha" follows "Zeta".
  EXPECT_EQ(found.back(), "Documents/alpha");
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
}

TEST(FolderCandidates, GenericNamesCompareInLowerCase) {
  for (const char* name : {"PDFs", "Other Files", "untitled folder", "ZIPS"}) EXPECT_TRUE(is_generic_folder_name(name)) << name;
  // The whole name must match: "photos" is in the table, "photo" is not.
  for (const char* name : {"Taxes", "photo", "pdfs2"}) EXPECT_FALSE(is_generic_folder_name(name)) << name;
}

}  // namespace
}  // namespace quorvel
