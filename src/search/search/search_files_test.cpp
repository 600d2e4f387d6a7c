/*
 * Runs the search commands end to end against a temporary database and home folder, with the clock
 * and the time zone fixed so that windows and labels can be compared exactly. Each test writes
 * index rows, moves or meetings through the fixture's own connection, then searches through an
 * AppState opened on the same database path. The cases cover the retry with any term, filters and
 * time windows, moved files, meeting phrases, odd input and the JSON layout.
 */
#include "search/search/search_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/db/database.h"
#include "engine/index/file_index.h"
#include "search/search/local_dates.h"
#include "support/engine/ledger_rows.h"
#include "support/fake_clock.h"
#include "support/scoped_time_zone.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Wednesday 13 March 2024, 12:00 UTC.
constexpr int64_t kNow = 1'710'331'200;
constexpr int64_t kDay = 86'400;

// One file to index. By default it is a document changed a day before the fixed clock, so a test
// spells out only what matters to it.
struct Indexed {
  std::string relative;
  std::string text;
  std::string category = "Document";
  FileKind kind = FileKind::Document;
  int64_t modified = kNow - kDay;
};

// Members are built in the order they are declared: the zone is set first, and the fixture must
// exist before the state opens its database path.
class SearchFiles : public ::testing::Test {
 protected:
  SearchFiles()
      : state(std::move(open_database(fixture.db_path())).value(), default_settings(fixture.home().home())) {}

  // With on_disk false the row is recorded but no file is written, which imitates a file that has
  // since disappeared.
  std::string index(const Indexed& file, bool on_disk = true) {
    const fs::path path = on_disk ? fixture.home().write(file.relative, file.text) : fixture.home().path(file.relative);
    FileIndexRecord record;
    record.path = path;
    record.name = path.filename().string();
    // extension() includes the dot, so one character is cut off; a name without an extension keeps
    // its empty text.
    record.ext = path.extension().string().substr(path.has_extension() ? 1 : 0);
    record.kind = file.kind;
    record.category = file.category;
    record.size = static_cast<int64_t>(file.text.size());
    record.modified = file.modified;
    record.text = file.text;
    record.seen_at = kNow;
    EXPECT_TRUE(record_file(fixture.db(), record).ok());
    return path.string();
  }
  // An undone move differs from a standing one only in the last argument, a time instead of
  // nothing. The category is "Invoice" for every move.
  void move(ActionKind kind, const std::string& src, const std::string& dst, bool reverted = false) {
    testing::ledger_action(fixture.db(), NewAction{"s", std::nullopt, kind, src, dst, "Invoice", 1}, 1,
                           reverted ? std::optional<int64_t>(5) : std::nullopt);
  }
  // The values are inserted by position, so the table's columns must be the id, the title and the
  // start in this order. A failed ASSERT leaves this helper, not the test that called it.
  void meeting(const std::string& id, const std::string& title, int64_t starts) {
    ASSERT_TRUE(fixture.db().execute("INSERT INTO context_events VALUES (?1, ?2, ?3)", id, title, starts).ok());
  }
  // For queries that should succeed. A failure is recorded and an empty result returned, so the
  // test carries on; tests that expect an error call the search functions directly.
  SearchResult search(std::string_view query) {
    auto result = search_files(state, query, clock, fixture.home().home());
    EXPECT_TRUE(result.ok()) << query << ": " << result.error().message;
    return result.ok() ? *result : SearchResult{};
  }
  // Keeps the order of the hits, so comparing with a list also checks the ranking.
  static std::vector<std::string> names(const SearchResult& result) {
    std::vector<std::string> out;
    for (const auto& hit : result.hits) out.push_back(hit.name);
    return out;
  }

  // Day windows and meeting labels use local time, so the expected dates hold only with a fixed
  // zone.
  testing::ScopedTimeZone tz{"UTC"};
  testing::TestDatabase fixture;
  AppState state;
  testing::FakeClock clock{kNow};
};

