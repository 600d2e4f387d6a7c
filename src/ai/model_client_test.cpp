/*
 * Tests model choice, address reading, the probe cache and the chat call against a fake server
 * reached over its own address. Tests that probe point OLLAMA_HOST at that server with
 * ScopedModelHost and move time with a fake clock, so cache ages are exact and nothing sleeps.
 * Connection counts show whether a call reached the server or was answered from the cache. The
 * host guard changes the environment of the whole process, so these tests must not run in parallel
 * threads.
 */
#include "ai/model_client.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/fake_clock.h"
#include "support/fake_model_server.h"

namespace quorvel {
namespace {

using testing::FakeModelServer;
using testing::ModelReply;

// Sets OLLAMA_HOST (or unsets it for none) for one test.
class ScopedModelHost {
 public:
  explicit ScopedModelHost(const char* value) {
    // Copied into a string at once, because the setenv or unsetenv below may invalidate the
    // pointer.
    if (const char* old = std::getenv("OLLAMA_HOST")) saved_ = old;
    if (value) {
      setenv("OLLAMA_HOST", value, 1);
    } else {
      unsetenv("OLLAMA_HOST");
    }
  }
  ~ScopedModelHost() {
    if (saved_) {
      setenv("OLLAMA_HOST", saved_->c_str(), 1);
    } else {
      unsetenv("OLLAMA_HOST");
    }
  }

 private:
  // None means the variable was unset before, so the destructor unsets it again instead of leaving
  // an empty value.
  std::optional<std::string> saved_;
};

std::unique_ptr<FakeModelServer> model_server(std::vector<std::string> models, std::string chat_content = "{}") {
  // One handler serves both requests, telling chat from model list by the request text. It
  // captures copies because it outlives this function's parameters.
  return FakeModelServer::start([models, chat_content](const std::string& request) {
    return ModelReply{testing::ok_answer(testing::is_chat_request(request) ? testing::chat_answer_body(chat_content)
                                                                          : testing::model_list_body(models))};
  });
}

TEST(ModelClient, ChoosesByPreferenceThenServerOrder) {
  // "llama3.2:1b" wins over the earlier "llama3:latest" because the prefix "llama3.2" ranks before
  // "llama3". "phi3" matches no prefix ("phi4-mini" is the nearest) and wins only as the first
  // candidate. A list of embedding models alone gives none.
  const std::vector<std::pair<std::vector<std::string>, std::optional<std::string>>> cases = {
      {{"nomic-embed-text", "llama3.2:3b-instruct-q4"}, "llama3.2:3b-instruct-q4"},
      {{"mistral:7b", "qwen2.5:7b-instruct"}, "qwen2.5:7b-instruct"},
      {{"phi3", "tinyllama"}, "phi3"},
      {{"llama3:latest", "llama3.2:1b"}, "llama3.2:1b"},
      {{"nomic-embed-text", "mxbai-embed-large"}, std::nullopt},
      {{}, std::nullopt},
  };
  // The leading :: is needed: inside quorvel, plain testing means the project's own test helpers,
  // not GoogleTest.
  for (const auto& [names, chosen] : cases) EXPECT_EQ(choose_model(names), chosen) << ::testing::PrintToString(names);
}

TEST(ModelClient, AddressComesFromOllamaHost) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"http://localhost:11434/", "localhost:11434"},
      {"http://http://10.0.0.2:1//", "10.0.0.2:1"},
      {"https://example.org", "https://example.org"},
      {"0.0.0.0", "0.0.0.0"},
      {"", "127.0.0.1:11434"},
      {"caf\xc3", "127.0.0.1:11434"},
      {nullptr, "127.0.0.1:11434"},
  };
  for (const auto& [value, address] : cases) {
    ScopedModelHost host(value);
    EXPECT_EQ(model_server_address(), address) << (value ? value : "unset");
  }
}

TEST(ModelClient, ProbeAsksOncePerTenMinutes) {
  auto server = model_server({"nomic-embed-text", "llama3.2:3b-instruct-q4"});
  // The scheme and slash are added on purpose: the Host header and engine address checked below
  // must come out without them.
  ScopedModelHost host(("http://" + server->address() + "/").c_str());
  testing::FakeClock clock;
  ModelClient client(clock);
  const AiStatus status = client.probe_ai_status();
  EXPECT_EQ(status, (AiStatus{true, std::nullopt, "Ollama \u00b7 llama3.2:3b-instruct-q4"}));
  EXPECT_EQ(ai_status_to_json(status).dump(), R"({"available":true,"reason":null,"engine":"Ollama · llama3.2:3b-instruct-q4"})");
  ASSERT_EQ(server->requests().size(), 1u);
  EXPECT_NE(server->requests()[0].find("GET /api/tags HTTP/1.1\r\nHost: " + server->address() + "\r\n"),
            std::string::npos);

  // At age 599 current_engine probes but finds the cache fresh, so the count stays at 1; one
  // second more makes the age 600 and brings the second connection.
  clock.advance(599);
  EXPECT_EQ(client.current_engine(), (AiEngine{server->address(), "llama3.2:3b-instruct-q4"}));
  EXPECT_EQ(server->connections(), 1);
  clock.advance(1);
  EXPECT_TRUE(client.probe_ai_status().available);
  EXPECT_EQ(server->connections(), 2);
}

