/*
 * Pins the line between names that describe documents and names that may belong to someone. The
 * two lists work against each other: widening the word lists to satisfy the first can swallow a
 * real name in the second, so a change to either the words or the grouping rules needs both.
 */
#include "understand/words/no_party_name.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Covers several routes to true. "  " has no words, and a check over no words holds; "v1.2 drafts"
// splits into v1, 2 and drafts, the last found by dropping its s.
TEST(NoPartyName, PeriodsVersionsAndSortsOfDocumentsNameNoParty) {
  for (const char* name : {"2025.Q1", "v1.2 drafts", "Payslips", "Q3 2024", "FY2025", "fy24", "2024-03", "2025Q1",
                           "H2", "v2 final", "Final drafts", "Old scans", "Tax", "IDs",
                           "March 2025", "3rd quarter", "Backup 2", "Invoices 2023", "Q1-Q2", "Drafts (old)",
                           "Pay slips", "Screenshots", "Docs", "2024", "  ", "Monthly reports", "Salary slips",
                           // Folders of one's own named with ordinary words.
                           "Client Notes", "Untitled Folder", "Receipts & Bills", "Kids Videos", "Old Stuff",
                           "Meeting Minutes", "Tax Returns", "Project files", "Personal", "Unsorted",
                           // Everyday words joined, led by "my", or before a word such folders are named with.
                           "Bills and Receipts", "Invoices + Receipts",
                           "Gardening Stuff", "Holiday Photos", "Wedding Pictures", "Birthday Party Ideas",
                           "Travel Plans", "Reading List", "Family Recipes", "School Things", "House Stuff",
                           "Renovation Notes", "My Project", "Our Photos", "John's Stuff", "John’s Stuff",
                           "Café.Notes", "Downloads (old)", "To Sort", "Old Memories"}) {
    EXPECT_TRUE(names_no_party(name)) << name;
  }
}

// One unexplained word is enough to refuse: "Northwind drafts" ends in a listed word, but
// "northwind" is not an everyday one. "Q5 Media" shows that quarters stop at 4.
TEST(NoPartyName, ANameLeftBesidePeriodsAndSortsIsAParty) {
  for (const char* name : {"Acme", "Acme 2025", "Zentrova v2", "3M", "Q-Park", "Harbor Trust", "Studio 54",
                           "Year Up", "June", "May Ltd", "Bill Evans", "株式会社テスト", "فاتورة", "Über Reisen",
                           "Northwind drafts", "O'Reilly", "Q5 Media", "V8 Motors", "Family Dental",
                           "General Electric", "Project Phoenix", "Work & Co", "Bill", "Marks and Spencer",
                           "Marks & Spencer", "Johnson & Johnson", "Procter & Gamble", "Bank of America",
                           "Harbor Insurance", "Zentrova Notes", "Café Zentrova", "Ernst & Young"}) {
    EXPECT_FALSE(names_no_party(name)) << name;
  }
}

}  // namespace
}  // namespace quorvel
