// ai_status through the bridge, with the probe hook replaced.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/services.h"
#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using AiCommandsTest = testing::CommandsTest;

// Whenever no engine can be used, the answer says why.
constexpr std::string_view kNoEngineAnswer =
    R"({"available":false,"reason":"No local model server is running or reachable — install the free Ollama app, )"
    R"j(start it with “ollama serve” and pull a small model (e.g. “ollama pull llama3.2:3b”)","engine":null})j";

TEST_F(AiCommandsTest, TheProbesAnswerIsPassedOn) {
  Services hooks;
  hooks.probe_ai_status = [] { return AiStatus{true, std::nullopt, "Ollama llama3.2"}; };
  set_services(std::move(hooks));
  EXPECT_EQ(call("ai_status").dump(), R"({"available":true,"reason":null,"engine":"Ollama llama3.2"})");
  Services unavailable;
  unavailable.probe_ai_status = [] { return AiStatus{false, "The local model server is not running", std::nullopt}; };
  set_services(std::move(unavailable));
  EXPECT_EQ(call("ai_status").dump(),
            R"({"available":false,"reason":"The local model server is not running","engine":null})");

  Services throwing;
  throwing.probe_ai_status = []() -> AiStatus { throw std::runtime_error("probe failed"); };
  set_services(std::move(throwing));
  EXPECT_EQ(call("ai_status").dump(), kNoEngineAnswer);
}

// Until the local model is wired in, the hook says that no engine can be used.
TEST_F(AiCommandsTest, TheDefaultProbeFindsNoEngine) { EXPECT_EQ(call("ai_status").dump(), kNoEngineAnswer); }

}  // namespace
}  // namespace quorvel