// Stored texts keep their lines: words on two lines are still found together, and the snippet
// reads as one run of text.
TEST_F(SearchFiles, TextsWithLinesAreFoundAndShownOnOneLine) {
  // The two search words stand on different lines of the stored text, and the expected snippet has
  // spaces where the line breaks were.
  index({"Docs/ziggo.pdf", "Ziggo B.V.\nFactuur\nFactuurnummer 2027-0099\nTotal amount due"});
  const auto result = search("factuur factuurnummer");
  EXPECT_EQ(names(result), std::vector<std::string>{"ziggo.pdf"});
  ASSERT_EQ(result.hits.size(), 1u);
  EXPECT_EQ(result.hits[0].snippet, "Ziggo B.V. Factuur Factuurnummer 2027-0099 Total amount due");
}

TEST_F(SearchFiles, AllTermsFirstThenAnyTerm) {
  index({"Docs/alpha.txt", "alpha report on the quarterly numbers"});
  index({"Docs/beta.txt", "beta summary of the yearly plan"});
  const auto both = search("alpha report");
  // Only alpha.txt holds both words, so the first pass succeeds and the wider search is not tried.
  EXPECT_EQ(names(both), std::vector<std::string>{"alpha.txt"});
  EXPECT_EQ(both.interpreted, std::vector<std::string>{"\u201calpha report\u201d"});
  ASSERT_EQ(both.hits.size(), 1u);
  EXPECT_EQ(both.hits[0].snippet, "alpha report on the quarterly numbers");
  EXPECT_TRUE(both.hits[0].exists);

  // "alph" begins a word of one file and "yearl" a word of the other. The pass with all terms
  // finds nothing, and the retry with any term finds both. Sorting keeps the check free of the
  // relevance order.
  auto either = names(search("alph yearl"));  // prefixes; never together in one file
  std::sort(either.begin(), either.end());
  EXPECT_EQ(either, (std::vector<std::string>{"alpha.txt", "beta.txt"}));
  EXPECT_TRUE(search("zzz").hits.empty());
}

TEST_F(SearchFiles, FilesGoneFromDiskAreNeverListed) {
  index({"Docs/kept.txt", "lease draft"});
  index({"Docs/gone.txt", "lease final"}, false);
  EXPECT_EQ(names(search("lease")), std::vector<std::string>{"kept.txt"});
  // An empty query has no terms and takes the newest-first path, which must leave out missing
  // files as well.
  EXPECT_EQ(names(search("")), std::vector<std::string>{"kept.txt"});
}

// Counted back from 13 March, the files date from 12 February, 5, 7, 6 and 6 March. The first
// falls outside the window, and notes.txt lies inside it but matches neither filter.
TEST_F(SearchFiles, FiltersAndWindowListNewestFirstWithoutSnippets) {
  index({"Docs/old-invoice.pdf", "x", "Invoice", FileKind::Pdf, kNow - 30 * kDay});
  index({"Docs/invoice-a.pdf", "x", "Invoice", FileKind::Pdf, kNow - 8 * kDay});
  index({"Docs/invoice-b.pdf", "x", "Invoice", FileKind::Pdf, kNow - 6 * kDay});
  index({"Docs/slides.key", "x", "Document", FileKind::Presentation, kNow - 7 * kDay});
  index({"Docs/notes.txt", "x", "Document", FileKind::Document, kNow - 7 * kDay});
  // Categories and kinds widen each other; the window is last week (4 to 11 March).
  const auto result = search("invoices and slides last week");
  EXPECT_EQ(names(result), (std::vector<std::string>{"invoice-b.pdf", "slides.key", "invoice-a.pdf"}));
  // The date label comes first because date phrases are read before single words; the filters
  // follow in the order they were typed.
  EXPECT_EQ(result.interpreted, (std::vector<std::string>{"last week", "Invoices", "Presentations"}));
  // All the words were used up as window and filters, so no term is left to take a snippet from.
  for (const auto& hit : result.hits) EXPECT_FALSE(hit.snippet.has_value());
}

// There are 82 files for 80 places: the newest one, then same-0 to same-78. The last two share
// their time with the others and fall off the end.
TEST_F(SearchFiles, NewestFirstKeepsIndexOrderOfEqualTimesUpToTheLimit) {
  index({"Docs/newest.pdf", "x", "Invoice", FileKind::Pdf, kNow});
  std::vector<std::string> expected{"newest.pdf"};
  for (int n = 0; n < 81; ++n) {
    const std::string name = "same-" + std::to_string(n) + ".pdf";
    index({"Docs/" + name, "x", "Invoice", FileKind::Pdf, kNow - kDay});
    if (expected.size() < 80) expected.push_back(name);
  }
  EXPECT_EQ(names(search("")), expected);
  // Both words are filters that all the files pass, so the filtered list must come out the same as
  // the unfiltered one.
  EXPECT_EQ(names(search("invoices pdfs")), expected);
}

