/*
 * Runs typed sentences through create_rule_from_sentence against a test home and a test database,
 * and checks both the returned rule and the rows in the rules table. One fixture leaves the AI on
 * and counts connections to a fake model server, which shows whether the model was reached at all.
 * The other turns the AI off, so a sentence stands or falls by the parser, and then organises the
 * Desktop to see the stored rule move a file.
 */
#include "ai/rule_from_sentence.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/db/database.h"
#include "engine/known_folders/known_folder_index.h"
#include "platform/trash.h"
#include "search/ask/ask_request.h"
#include "search/intent/rule_sentence.h"
#include "support/fake_clock.h"
#include "support/fake_model_server.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::FakeModelServer;
using testing::ModelReply;

// Points the model client at a fake server through OLLAMA_HOST; a test sets `content` to choose
// what the model answers.
class AddRule : public ::testing::Test {
 protected:
  AddRule() : state(std::move(open_database(fixture.db_path())).value(), default_settings(fixture.home().home())) {
    // The model's folder counts only when it is among the candidates found under the home, so the
    // folder has to exist before a sentence is read.
    std::filesystem::create_directories(fixture.home().path("Documents/Invoices"));
    // The handler reads `content` anew for each chat request, so a test can change the answer
    // between sentences without restarting the server.
    server = FakeModelServer::start([this](const std::string& request) {
      return ModelReply{testing::ok_answer(testing::is_chat_request(request) ? testing::chat_answer_body(content)
                                                                            : testing::model_list_body({"qwen3:4b"}))};
    });
    setenv("OLLAMA_HOST", server->address().c_str(), 1);
  }
  // The variable belongs to the whole process, so it is cleared for the tests that run afterwards.
  ~AddRule() override { unsetenv("OLLAMA_HOST"); }

  Result<Rule> add(std::string_view text) {
    return create_rule_from_sentence(state, text, fixture.home().home(), client, clock);
  }

  // The order of these members matters: the state opens the database at the fixture's path, and
  // the client is built on the clock declared before it.
  testing::TestDatabase fixture;
  AppState state;
  // The outer spaces and capitals of the keyword are there to be normalised: the rule must end up
  // with "acme invoices".
  std::string content = R"({"keyword":" ACME Invoices ","folder":"Documents/Invoices","reason":"r"})";
  // Declared after `content`, so it is destroyed before the string its handler reads.
  std::unique_ptr<FakeModelServer> server;
  testing::FakeClock clock;
  ModelClient client{clock};
};

// A parsed keyword keeps the capitals as typed, "Acme", where the model's would be lower-cased.
// Zero connections means that not even the model list was asked for.
TEST_F(AddRule, ParsedSentencesNeedNoModel) {
  auto rule = add("  Anything related to Acme goes inside my Documents/Invoices folder ");
  ASSERT_TRUE(rule.ok()) << rule.error().message;
  EXPECT_EQ(rule->text, "Anything related to Acme goes inside my Documents/Invoices folder");
  EXPECT_EQ(rule->keyword, "Acme");
  EXPECT_EQ(rule->dest, fixture.home().path("Documents/Invoices").string());
  EXPECT_EQ(server->connections(), 0);
}

// Keyword and folder come from `content`, but the rule's text is still the user's sentence,
// trimmed. Reading the table back shows that the rule was stored and not only returned.
TEST_F(AddRule, TheModelReadsWhatTheParserCannot) {
  auto rule = add("Organize my acme stuff ");
  ASSERT_TRUE(rule.ok()) << rule.error().message;
  EXPECT_EQ(rule->text, "Organize my acme stuff");
  EXPECT_EQ(rule->keyword, "acme invoices");
  EXPECT_EQ(rule->dest, fixture.home().path("Documents/Invoices").string());
  EXPECT_EQ(fixture.texts("SELECT keyword || '|' || dest FROM rules"),
            std::vector<std::string>{"acme invoices|" + fixture.home().path("Documents/Invoices").string()});
}

// A sentence that says not to do something, or asks, is refused before the model is asked: its
// reading of "never move …" would be a rule that moves.
TEST_F(AddRule, NegationsAndQuestionsAreNeverAskedOfTheModel) {
  // Taken after set-up, so only connections caused by the sentences below can change the count.
  const int before = server->connections();
  for (const char* sentence : {"never move files about acme to Invoices", "don't organize my acme stuff",
                               "no acme stuff in Documents/Invoices", "why is acme stuff in Invoices?"}) {
    auto rule = add(sentence);
    EXPECT_FALSE(rule.ok()) << sentence;
  }
  EXPECT_EQ(server->connections(), before);
  EXPECT_TRUE(fixture.texts("SELECT id FROM rules").empty());
}

