/*
 * Checks which model answers become a rule, first on JSON texts alone and then through a whole
 * exchange with a fake server. The exchange also pins the prompt and the schema that are sent, so
 * a change of wording in rule_prompt or rule_schema has to be made here too. The last test covers
 * the case where no engine can be reached.
 */
#include "ai/rule_suggestion.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/fake_clock.h"
#include "support/fake_model_server.h"

namespace quorvel {
namespace {

using testing::FakeModelServer;
using testing::ModelReply;

const std::vector<std::string> kFolders = {"Documents/Clients", "Documents/Invoices"};

// Runs the same two steps as suggest_rule without a server. The parse result is unwrapped
// unchecked, so each case must be JSON that parse_model_answer takes; a refusal then comes from
// reading or accepting.
std::optional<RuleAnswer> judged(const std::string& json) {
  auto read = read_rule_answer(parse_model_answer(json).value());
  return read ? accept_rule_answer(std::move(*read), kFolders) : std::nullopt;
}

TEST(RuleSuggestion, AcceptsOfferedFoldersAndKeywordsOfThreeLettersOrDigits) {
  // The second value is the normalised keyword, or none for a refusal. A repeated "confidence"
  // does no harm because that member is ignored, while a repeated "keyword" is refused even with
  // equal values. "a-1" has three characters but only two letters or digits.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {R"({"keyword":" ACME Invoices ","folder":"Documents/Invoices","reason":"r"})", "acme invoices"},
      {R"({"keyword":"a1b","folder":"Documents/Clients","reason":"r","confidence":0.9})", "a1b"},
      {R"({"keyword":"acme","folder":"Documents/Clients","reason":"r","confidence":0.9,"confidence":1})", "acme"},
      {R"({"keyword":"acme","keyword":"acme","folder":"Documents/Clients","reason":"r"})", std::nullopt},
      {R"([{"keyword":"x"},{"keyword":"y"}])", std::nullopt},
      {R"(["Zentrova","Documents/Clients","r"])", "zentrova"},
      {R"({"keyword":"ab","folder":"Documents/Clients","reason":"r"})", std::nullopt},
      {R"({"keyword":"a-1","folder":"Documents/Clients","reason":"r"})", std::nullopt},
      {R"({"keyword":"acme","folder":"none","reason":"r"})", std::nullopt},
      {R"({"keyword":"acme","folder":"documents/clients","reason":"r"})", std::nullopt},
      {R"({"keyword":"acme","folder":"Documents/Clients/","reason":"r"})", std::nullopt},
      {R"({"keyword":"acme","folder":"Documents/Clients"})", std::nullopt},
      {R"({"keyword":7,"folder":"Documents/Clients","reason":"r"})", std::nullopt},
      {R"(["acme","Documents/Clients","r","extra"])", std::nullopt},
      {R"("acme")", std::nullopt},
  };
  for (const auto& [json, keyword] : cases) {
    const auto answer = judged(json);
    EXPECT_EQ(answer ? std::optional(answer->keyword) : std::nullopt, keyword) << json;
  }
}

TEST(RuleSuggestion, AsksTheModelWithTheFoldersAndRefusesRepeatedMembers) {
  std::string content = R"({"keyword":" ACME Invoices ","folder":"Documents/Invoices","reason":"Acme bills"})";
  // Captures `content` by reference, so the assignment further down changes the next answer. The
  // server is declared later than the string and therefore destroyed before it.
  auto server = FakeModelServer::start([&content](const std::string& request) {
    return ModelReply{testing::ok_answer(testing::is_chat_request(request) ? testing::chat_answer_body(content)
                                                                          : testing::model_list_body({"qwen3:4b"}))};
  });
  setenv("OLLAMA_HOST", server->address().c_str(), 1);
  testing::FakeClock clock;
  ModelClient client(clock);
  const std::string instruction = "  acme invoices go in Invoices ";
  const auto answer = suggest_rule(instruction, kFolders, client);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->keyword, "acme invoices");
  EXPECT_EQ(answer->folder, "Documents/Invoices");
  // The chat is the last request of the exchange, after any request for the model list.
  const std::string request = server->requests().back();
  // The JSON body starts after the blank line that ends the HTTP headers, four characters past the
  // start of the match.
  const auto body = nlohmann::json::parse(request.substr(request.find("\r\n\r\n") + 4));
  // The instruction is quoted as typed, with its two leading spaces and one trailing space.
  EXPECT_EQ(body["messages"][1]["content"],
            "The user wrote this instruction for organizing their files:\n\"  acme invoices go in Invoices \"\n\n"
            "Their folders:\n- Documents/Clients\n- Documents/Invoices\n\nTurn it into a rule: what identifies the "
            "files, and which folder they go to (or none).");
  EXPECT_EQ(body["format"]["properties"]["folder"]["enum"].dump(),
            R"(["Documents/Clients","Documents/Invoices","none"])");
  EXPECT_EQ(body["format"]["required"].dump(), R"(["keyword","folder","reason"])");

  content = R"({"keyword":"acme","keyword":"acme","folder":"Documents/Invoices","reason":"r"})";
  EXPECT_EQ(suggest_rule(instruction, kFolders, client), std::nullopt);
  unsetenv("OLLAMA_HOST");
}

TEST(RuleSuggestion, NoEngineNoRequest) {
  // Nothing listens on the unused port, so no engine is found and suggest_rule returns before it
  // builds a question.
  setenv("OLLAMA_HOST", ("127.0.0.1:" + std::to_string(testing::unused_loopback_port())).c_str(), 1);
  testing::FakeClock clock;
  ModelClient client(clock);
  EXPECT_EQ(suggest_rule("anything", kFolders, client), std::nullopt);
  unsetenv("OLLAMA_HOST");
}

}  // namespace
}  // namespace quorvel
