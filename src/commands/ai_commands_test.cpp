// ai_status through the bridge, with the local model client asking a model server of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "commands/commands_test_fixture.h"
#include "support/fake_model_server.h"

namespace quorvel {
namespace {

// Whenever no engine can be used, the answer says why.
constexpr std::string_view kNoEngineAnswer =
    R"({"available":false,"reason":"No local model server is running or reachable — install the free Ollama app, )"
    R"j(start it with “ollama serve” and pull a small model (e.g. “ollama pull llama3.2:3b”)","engine":null})j";

testing::FakeModelServer::Handler listing(std::vector<std::string> models) {
  return [models](const std::string&) {
    return testing::ModelReply{testing::ok_answer(testing::model_list_body(models))};
  };
}

class AiCommandsTest : public testing::CommandsTest {
 protected:
  ~AiCommandsTest() override { unsetenv("OLLAMA_HOST"); }
  // Points the client at `address`; it keeps an answer for 599 s, so the clock moves past that.
  void use_model_server(const std::string& address) {
    setenv("OLLAMA_HOST", address.c_str(), 1);
    fixture.clock.advance(600);
  }
};

TEST_F(AiCommandsTest, TheProbesAnswerIsPassedOn) {
  auto server = testing::FakeModelServer::start(listing({"llama3.2:3b"}));
  ASSERT_TRUE(server);
  use_model_server(server->address());
  EXPECT_EQ(call("ai_status").dump(), R"({"available":true,"reason":null,"engine":"Ollama · llama3.2:3b"})");

  server->set_handler(listing({"nomic-embed-text"}));  // an embedding model only: none to use
  use_model_server(server->address());
  EXPECT_EQ(call("ai_status").dump(), kNoEngineAnswer);
}

TEST_F(AiCommandsTest, WithoutAModelServerNoEngineIsFound) {
  use_model_server("127.0.0.1:" + std::to_string(testing::unused_loopback_port()));
  EXPECT_EQ(call("ai_status").dump(), kNoEngineAnswer);
}

}  // namespace
}  // namespace quorvel