// Three moves should be found. The other three are left out for one reason each: moved to the
// Trash, undone, or missing at the destination.
TEST_F(SearchFiles, MovedFileIsFoundByItsOldName) {
  const std::string home = fixture.home().home().string();
  // Neither the name nor the text of this file contains "old", so a search for that word reaches
  // it only through its move.
  const std::string acme = index({"Documents/Invoices/2024-03 Acme.pdf", "payment due", "Invoice", FileKind::Pdf});
  move(ActionKind::move, "/elsewhere/Acme/payment old.pdf", acme);
  move(ActionKind::move_rename, home + "/Downloads/old.pdf", fixture.home().write("Documents/Receipts/receipt.pdf", "r").string());
  move(ActionKind::move, home + "/Downloads/older.pdf", fixture.home().write("Archive/older.pdf", "t").string());
  move(ActionKind::trash, home + "/Downloads/old-binned.pdf", fixture.home().write("Bin/old-binned.pdf", "t").string());
  move(ActionKind::move, home + "/Downloads/old-undone.pdf", fixture.home().write("Undone/old-undone.pdf", "t").string(), true);
  move(ActionKind::move, home + "/Downloads/old-vanished.pdf", home + "/Nowhere/old-vanished.pdf");

  // Moved files come first, the oldest move first.
  const auto result = search("old");
  ASSERT_EQ(names(result), (std::vector<std::string>{"2024-03 Acme.pdf", "receipt.pdf", "older.pdf"}));
  EXPECT_EQ(result.hits[0].snippet, "Moved here from /elsewhere/Acme (was \u201cpayment old.pdf\u201d)");
  EXPECT_EQ(result.hits[1].snippet, "Moved here from ~/Downloads (was \u201cold.pdf\u201d)");
  // The name did not change in this move, so the note gives the folder alone.
  EXPECT_EQ(result.hits[2].snippet, "Moved here from ~/Downloads");
  // The file was never indexed: its kind comes from the destination's extension, its size from the
  // one byte on disk and its category from the stored move.
  EXPECT_EQ(result.hits[1].kind, FileKind::Pdf);
  EXPECT_EQ(result.hits[1].category, "Invoice");
  EXPECT_EQ(result.hits[1].size, 1);
  EXPECT_FALSE(result.hits[1].vendor.has_value());

  // A listed hit keeps its own snippet; a folder name of the old path does not count.
  const auto by_content = search("payment");
  // The file matches by its text and by its old name "payment old.pdf", yet it is listed once.
  ASSERT_EQ(names(by_content), std::vector<std::string>{"2024-03 Acme.pdf"});
  EXPECT_EQ(by_content.hits[0].snippet, "payment due");
  EXPECT_TRUE(search("elsewhere").hits.empty());
}

// The empty text leaves only the name to match, so the hit arrives without a snippet. The old name
// differs only in its capital letter, which is enough for the note to mention it.
TEST_F(SearchFiles, ListedHitWithoutSnippetGetsTheMoveNote) {
  const std::string home = fixture.home().home().string();
  const std::string path = index({"Reports/quarterly.txt", ""});
  move(ActionKind::move, home + "/Downloads/Quarterly.txt", path);
  const auto result = search("quarterly");
  ASSERT_EQ(names(result), std::vector<std::string>{"quarterly.txt"});
  EXPECT_EQ(result.hits[0].snippet, "Moved here from ~/Downloads (was \u201cQuarterly.txt\u201d)");
}

