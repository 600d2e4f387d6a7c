/*
 * Sends whole sentences through handle_ask_request() and checks three things: the reply as JSON
 * text, the rows left in the database, and where the files lie. The database and the home folder
 * come from a fixture, and a fake planner stands in for reading files: it proposes just what a
 * test put in `planned`. A test therefore fills `planned` and writes its files before it calls
 * ask(). Steps within one test build on each other, since the database and the files persist from
 * one ask() to the next.
 */
#include "search/ask/ask_request.h"

#include <ctime>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/db/database.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/store/proposal_store.h"
#include "support/fake_clock.h"
#include "support/test_database.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// One proposal the fake planner is to make. It is matched by file name alone, so an entry whose
// file is not among the chosen paths has no effect.
struct Planned {
  std::string name;  // file on the Desktop
  ProposalKind kind;
  uint8_t confidence;
  std::string dest;  // relative to home
  bool by_rule = false;  // the newest stored rule chose the destination
  std::vector<std::string> reasons = {};
};

class AskRequest : public ::testing::Test {
 protected:
  testing::TestDatabase fixture;
  // Members are built in the order they are declared. The fixture has to come first, because both
  // the database path and settings_watching_desktop() read from it while state is being built.
  AppState state{open_database(fixture.db_path()).value(), settings_watching_desktop()};
  // Runs an hour ahead of the real clock, so files a test has just written are about an hour old
  // by this time.
  testing::FakeClock clock{std::time(nullptr) + 3600};
  std::vector<Planned> planned;  // what the fake planner proposes for the chosen files
  // The planner reads `planned` when it is called, not when env is built, so a test may change the
  // list between two requests.
  OrganizeEnv env{clock, Trash::system(),
                  [this](const Database& db, const Settings&, const fs::path&,
                         const std::vector<fs::path>& paths) -> Status {
                    for (const fs::path& path : paths) plan(db, path);
                    return {};
                  }};


  Settings settings_watching_desktop() const {
    Settings settings = default_settings(fixture.home().home());
    settings.watched = {"~/Desktop"};
    return settings;
  }
  fs::path home() const { return fixture.home().home(); }

  // Stores a proposal for each matching entry. A path without an entry gets none and still counts
  // as planned successfully, which is how a test gets the "already in the right place" reply.
  void plan(const Database& db, const fs::path& path) const {
    for (const Planned& p : planned) {
      if (path.filename() != p.name) continue;
      Proposal proposal;
      proposal.id = new_uuid_v4();
      proposal.kind = p.kind;
      proposal.src = path.string();
      proposal.name = p.name;
      proposal.dest_dir = (home() / p.dest).string();
      proposal.category = "Invoice";
      proposal.file_kind = FileKind::Pdf;
      proposal.confidence = p.confidence;
      proposal.created_at = 1;
      proposal.reasons = p.reasons;
      if (p.by_rule) {
        // By the time the planner runs, the request has stored its rule, so the highest id is the
        // rule of the sentence being carried out. The id, and not the wording of a reason, ties
        // the proposal to it.
        ASSERT_TRUE(db.for_each_row("SELECT max(id) FROM rules",
                                    [&](const Statement& row) { proposal.rule_id = row.integer(0); }).ok());
      }
      ASSERT_TRUE(insert_proposal(db, proposal).ok());
    }
  }

  // Folds both outcomes into one string. An error is marked by its prefix and a reply is its full
  // JSON, so one comparison covers message, view and query.
  std::string ask(std::string_view text) {
    auto reply = handle_ask_request(state, text, home(), env);
    if (!reply.ok()) return "error: " + reply.error().message;
    return ask_reply_to_json(*reply).dump();
  }
  // Only the first column is read, so queries that need several values join them with '|' in SQL.
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> found;
    DbGuard db = state.lock_db();
    EXPECT_TRUE(db->for_each_row(sql, [&](const Statement& row) { found.push_back(row.text(0)); }).ok());
    return found;
  }
};

// The quotation marks stand here as themselves because dump() leaves characters outside ASCII
// unescaped by default.
constexpr std::string_view kHelpReply =
    R"({"message":"Try “Put my invoices into the right folders”, “Organize my Desktop”, “Make a folder for Zentrova” or “Find my MacBook invoice”.","view":null,"query":null})";