TEST_F(AddRule, UnhelpfulModelOrAiOffGivesTheParsersMessage) {
  const std::string message = "Try a sentence like \u201cAnything related to Acme goes inside my Clients/Acme folder\u201d.";
  // Each answer fails for its own reason: "none" is not an offered folder, the next two differ
  // from "Documents/Invoices" by a capital and by a trailing slash, the array has four strings
  // instead of three, and the last repeats "keyword".
  for (const char* answer : {R"({"keyword":"acme","folder":"none","reason":"r"})",
                             R"({"keyword":"acme","folder":"Documents/invoices","reason":"r"})",
                             R"({"keyword":"acme","folder":"Documents/Invoices/","reason":"r"})",
                             R"(["acme","Documents/Invoices","r","x"])",
                             R"({"keyword":"acme","keyword":"acme","folder":"Documents/Invoices","reason":"r"})"}) {
    content = answer;
    auto rule = add("Organize my stuff");
    ASSERT_FALSE(rule.ok()) << answer;
    EXPECT_EQ(rule.error().message, message);
  }
  ASSERT_TRUE(state.update_settings([](Settings& s) { s.useAi = false; }).ok());
  const int before = server->connections();
  // This client has asked nothing yet, so an unchanged count cannot be due to anything kept from
  // the questions above: with useAi false the call returns before it probes for an engine.
  ModelClient fresh(clock);
  auto rule = create_rule_from_sentence(state, "Organize my stuff", fixture.home().home(), fresh, clock);
  ASSERT_FALSE(rule.ok());
  EXPECT_EQ(rule.error().message, message);
  EXPECT_EQ(server->connections(), before);
  EXPECT_TRUE(fixture.texts("SELECT id FROM rules").empty());
}

// Rules typed in the request box or added in Preferences take the files the sentence names: each
// sentence is stored alone, then the Desktop is organised and the file must lie in the rule's folder.
class TypedRules : public ::testing::Test {
 protected:
  TypedRules() : state(std::move(open_database(fixture.db_path())).value(), watching_desktop()) {
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(state.update_settings([](Settings& s) { s.useAi = false; }).ok());
  }
  Settings watching_desktop() const {
    Settings settings = default_settings(fixture.home().home());
    settings.watched = {"~/Desktop"};
    return settings;
  }
  // Errors come back as text with a prefix, so a check on the reply's wording fails on them and
  // prints the reason.
  std::string ask(std::string_view text) {
    auto reply = handle_ask_request(state, text, fixture.home().home(), env);
    return reply.ok() ? reply->message : "error: " + reply.error().message;
  }

  testing::TestDatabase fixture;
  AppState state;
  // An hour ahead of the system time, so files the tests write have modification times about an
  // hour before this clock's now.
  testing::FakeClock clock{std::time(nullptr) + 3600};
  ModelClient model{clock};
  OrganizeEnv env = organize_env(clock, Trash::system());
};

