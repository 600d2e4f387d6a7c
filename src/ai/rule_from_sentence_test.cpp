#include "ai/rule_from_sentence.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/db/database.h"
#include "engine/known_folders/known_folder_index.h"
#include "support/fake_clock.h"
#include "support/fake_model_server.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::FakeModelServer;
using testing::ModelReply;

class AddRule : public ::testing::Test {
 protected:
  AddRule() : state(std::move(open_database(fixture.db_path())).value(), default_settings(fixture.home().home())) {
    std::filesystem::create_directories(fixture.home().path("Documents/Invoices"));
    server = FakeModelServer::start([this](const std::string& request) {
      return ModelReply{testing::ok_answer(testing::is_chat_request(request) ? testing::chat_answer_body(content)
                                                                            : testing::model_list_body({"qwen3:4b"}))};
    });
    setenv("OLLAMA_HOST", server->address().c_str(), 1);
  }
  ~AddRule() override { unsetenv("OLLAMA_HOST"); }

  Result<Rule> add(std::string_view text) {
    return create_rule_from_sentence(state, text, fixture.home().home(), client, clock);
  }

  testing::TestDatabase fixture;
  AppState state;
  std::string content = R"({"keyword":" ACME Invoices ","folder":"Documents/Invoices","reason":"r"})";
  std::unique_ptr<FakeModelServer> server;
  testing::FakeClock clock;
  ModelClient client{clock};
};

TEST_F(AddRule, ParsedSentencesNeedNoModel) {
  auto rule = add("  Anything related to Acme goes inside my Documents/Invoices folder ");
  ASSERT_TRUE(rule.ok()) << rule.error().message;
  EXPECT_EQ(rule->text, "Anything related to Acme goes inside my Documents/Invoices folder");
  EXPECT_EQ(rule->keyword, "Acme");
  EXPECT_EQ(rule->dest, fixture.home().path("Documents/Invoices").string());
  EXPECT_EQ(server->connections(), 0);
}

TEST_F(AddRule, TheModelReadsWhatTheParserCannot) {
  auto rule = add("Organize my acme stuff ");
  ASSERT_TRUE(rule.ok()) << rule.error().message;
  EXPECT_EQ(rule->text, "Organize my acme stuff");
  EXPECT_EQ(rule->keyword, "acme invoices");
  EXPECT_EQ(rule->dest, fixture.home().path("Documents/Invoices").string());
  EXPECT_EQ(fixture.texts("SELECT keyword || '|' || dest FROM rules"),
            std::vector<std::string>{"acme invoices|" + fixture.home().path("Documents/Invoices").string()});
}

TEST_F(AddRule, UnhelpfulModelOrAiOffGivesTheParsersMessage) {
  const std::string message = "Try a sentence like \u201cAnything related to Acme goes inside my Clients/Acme folder\u201d.";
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
  ModelClient fresh(clock);
  auto rule = create_rule_from_sentence(state, "Organize my stuff", fixture.home().home(), fresh, clock);
  ASSERT_FALSE(rule.ok());
  EXPECT_EQ(rule.error().message, message);
  EXPECT_EQ(server->connections(), before);
  EXPECT_TRUE(fixture.texts("SELECT id FROM rules").empty());
}

}  // namespace
}  // namespace quorvel