// The meeting starts on 11 March at 12:00, between the two agenda files of 10 and 12 March, so
// only the early one may be listed.
TEST_F(SearchFiles, MeetingPhraseSearchesBeforeTheMeeting) {
  index({"Docs/agenda-early.txt", "agenda notes", "Document", FileKind::Document, kNow - 3 * kDay});
  index({"Docs/agenda-late.txt", "agenda notes", "Document", FileKind::Document, kNow - kDay});
  meeting("m1", "Board Review", kNow - 2 * kDay);
  // The trailing space is trimmed from the title, its case is ignored, and the first "before"
  // stays among the search words.
  const auto result = search("agenda before lunch before board review ");
  EXPECT_EQ(names(result), std::vector<std::string>{"agenda-early.txt"});
  EXPECT_EQ(result.interpreted,
            (std::vector<std::string>{"\u201cagenda before lunch\u201d",
                                      "Modified before Board Review \u00b7 11 Mar 2024 12:00 (file modification "
                                      "time, not download time)"}));
  // The OR retry found the file although "lunch" is in no file. No meeting of that title: the
  // phrase is searched as words.
  EXPECT_EQ(search("agenda before standup").interpreted,
            std::vector<std::string>{"\u201cagenda before standup\u201d"});
  // Nothing stands in front of "before" here, so it is an ordinary word even though a meeting has
  // this title.
  EXPECT_EQ(search("before board review").interpreted, std::vector<std::string>{"\u201cbefore board review\u201d"});
  EXPECT_EQ(search("agenda before   ").interpreted, std::vector<std::string>{"\u201cagenda before\u201d"});

  // This title differs from the first only in case, which makes the phrase ambiguous.
  meeting("m2", "board review", kNow - 10 * kDay);
  auto twice = search_files(state, "agenda before Board review", clock, fixture.home().home());
  ASSERT_FALSE(twice.ok());
  EXPECT_EQ(twice.error().message,
            "More than one meeting has this title. Choose a dated meeting from Calendar context.");
}

TEST_F(SearchFiles, BeforeEventKeepsTheEarlierUpperBound) {
  index({"Docs/plan-a.txt", "plan", "Document", FileKind::Document, kNow - 3 * kDay});
  index({"Docs/plan-b.txt", "plan", "Document", FileKind::Document, kNow - 20 * kDay});
  meeting("m1", "Kickoff", kNow + kDay);
  // The query sets a start of 3 March and no end, so the meeting's start becomes the end. plan-a
  // dates from 10 March and is inside; plan-b dates from 22 February and is too old.
  auto result = search_before_event(state, "plan last 10 days", "m1", clock);
  ASSERT_TRUE(result.ok()) << result.error().message;
  EXPECT_EQ(names(*result), std::vector<std::string>{"plan-a.txt"});
  auto earlier = search_before_event(state, "plan yesterday", "m1", clock);
  ASSERT_TRUE(earlier.ok());
  EXPECT_TRUE(earlier->hits.empty());  // yesterday's window ends before the meeting
  auto unknown = search_before_event(state, "plan", "nope", clock);
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().message, "Query returned no rows");
}

// Quotes, query operators, a column prefix, wildcards, SQL text and a combining character must all
// be handled as plain input and never come back as a database error.
TEST_F(SearchFiles, HostileQueriesAnswerNormally) {
  index({"Docs/foo.txt", "foo bar near name"});
  for (const char* query : {"foo\" OR \"bar", "NEAR(a b)", "name:x", "*", "^a", "\"", "foo'; DROP TABLE files; --",
                            "%_%", "\u0345", "a\u0345b"}) {
    auto result = search_files(state, query, clock, fixture.home().home());
    EXPECT_TRUE(result.ok()) << query << ": " << (result.ok() ? "" : result.error().message);
  }
  // The quotes and the operator have no effect as syntax; the file is found by its words.
  EXPECT_EQ(names(search("foo\" OR \"bar")), std::vector<std::string>{"foo.txt"});
  EXPECT_EQ(names(search("name:x")).size(), 1u);  // "name" and "x" with OR
}

TEST_F(SearchFiles, ResultJsonKeepsTheFieldOrder) {
  index({"Docs/alpha.txt", "alpha"});
  const auto json = search_result_to_json(search("alpha"));
  ASSERT_EQ(json["hits"].size(), 1u);
  std::vector<std::string> keys;
  // items() walks the object in its stored order, so this compares the order of the fields and not
  // just their presence.
  for (const auto& [key, value] : json["hits"][0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"path", "name", "category", "kind", "vendor", "project", "size",
                                            "modified", "snippet", "exists"}));
  EXPECT_EQ(json["hits"][0]["kind"], "document");
  // A hit without a vendor still writes the key, with null as its value.
  EXPECT_TRUE(json["hits"][0]["vendor"].is_null());
}

}  // namespace
}  // namespace quorvel