TEST_F(TypedRules, EachSentenceFilesTheFilesItNames) {
  struct Case {
    const char* sentence;
    bool in_request_box;  // else added as a rule
    const char* keyword;
    const char* file;  // on the Desktop
    const char* text;
  };
  // The rows differ in where the file shows the keyword. "Harbor Trust" is only in the text of
  // march.txt, while "Phone bills" has to match the name "phone bill march.txt", since the text
  // says just "Amount due 31.00". That row also needs the plural keyword to take a singular name.
  const Case cases[] = {
      {"Tax stuff goes into Finance/MyTax", true, "Tax", "tax return 2026.txt", "Income tax return 2026"},
      {"Tax stuff goes into Finance/MyTax", false, "Tax", "return 2026.txt", "Income tax return for the year 2026"},
      {"Amazon orders go to Shopping", false, "Amazon", "order 114-2231.txt", "Thank you for your Amazon order"},
      {"Harbor Trust statements go to Finance/Banks", true, "Harbor Trust", "march.txt",
       "Harbor Trust\nAccount summary for March"},
      {"Payslips should go in Documents/Salary", false, "Payslips", "payslip dec.txt", "Net pay 2,100.00"},
      {"Payslips should go in Documents/Salary", true, "Payslips", "december.txt", "Payslip for December\nNet pay"},
      {"Phone bills go to Documents/Phone", true, "Phone bills", "phone bill march.txt", "Amount due 31.00"},
      {"Invoices from Tidewater go to Finance/Tidewater", false, "Tidewater", "inv 0042.txt",
       "Invoice from Tidewater Ltd"},
      {"Northwind Traders invoices -> Documents/Clients/Northwind", true, "Northwind Traders", "inv 7.txt",
       "Invoice\nNorthwind Traders"},
      {"put bank statements in Finance/Banking", true, "bank statements", "bank statement 2026-03.txt",
       "Opening balance"},
      {"Move my invoices into Documents/Bills", true, "invoices", "invoice 17.txt", "Invoice 17, total 40.00"},
      {"Sort the receipts into Documents/Kept", true, "receipts", "receipt 9.txt", "Receipt\nPaid 12.00"},
  };
  for (const Case& c : cases) {
    // Leaves the sentence's own rule as the only one, so the size check below holds and no earlier
    // row's rule can move this file.
    fixture.texts("DELETE FROM rules");
    const auto file = fixture.home().write(std::string("Desktop/") + c.file, c.text);
    if (c.in_request_box) {
      const std::string reply = ask(c.sentence);
      EXPECT_TRUE(reply.starts_with("Got it")) << c.sentence << ": " << reply;
      // A request to place files files them at once (with earlier rows' files the rule also takes).
      const std::string_view sentence = c.sentence;
      // The comparison is case-sensitive and follows the spelling in the table: "put", "Move" and
      // "Sort". A new placing row with another verb or capital has to be added here.
      const bool placing = sentence.starts_with("put") || sentence.starts_with("Move") || sentence.starts_with("Sort");
      EXPECT_EQ(reply.find(" into it.") != std::string::npos, placing) << c.sentence << ": " << reply;
    } else {
      auto rule = create_rule_from_sentence(state, c.sentence, fixture.home().home(), model, clock);
      ASSERT_TRUE(rule.ok()) << c.sentence << ": " << rule.error().message;
    }
    const auto rules = fixture.texts("SELECT keyword || '|' || dest FROM rules");
    ASSERT_EQ(rules.size(), 1u) << c.sentence;
    // The added bar makes this a match of the whole keyword: "Tax|" would not accept a stored "Tax
    // stuff".
    EXPECT_TRUE(rules[0].starts_with(std::string(c.keyword) + "|")) << c.sentence << ": " << rules[0];
    const std::filesystem::path dest = rules[0].substr(rules[0].find('|') + 1);
    // For rows that only state a rule this request does the moving; for the placing rows the file
    // has already gone when it runs.
    ask("Organize my Desktop");
    EXPECT_TRUE(std::filesystem::exists(dest / c.file)) << c.sentence << ": " << c.file << " not in " << dest;
    // Together with the check above, this shows a move under the same name and not a copy.
    EXPECT_FALSE(std::filesystem::exists(file)) << c.sentence;
  }
}

// Where the sentence does not say which files it means, the user is told how to write it and
// nothing is stored or moved.
TEST_F(TypedRules, ASentenceThatNamesNoFilesSaysSoAndMovesNothing) {
  // Gives the sentences about Downloads and screenshots something they could move, so that an
  // untouched home means they were refused.
  fixture.home().write("Downloads/report.txt", "Quarterly report");
  fixture.home().write("Desktop/Screenshot 2026-01-02 at 10.00.00.png", "not a real picture");
  for (const char* sentence : {"Stuff goes to Archive", "Everything goes into Old", "My documents go to Backup",
                               "move screenshots older than 30 days to Pictures/Old Screenshots",
                               "put everything from Downloads into Documents",
                               "Move all files from my desktop to Clients"}) {
    // The request box and the rule command must refuse with the same message, so each sentence
    // goes through both.
    EXPECT_EQ(ask(sentence), kUnclearFilesMessage) << sentence;
    auto rule = create_rule_from_sentence(state, sentence, fixture.home().home(), model, clock);
    // The streamed text is evaluated only when the assertion fails, which is when a rule exists,
    // so reading the keyword there is valid.
    ASSERT_FALSE(rule.ok()) << sentence << ": stored keyword " << rule->keyword;
    EXPECT_EQ(rule.error().message, kUnclearFilesMessage) << sentence;
  }
  EXPECT_TRUE(fixture.texts("SELECT id FROM rules").empty());
  EXPECT_TRUE(fixture.texts("SELECT id FROM actions").empty());
  EXPECT_TRUE(std::filesystem::exists(fixture.home().path("Downloads/report.txt")));
}

}  // namespace
}  // namespace quorvel