TEST_F(AskRequest, AnswersFindHelpRuleAndPause) {
  EXPECT_EQ(ask("Where did my passport go?"), R"({"message":"Searching for “passport”","view":"search","query":"passport"})");
  EXPECT_EQ(ask("hello"), kHelpReply);
  EXPECT_EQ(ask(""), kHelpReply);
  // The typographic apostrophe must be recognised. This form keeps "my" in the query, while "did
  // my passport go" above drops it.
  EXPECT_EQ(ask("Where\u2019s my passport"),
            R"({"message":"Searching for “my passport”","view":"search","query":"my passport"})");

  const std::string finance = (home() / "Documents/Finance").string();
  EXPECT_EQ(ask("Anything from Acme goes to Finance"),
            R"({"message":"Got it — files mentioning “Acme” go to )" + finance + R"(.","view":null,"query":null})");
  // The rule keeps the sentence as typed beside the parsed keyword and the full destination path.
  EXPECT_EQ(rows("SELECT text || '|' || keyword || '|' || dest FROM rules"),
            (std::vector<std::string>{"Anything from Acme goes to Finance|Acme|" + finance}));

  EXPECT_EQ(ask("Pause please"), R"({"message":"Paused — nothing will move until you resume.","view":null,"query":null})");
  // The flag is checked in both places because two steps set them: set_paused() stores it, and
  // copy_stored_pause() carries it to the running settings.
  EXPECT_TRUE(state.current_settings().paused);
  EXPECT_TRUE(load_settings(*state.lock_db(), home())->paused);
  EXPECT_EQ(ask("Continue."), R"({"message":"Resumed.","view":null,"query":null})");
  EXPECT_FALSE(state.current_settings().paused);
  EXPECT_FALSE(load_settings(*state.lock_db(), home())->paused);
}

// The folder keeps the name as typed; gathering takes only files Quorvel moved, so the user's own
// invoice on the Desktop stays where it is.
TEST_F(AskRequest, MakesAFolderKeepingTheTypedName) {
  const fs::path own = fixture.home().write("Desktop/Izmir Textiles invoice 2026.pdf", "Invoice from Izmir Textiles");
  const std::string reply = ask("Make a folder for İzmir Textiles");
  EXPECT_EQ(reply, R"({"message":"Files about “İzmir Textiles” now go into its own folder.","view":null,"query":null})");
  // An empty actions table shows that no move was recorded; the file's presence below confirms it
  // on disk.
  EXPECT_TRUE(rows("SELECT dst FROM actions").empty());
  EXPECT_TRUE(fs::exists(own));
  EXPECT_EQ(rows("SELECT name || '|' || path FROM companies"),
            (std::vector<std::string>{"İzmir Textiles|" + (home() / "Documents/İzmir Textiles").string()}));
  // The refusal comes from add_company_folder() and is passed on as an error, not worded as a
  // reply.
  EXPECT_EQ(ask("Make a folder for X"), "error: That name is too short to match safely");
}

// The file's text holds the keyword, yet it must stay: this sentence stores a rule only. No
// company is recorded, so no client folder named after the keyword may appear either.
TEST_F(AskRequest, ARuleToATypedFolderGathersNothingIntoACompanyFolder) {
  fixture.home().write("Desktop/invoice 0417.pdf", "TAX INVOICE\nNorthwind Ltd");
  const std::string tax = (home() / "Finance/Tax").string();
  EXPECT_EQ(ask("files about tax -> ~/Finance/Tax"),
            R"({"message":"Got it — files mentioning “tax” go to )" + tax + R"(.","view":null,"query":null})");
  EXPECT_EQ(rows("SELECT text || '|' || keyword || '|' || dest FROM rules"),
            (std::vector<std::string>{"files about tax -> ~/Finance/Tax|tax|" + tax}));
  EXPECT_TRUE(rows("SELECT name FROM companies").empty());
  EXPECT_TRUE(rows("SELECT dst FROM actions").empty());
  EXPECT_TRUE(fs::exists(home() / "Desktop/invoice 0417.pdf"));
  EXPECT_FALSE(fs::exists(home() / "Documents/Clients/tax"));
}

// A new rule files at once what it chose itself, told by the rule stored with the proposal; a
// proposal that only reads as the rule's is left for the user.
TEST_F(AskRequest, ANewRuleFilesWhatItChoseItself) {
  const std::string sentence = "Move files about tax to ~/Finance/Tax";
  fixture.home().write("Desktop/tax return.pdf", "Tax return");
  fixture.home().write("Desktop/tax notes.pdf", "Tax notes");
  // Both proposals have the same destination and confidence and differ in by_rule. The second only
  // quotes the sentence in its reasons and has no rule id, so one file moves and the other stays
  // on the Desktop.
  planned = {{"tax return.pdf", ProposalKind::organize, 90, "Finance/Tax", true},
             {"tax notes.pdf", ProposalKind::organize, 90, "Finance/Tax", false, {"Your rule: “" + sentence + "”"}}};
  EXPECT_EQ(ask(sentence), R"({"message":"Got it — files mentioning “tax” go to )" + (home() / "Finance/Tax").string() +
                                R"(. Moved 1 file into it.","view":null,"query":null})");
  EXPECT_EQ(rows("SELECT dst FROM actions"), std::vector<std::string>{(home() / "Finance/Tax/tax return.pdf").string()});
  EXPECT_TRUE(fs::exists(home() / "Desktop/tax notes.pdf"));
}

