// Company recognition on a temporary home with the real database: which institutions get a
// folder, where, what is gathered into it and what stays; the announcement and its wording.
#include "service/company_recognition.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/events/events.h"
#include "companies/company_test_home.h"
#include "service/company_folder_notice.h"
#include "support/app_fixture.h"
#include "support/engine/ledger_rows.h"
#include "support/service/recorded_notices.h"
#include "support/recording_event_sink.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Spells the state out, so a failed comparison shows a readable word.
const char* state_word(CompanyFolderState state) {
  switch (state) {
    case CompanyFolderState::missing: return "missing";
    case CompanyFolderState::made: return "made";
    case CompanyFolderState::existing: return "existing";
  }
  // Matches none of the expected lines, so an unlisted state fails the test.
  return "?";
}

// Sets up files in two ways, merely indexed or also entered in the ledger as moved, and flattens
// the recognition's result into one line of text per institution.
class CompanyRecognition : public CompanyTestHome {
 protected:
  // Writes two files with the same text: folder "Downloads" and stem "e" give Downloads/e1.txt and
  // Downloads/e2.txt.
  void index_pair(const std::string& folder, const char* stem, const std::string& text) const {
    for (const char* n : {"1", "2"}) index_file(folder + "/" + stem + n + ".txt", text);
  }
  // Files Quorvel itself moved here earlier: the only ones gathering takes.
  void moved_file(const std::string& relative, const std::string& text) const {
    const fs::path file = index_file(relative, text);
    // The ledger row has the file's present path as its destination and an invented source:
    // Downloads/e1.txt appears to have come from /x/e1.txt.
    testing::ledger_action(db(), NewAction{"s", std::nullopt, ActionKind::move, "/x/" + file.filename().string(),
                                           file.string(), "Other", 1},
                           1);
  }
  void moved_pair(const std::string& folder, const char* stem, const std::string& text) const {
    for (const char* n : {"1", "2"}) moved_file(folder + "/" + stem + n + ".txt", text);
  }
  // Keeps the order of the result, so comparing the lines checks the ranking too. Paths are given
  // relative to the temporary home, which keeps its location out of the expected text.
  Lines recognised() const {
    auto companies = recognise_companies(db(), settings, home(), {}, clock);
    EXPECT_TRUE(companies.ok()) << companies.error().message;
    Lines out;
    // EXPECT_TRUE records a failure but carries on, and ASSERT_TRUE cannot be used in a function
    // that returns a value, so this return keeps the failed result from being read.
    if (!companies) return out;
    for (const auto& c : *companies) {
      out.push_back(c.name + " | " + std::string(entity_kind_word(c.kind)) + " | " +
                    c.folder.lexically_relative(home()).string() + " | moved " + std::to_string(c.moved) + " | " +
                    state_word(c.folder_state));
    }
    return out;
  }
};

// Seven institutions are on offer and five come back, one for each kind other than bank and
// company.
TEST_F(CompanyRecognition, AtMostFiveInRankOrderEachUnderTheFolderOfItsKind) {
  moved_pair("Downloads", "a", "Apollo Hospital\nDischarge summary");
  moved_pair("Downloads", "b", "Fees paid to Delhi Public School");
  moved_pair("Downloads", "c", "Income Tax Department\nGovernment of India");
  // The content is just "x", so the person's name can come only from the file names. One of the
  // two files is moved without asking, hence "moved 1" below.
  for (const char* name : {"rahul_verma_resume.pdf", "rahul_verma_payslip.pdf"}) moved_file(std::string("Downloads/") + name, "x");
  moved_pair("Downloads", "d", "Red Cross Society\nDonation receipt");
  moved_pair("Downloads", "e", "Account statement\nState Bank of India");  // sixth and seventh: left for later
  moved_pair("Downloads", "f", "Invoice from Zentrova Ltd");
  EXPECT_EQ(recognised(), (Lines{
                              "Apollo Hospital | hospital | Documents/Health/Apollo Hospital | moved 2 | made",
                              "Delhi Public School | school | Documents/Education/Delhi Public School | moved 2 | made",
                              "Income Tax Department | government | Documents/Government/Income Tax Department | moved 2 | made",
                              "Rahul Verma | person | Documents/People/Rahul Verma | moved 1 | made",
                              "Red Cross Society | organization | Documents/Organizations/Red Cross Society | moved 2 | made",
                          }));
  // Compares the whole table: with no row for State Bank or Zentrova, the limit is shown to hold
  // back the records as well as the folders.
  EXPECT_EQ(fixture.texts("SELECT name || ' ' || auto || ' ' || kind FROM companies ORDER BY name"),
            (Lines{"Apollo Hospital 1 hospital", "Delhi Public School 1 school", "Income Tax Department 1 government",
                   "Rahul Verma 1 person", "Red Cross Society 1 organization"}));
  // Gathered files land in a subfolder of the institution's folder, which is why the clean-up also
  // has to look at direct subfolders.
  EXPECT_TRUE(fs::exists(path("Documents/Health/Apollo Hospital/Documents/a1.txt")));
}