TEST(ModelClient, ProbeReachesAServerListeningOnEveryInterface) {
  auto server = model_server({"phi3"});
  const std::string everywhere = "0.0.0.0:" + std::to_string(server->port());
  ScopedModelHost host(everywhere.c_str());
  testing::FakeClock clock;
  ModelClient client(clock);
  EXPECT_TRUE(client.probe_ai_status().available);
  EXPECT_EQ(client.current_engine(), (AiEngine{everywhere, "phi3"}));
}

TEST(ModelClient, FailedProbeIsCachedToo) {
  auto server = FakeModelServer::start([](const std::string&) { return ModelReply{"HTTP/1.1 404 Not Found\r\n\r\n"}; });
  ScopedModelHost host(server->address().c_str());
  testing::FakeClock clock;
  ModelClient client(clock);
  const AiStatus failed = client.probe_ai_status();
  EXPECT_FALSE(failed.available);
  EXPECT_EQ(failed.reason,
            "No local model server is running or reachable \u2014 install the free Ollama app, start it with "
            "\u201collama serve\u201d and pull a small model (e.g. \u201collama pull llama3.2:3b\u201d)");
  EXPECT_EQ(failed.engine, std::nullopt);
  // From here the server would answer with a usable model, so an unchanged failure at 300 seconds
  // can only come from the cache.
  server->set_handler([](const std::string&) { return ModelReply{testing::ok_answer(testing::model_list_body({"phi3"}))}; });
  clock.advance(300);
  EXPECT_EQ(client.probe_ai_status(), failed);
  EXPECT_EQ(client.current_engine(), std::nullopt);
  EXPECT_EQ(server->connections(), 1);
  // 300 + 300 makes the age 600, past the limit of 599, so the probe asks again and finds phi3.
  clock.advance(300);
  EXPECT_TRUE(client.probe_ai_status().available);
}

TEST(ModelClient, UnreadableModelListsMeanNoModel) {
  // One case for each check in the reader: not JSON, models not an array, entries without a string
  // name, and a top level that is not an object.
  for (const std::string body : {"not json", R"({"models":{}})", R"({"models":[{"name":1},{"size":2}]})", "[]"}) {
    auto server = FakeModelServer::start([body](const std::string&) { return ModelReply{testing::ok_answer(body)}; });
    ScopedModelHost host(server->address().c_str());
    testing::FakeClock clock;
    ModelClient client(clock);
    EXPECT_FALSE(client.probe_ai_status().available) << body;
  }
}

TEST(ModelClient, ChatSendsSortedCompactJsonAndReadsTheContent) {
  // The model list is empty because chat_json never looks at it; the model name is passed in
  // directly.
  auto server = model_server({}, R"({"folder":"Documents/Taxes","what":"tax return"})");
  const auto answer = chat_json(server->address(), "phi3", "Which folder?", nlohmann::json{{"type", "object"}});
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->value.dump(), R"({"folder":"Documents/Taxes","what":"tax return"})");
  const std::string request = server->requests().at(0);
  // The 4 skips the blank line that ends the request's head.
  const std::string body = request.substr(request.find("\r\n\r\n") + 4);
  // The whole body is compared as text, so a change to the system prompt, the options or the
  // member order must be repeated here.
  EXPECT_EQ(body,
            R"({"format":{"type":"object"},"messages":[{"content":"You help organize files on a personal computer. )"
            R"(You only choose among the folders you are given, and answer none when no folder is clearly meant for )"
            R"(the file or when it's unclear what the file is. A wrong folder is worse than none.","role":"system"},)"
            R"({"content":"Which folder?","role":"user"}],"model":"phi3","options":{"temperature":0},"stream":false})");

  // The content must be exactly one JSON value: prose, two objects in a row and an empty string
  // each give none.
  for (const std::string content : {"Documents/Taxes, I think", R"({"a":1} {"b":2})", ""}) {
    auto prose = model_server({}, content);
    EXPECT_FALSE(chat_json(prose->address(), "phi3", "q", nlohmann::json::object()).has_value()) << content;
  }
  // Repeats are the readers' business: each refuses a repeat only of a member it reads.
  auto repeated = model_server({}, R"({"a":1,"a":2,"b":[{"c":1,"c":2}]})");
  const auto noted = chat_json(repeated->address(), "phi3", "q", nlohmann::json::object());
  ASSERT_TRUE(noted.has_value());
  // The last of the repeated values is kept, in nested objects too. Only the outer "a" is noted as
  // repeated; the inner "c" is not.
  EXPECT_EQ(noted->value.dump(), R"({"a":2,"b":[{"c":2}]})");
  EXPECT_EQ(noted->repeated, std::set<std::string>{"a"});
  auto no_content = FakeModelServer::start(
      [](const std::string&) { return ModelReply{testing::ok_answer(R"({"message":{"content":7}})")}; });
  // The reply is valid JSON, but its content is a number, so there is no text to parse.
  EXPECT_EQ(chat_json(no_content->address(), "phi3", "q", nlohmann::json::object()), std::nullopt);
}

TEST(ModelClient, FolderLinesAndStringArrays) {
  EXPECT_EQ(folder_lines({"Documents/Clients", "Work"}), "- Documents/Clients\n- Work");
  EXPECT_EQ(folder_lines({}), "");
  EXPECT_EQ(json_string_array({"a", "none"}).dump(), R"(["a","none"])");
}

}  // namespace
}  // namespace quorvel