// The "error: " prefix matters: a sentence that fails to parse is answered with a plain reply, so
// these refusals come from keeping the rule. With the home /tmp/h, "~/../../etc/tax" is refused
// under the name /etc/tax, the path it really leads to.
TEST_F(AskRequest, ARuleToAFolderOutsideTheHomeIsRefused) {
  const struct {
    const char* sentence;
    fs::path folder;  // as the refusal names it
  } cases[] = {{"files about tax -> ~/../../etc/tax", (home() / "../../etc/tax").lexically_normal()},
               {"files about tax -> /srv/tax", "/srv/tax"},
               {"Anything from Acme goes into /srv/Acme", "/srv/Acme"},
               {"Anything from Acme goes into ~/../../srv/Acme", (home() / "../../srv/Acme").lexically_normal()}};
  for (const auto& c : cases) {
    EXPECT_EQ(ask(c.sentence), "error: “" + c.folder.string() +
                                   "” can't be used — choose a folder inside your home folder or on a drive you can "
                                   "write to")
        << c.sentence;
  }
  // One check after the loop is enough, since nothing removes rows in between and a rule stored by
  // any case would still be there.
  EXPECT_TRUE(rows("SELECT dest FROM rules").empty());
  EXPECT_TRUE(rows("SELECT name FROM companies").empty());
}

TEST_F(AskRequest, EachSentenceStoresWhatTheUserMeant) {
  // With this folder present, the sentence that asks for a Zentrova folder puts it in
  // Documents/Clients/Zentrova. The İzmir test does not create it, and there the company's folder
  // lies directly in Documents.
  fs::create_directories(home() / "Documents/Clients");
  // A sure proposal: a sentence taken for an organise request would move it.
  fixture.home().write("Desktop/statement.pdf", "Northwind Ltd, Tidewater Bank");
  planned = {{"statement.pdf", ProposalKind::organize, 95, "Documents/Finance/Statements"}};
  struct Case {
    const char* sentence;
    std::string rule;     // "keyword|dest" of the stored rule, or empty for none
    std::string company;  // "name|folder" of the recorded company, or empty for none
  };
  const std::string documents = (home() / "Documents").string();
  // The expected paths show how a destination is read. A bare name such as Finance or Reports ends
  // up under Documents, "Documents/Work/Payslips" and "Pictures/Screenshots" are taken from the
  // home, and a "~/" path is used as written.
  const std::vector<Case> cases = {
      {"Put everything from Northwind into Clients", "Northwind|" + documents + "/Clients", ""},
      {"Invoices from Tidewater go to Finance", "Tidewater|" + documents + "/Finance", ""},
      {"Anything about tax goes into my Tax folder", "tax|" + documents + "/Tax", ""},
      {"Payslips go to Documents/Work/Payslips", "Payslips|" + documents + "/Work/Payslips", ""},
      {"Screenshots go into Pictures/Screenshots", "Screenshots|" + (home() / "Pictures/Screenshots").string(), ""},
      {"Anything from Acme goes to Finance", "Acme|" + documents + "/Finance", ""},
      {"files about tax -> ~/Finance/Tax", "tax|" + (home() / "Finance/Tax").string(), ""},
      {"\u201cQ3 report\u201d goes to Reports", "Q3 report|" + documents + "/Reports", ""},
      // A folder named is a rule's, whoever the files concern; a party's own folder is asked for
      // by name, and made among the clients.
      {"Anything related to Acme goes inside my Clients/Acme folder", "Acme|" + documents + "/Clients/Acme", ""},
      {"Move anything about Acme -> Clients/Acme", "Acme|" + documents + "/Clients/Acme", ""},
      {"Anything about Zentrova goes into my Zentrova folder", "Zentrova|" + documents + "/Zentrova", ""},
      {"Anything about Acme goes into ~/Work/Acme", "Acme|" + (home() / "Work/Acme").string(), ""},
      {"Make a folder for Zentrova", "", "Zentrova|" + documents + "/Clients/Zentrova"},
  };
  for (const Case& c : cases) {
    {
      // Both tables are emptied so that the rows found belong to this sentence alone. The block
      // ends the guard before ask(), which locks the database itself.
      DbGuard db = state.lock_db();
      ASSERT_TRUE(db->execute("DELETE FROM rules").ok());
      ASSERT_TRUE(db->execute("DELETE FROM companies").ok());
    }
    const std::string reply = ask(c.sentence);
    EXPECT_EQ(reply.find("error"), std::string::npos) << c.sentence << ": " << reply;
    // The whole list is compared, so a second rule stored by mistake fails the case as surely as a
    // wrong one.
    EXPECT_EQ(rows("SELECT keyword || '|' || dest FROM rules"),
              c.rule.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.rule})
        << c.sentence;
    EXPECT_EQ(rows("SELECT name || '|' || path FROM companies"),
              c.company.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.company})
        << c.sentence;
  }
  // Checked once for all sentences: had any of them been carried out as an organise request, the
  // statement would have left the Desktop and an action would be recorded.
  EXPECT_TRUE(rows("SELECT dst FROM actions").empty());
  EXPECT_TRUE(fs::exists(home() / "Desktop/statement.pdf"));
}