// Sets a folder that was there before against one that was not: the first keeps even its empty
// subfolder, the second leaves nothing behind.
TEST_F(CompanyRecognition, TheUsersOwnFoldersStayEvenWhenEmpty) {
  moved_pair("Downloads", "e", "Account statement\nState Bank of India");
  index_pair("Documents/Work", "f", "Invoice from Zentrova Ltd");  // never moved by Quorvel: nothing to gather
  make_folder("Documents/Finance/Banks/State Bank/Old");
  // A lone junk file does not count as content, so Old would be removed if the note taken before
  // gathering did not list it.
  fixture.home().write("Documents/Finance/Banks/State Bank/Old/.DS_Store", "junk");
  // Zentrova is reported although nothing moved: an institution stays in the result even when its
  // folder is missing.
  EXPECT_EQ(recognised(), (Lines{"State Bank | bank | Documents/Finance/Banks/State Bank | moved 2 | existing",
                                 "Zentrova | company | Documents/Zentrova | moved 0 | missing"}));
  EXPECT_TRUE(fs::exists(path("Documents/Finance/Banks/State Bank/Old/.DS_Store")));  // there before: kept
  EXPECT_TRUE(fs::exists(path("Documents/Finance/Banks/State Bank/Documents/e1.txt")));
  EXPECT_FALSE(fs::exists(path("Documents/Zentrova")));  // its folder comes with the first file
}

// With nothing applied automatically, the count stays 0 and the folder is gone afterwards, while
// both files keep their place and wait as pending proposals.
TEST_F(CompanyRecognition, InReviewEverythingModeTheFilesAreOnlyProposed) {
  settings.mode = Mode::Review;
  settings.autoThreshold = 101;
  moved_pair("Downloads", "e", "Account statement\nState Bank of India");
  EXPECT_EQ(recognised(), (Lines{"State Bank | bank | Documents/Finance/Banks/State Bank | moved 0 | missing"}));
  EXPECT_FALSE(fs::exists(path("Documents/Finance/Banks/State Bank")));
  EXPECT_TRUE(fs::exists(path("Downloads/e1.txt")));
  EXPECT_TRUE(fs::exists(path("Downloads/e2.txt")));
  EXPECT_EQ(fixture.texts("SELECT name FROM proposals WHERE status = 'pending' ORDER BY name"),
            (Lines{"e1.txt", "e2.txt"}));
  // Proposals alone open no session, so the table stays empty.
  EXPECT_EQ(fixture.texts("SELECT label FROM sessions"), Lines{});
}

// Without the table the recognition must answer with an error, not with an empty list that would
// look like a batch with nothing to recognise.
TEST_F(CompanyRecognition, ADatabaseFailureEndsTheRecognition) {
  index_pair("Downloads", "e", "Account statement\nState Bank of India");
  // An ASSERT, because the check below proves nothing unless the table is really gone.
  ASSERT_TRUE(db().exec("DROP TABLE companies").ok());
  EXPECT_FALSE(recognise_companies(db(), settings, home(), {}, clock).ok());
}

