// CommandsTest: this module's commands behind the real dispatcher and bridge, over an application
// handle of fakes with a temporary home and database, called over HTTP as the page calls them.
// Opening and revealing go through the real LinuxLauncher with its programs recorded. The log
// and the crash record are set once per test program, in a folder of their own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/log/app_log.h"
#include "app/log/crash_record.h"
#include "commands/register_commands.h"
#include "support/app_fixture.h"
#include "support/command_bridge.h"
#include "support/fake_platform.h"

namespace quorvel::testing {

// The folder holding this test program's log and crash record; removed when the program ends.
class LogFolder {
 public:
  static const LogFolder& shared() {
    static const LogFolder folder;
    return folder;
  }
  std::filesystem::path log() const { return root_ / "quorvel.log"; }
  std::filesystem::path crash() const { return root_ / "last-crash.txt"; }
  ~LogFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  LogFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-log-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    set_log_path(log());
    set_crash_path(crash());
  }
  std::filesystem::path root_;
};

class CommandsTest : public ::testing::Test {
 protected:
  const TempHome& home() const { return fixture.database.home(); }
  // The answer's body as JSON (an error sentence is not JSON: use client.invoke for those).
  nlohmann::ordered_json call(std::string_view command, std::string_view args = "{}") {
    const HttpReply reply = client.invoke(command, args);
    EXPECT_EQ(reply.status, 200) << command << ": " << reply.body;
    return nlohmann::ordered_json::parse(reply.body, nullptr, false);
  }

  const LogFolder& logs = LogFolder::shared();
  AppFixture fixture;
  RecordingLinuxLauncher launcher;
  AppHandle app{fixture.shell, fixture.autostart, launcher.launcher(), fixture.main_thread, fixture.blocking_pool,
                fixture.app.args, fixture.app.executable, fixture.app.home, fixture.app.data_dir, &fixture.state};
  CommandBridge commands{fixture.main_thread, fixture.blocking_pool};
  BridgeClient client = start();

 private:
  BridgeClient start() {
    register_commands(commands.dispatcher(), app);
    return commands.start();
  }
};

}  // namespace quorvel::testing