TEST_F(AskRequest, OrganisesTheSureFilesAndUndoesThem) {
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"}) fixture.home().write(std::string("Desktop/") + name, name);
  // The entries cover both grounds for holding a file back. Confidence 90 and 75 are enough to
  // move and 60 is not, while the duplicate stays for its kind in spite of its 100.
  planned = {{"a.pdf", ProposalKind::organize, 90, "Documents/Invoices"},
             {"b.pdf", ProposalKind::organize, 75, "Documents/Invoices"},
             {"c.pdf", ProposalKind::organize, 60, "Documents/Invoices"},
             {"d.pdf", ProposalKind::duplicate, 100, "Documents/Invoices"}};
  EXPECT_EQ(ask("Organize my Desktop"),
            R"({"message":"Organized 2 files; 2 need a quick look in Review.","view":"review","query":null})");
  EXPECT_TRUE(fs::exists(home() / "Documents/Invoices/a.pdf"));
  EXPECT_TRUE(fs::exists(home() / "Documents/Invoices/b.pdf"));
  EXPECT_TRUE(fs::exists(home() / "Desktop/c.pdf"));
  // Both moves share one session, which is why the single undo below brings back two files.
  EXPECT_EQ(rows("SELECT kind || '|' || label FROM sessions"), (std::vector<std::string>{"review|Organized on request"}));

  EXPECT_EQ(ask("Undo that!"), R"({"message":"Put 2 files back.","view":"history","query":null})");
  EXPECT_TRUE(fs::exists(home() / "Desktop/a.pdf"));
  // A session that has been undone no longer counts as undoable, so the second request finds
  // nothing.
  EXPECT_EQ(ask("undo"), R"({"message":"There's nothing to undo.","view":null,"query":null})");
}

// Goes through the replies for requests that move nothing: no file in the folder, a file without a
// proposal, and a file whose proposal is too unsure.
TEST_F(AskRequest, WordsOrganiseOutcomes) {
  EXPECT_EQ(ask("Organize my Desktop"), R"({"message":"Nothing to organize there.","view":null,"query":null})");
  fixture.home().write("Desktop/filed.pdf", "x");
  EXPECT_EQ(ask("Organize my Desktop"),
            R"({"message":"All files there are already in the right place.","view":null,"query":null})");
  // The file is still on the Desktop from the step before; the only change is that the planner now
  // proposes a move at confidence 50, which sends it to Review.
  planned = {{"filed.pdf", ProposalKind::organize, 50, "Documents/Invoices"}};
  EXPECT_EQ(ask("tidy up my invoices"),
            R"({"message":"1 matching files need a quick look in Review before moving.","view":"review","query":null})");
}

TEST_F(AskRequest, AFailedMoveIsNeverReportedAsAlreadyFiled) {
  // A regular file stands where the destination's parent folder should be, so Blocked/Invoices
  // cannot be created and the move fails although its confidence of 90 would allow it.
  fixture.home().write("Blocked", "a regular file where a folder should be");
  fixture.home().write("Desktop/stuck.pdf", "x");
  planned = {{"stuck.pdf", ProposalKind::organize, 90, "Blocked/Invoices"}};
  const std::string reply = ask("Organize my Desktop");
  // Only the start of the message is compared, as the rest gives the reason for the failure.
  EXPECT_NE(reply.find(R"({"message":"Couldn't move 1 file: )"), std::string::npos) << reply;
  EXPECT_EQ(reply.find("right place"), std::string::npos) << reply;
  EXPECT_TRUE(fs::exists(home() / "Desktop/stuck.pdf"));
}

}  // namespace
}  // namespace quorvel