// Only a folder that is there is announced; "New folder" only when this recognition made it, and
// a folder that received nothing says what changed instead of what moved.
TEST(CompanyFolderNotice, KindNounsArticlesMovedPartAndTheFolderThatIsLeft) {
  struct Case {
    EntityKind kind;
    uint64_t moved;
    CompanyFolderState state;
    const char* text;  // title | body, or "" for no notice
  };
  // Varies the kind, the count and the state under one name and folder. The rows cover both
  // articles, "its" against "their", "1 file" against "3 files", and a count of 0 with the folder
  // kept or missing.
  const Case cases[] = {
      {EntityKind::Bank, 3, CompanyFolderState::made,
       "New folder for Zentrova | Recognised a bank and moved 3 files into it — click to show"},
      {EntityKind::Person, 1, CompanyFolderState::made,
       "New folder for Zentrova | Recognised a person and moved 1 file into their folder — click to show"},
      {EntityKind::Organization, 2, CompanyFolderState::made,
       "New folder for Zentrova | Recognised an organization and moved 2 files into it — click to show"},
      {EntityKind::Hospital, 1, CompanyFolderState::existing,
       "Folder for Zentrova | Recognised a hospital and moved 1 file into it — click to show"},
      {EntityKind::Government, 0, CompanyFolderState::existing,
       "Folder for Zentrova | Recognised an office; its files go into \u201cZentrova\u201d from now on — click to show"},
      {EntityKind::Person, 0, CompanyFolderState::existing,
       "Folder for Zentrova | Recognised a person; their files go into \u201cZentrova\u201d from now on — click to "
       "show"},
      // Made for the gathering and removed again, since nothing moved ("Review everything").
      {EntityKind::Company, 0, CompanyFolderState::missing, ""},
      {EntityKind::Person, 0, CompanyFolderState::missing, ""},
  };
  for (const Case& c : cases) {
    const auto notice = company_folder_notice("Zentrova", c.kind, c.moved, "/h/Documents/Zentrova", c.state);
    if (*c.text == '\0') {
      // The title is streamed only when the expectation fails, and then the notice holds a value.
      EXPECT_FALSE(notice) << notice->title;
      continue;
    }
    // Ends the test on a missing notice, before the next lines read through the empty optional.
    ASSERT_TRUE(notice) << c.text;
    // The action is the same in each row, so its text is added here instead of being repeated in
    // the table.
    EXPECT_EQ(testing::notice_text(notice->title, notice->body, notice->action),
              std::string(c.text) + " | reveal /h/Documents/Zentrova");
  }
}

TEST(CompanyAnnouncement, NoticesOnlyForFoldersThatAreThereWithMoveNoticesAndOneUpdateEvent) {
  testing::RecordedNotices notices;
  testing::AppFixture fixture{notices};
  auto sink = testing::RecordingEventSink::install();
  Settings settings = fixture.state.current_settings();
  // One institution for each state: files moved into a new folder, no folder left, and a folder of
  // the user's that received nothing. Only the first and the last can lead to a notice.
  const std::vector<RecognisedCompany> three{
      {"State Bank", "/h/Banks/State Bank", EntityKind::Bank, 3, CompanyFolderState::made},
      {"Tidewater", "/h/Tidewater", EntityKind::Company, 0, CompanyFolderState::missing},
      {"Zentrova", "/h/Zentrova", EntityKind::Company, 0, CompanyFolderState::existing}};
  announce_companies(fixture.app, settings, three);
  auto posted = notices.take();
  std::sort(posted.begin(), posted.end());  // each posts on a thread of its own
  // Sorting puts "Folder for" ahead of "New folder for", so the expected order is the reverse of
  // the input.
  EXPECT_EQ(posted, (std::vector<std::string>{
                        "Folder for Zentrova | Recognised a company; its files go into \u201cZentrova\u201d from now "
                        "on — click to show | reveal /h/Zentrova",
                        "New folder for State Bank | Recognised a bank and moved 3 files into it — click to show | "
                        "reveal /h/Banks/State Bank"}));
  settings.notifyMoves = false;
  // Turning move notices off silences the notices but not the event, which the count below relies
  // on.
  announce_companies(fixture.app, settings, three);
  EXPECT_TRUE(notices.take().empty());
  // An empty batch must add no event: three calls, two events.
  announce_companies(fixture.app, settings, {});
  const auto events = sink->events();
  // Stops the test if events are missing, so that reading the first one stays in range.
  ASSERT_EQ(events.size(), 2u);  // one for each batch that recognised any
  EXPECT_EQ(events[0].first, "quorvel://updated");
  EXPECT_TRUE(events[0].second.is_null());
  // Takes the recording sink out, so events sent after this test no longer go to it.
  set_event_sink(nullptr);
}

}  // namespace
}  // namespace quorvel
