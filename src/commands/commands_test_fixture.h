// CommandsTest: this module's commands behind the real dispatcher and bridge, over an application
// handle of fakes with a temporary home and database, called over HTTP as the page calls them.
// Opening and revealing go through the real LinuxLauncher with its programs recorded; notices and
// permission requests reach a scripted notifier. The log and the crash record are set once per
// test program, in a folder of their own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <utime.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/events/events.h"
#include "app/log/app_log.h"
#include "app/log/crash_record.h"
#include "app/settings/settings.h"
#include "commands/register_commands.h"
#include "engine/store/proposal_store.h"
#include "support/app_fixture.h"
#include "support/command_bridge.h"
#include "support/fake_notifier.h"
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

// A text document the organiser files as an invoice of Northwind Traders.
inline const std::string kInvoiceText =
    "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-0042\nInvoice date: 12 March 2024\n"
    "Bill To:\nJane Doe\n12 Elm Street\nDescription: Consulting services\nSubtotal: 400.00\nVAT: 80.00\n"
    "Total due: EUR 480.00\nPayment due within 30 days.\n";

class CommandsTest : public ::testing::Test {
 protected:
  const TempHome& home() const { return fixture.database.home(); }
  // The answer's body as JSON (an error sentence is not JSON: use client.invoke for those).
  nlohmann::ordered_json call(std::string_view command, std::string_view args = "{}") {
    const HttpReply reply = client.invoke(command, args);
    EXPECT_EQ(reply.status, 200) << command << ": " << reply.body;
    return nlohmann::ordered_json::parse(reply.body, nullptr, false);
  }
  // The error sentence of a call that must fail.
  std::string error_of(std::string_view command, std::string_view args) {
    const HttpReply reply = client.invoke(command, args);
    EXPECT_NE(reply.status, 200) << command << ": " << reply.body;
    return reply.body;
  }
  // Sets the clock to the real time: the organiser compares it with the files' real birth times.
  void use_real_time() { fixture.clock.set(Clock::system().now_unix() + 10); }
  // Writes home/relative with its times `age` seconds before the clock's now.
  std::filesystem::path aged_file(std::string_view relative, std::string_view content, int64_t age = 7200) {
    const auto path = home().write(relative, content);
    const auto at = static_cast<time_t>(fixture.clock.now_unix() - age);
    struct utimbuf times {at, at};
    ::utime(path.c_str(), &times);
    return path;
  }
  void sql(const std::string& statement) {
    DbGuard db = fixture.state.lock_db();
    ASSERT_TRUE(db->exec(statement)) << statement;
  }
  // The first column of the query's first row as an integer (-1 when no row).
  int64_t count(const std::string& query) {
    DbGuard db = fixture.state.lock_db();
    int64_t n = -1;
    EXPECT_TRUE(db->for_each_row(query, [&](const Statement& row) { n = row.integer(0); })) << query;
    return n;
  }
  // The first column of every row as texts; `parameters` are bound as ?1, ?2, ...
  template <typename... Parameters>
  std::vector<std::string> texts(const std::string& query, const Parameters&... parameters) {
    DbGuard db = fixture.state.lock_db();
    std::vector<std::string> values;
    EXPECT_TRUE(db->for_each_row(
        query, [&](const Statement& row) { values.push_back(row.text(0)); }, parameters...))
        << query;
    return values;
  }
  // save_settings' arguments: the held record with another archive folder.
  std::string with_archive(const std::string& archive) {
    nlohmann::ordered_json record = settings_to_json(fixture.state.current_settings());
    record["archiveDir"] = archive;
    return nlohmann::ordered_json{{"settings", record}}.dump();
  }
  // correct's arguments: proposal p1 to `dest`.
  static std::string correction(const std::string& dest) {
    return nlohmann::ordered_json{{"id", "p1"}, {"destDir", dest}}.dump();
  }
  // The arguments of add_rule and ask: the sentence typed.
  static std::string rule(const std::string& sentence) { return nlohmann::ordered_json{{"text", sentence}}.dump(); }
  // Stores a proposal to move home/Downloads/<name> (written when missing, settled) into home/<dest>.
  Proposal add_proposal(const std::string& id, const std::string& name, ProposalKind kind = ProposalKind::organize,
                        uint8_t confidence = 80, int64_t created_at = 1000,
                        const std::string& dest = "Documents/Invoices") {
    Proposal p;
    p.id = id;
    p.kind = kind;
    p.src = home().path("Downloads/" + name).string();
    if (!std::filesystem::exists(p.src)) aged_file("Downloads/" + name, "content of " + name);
    p.name = name;
    p.dest_dir = home().path(dest).string();
    p.category = kind == ProposalKind::duplicate ? "Duplicate" : "Invoice";
    p.file_kind = FileKind::Document;
    p.reasons = {"Looks like an invoice", "From Northwind"};
    p.confidence = confidence;
    p.size = static_cast<int64_t>(std::filesystem::file_size(p.src));
    p.created_at = created_at;
    p.pref_key = "invoice|northwind";
    DbGuard db = fixture.state.lock_db();
    EXPECT_TRUE(insert_proposal(*db, p));
    return p;
  }
  // Opens the event stream; events sent before the first call are not seen.
  EventReader& events() {
    if (!events_) events_ = std::make_unique<EventReader>(client.port(), commands.key());
    return *events_;
  }
  // How many "quorvel://updated" events the stream has carried: a marker sent after every earlier
  // answer closes the count.
  size_t updated_events() {
    const std::string received = received_through_marker(events());
    size_t found = 0;
    for (size_t at = received.find("quorvel://updated"); at != std::string::npos;
         at = received.find("quorvel://updated", at + 1)) {
      ++found;
    }
    return found;
  }

  const LogFolder& logs = LogFolder::shared();
  FakeNotifier notifier;
  AppFixture fixture;
  RecordingLinuxLauncher launcher;
  AppHandle app{fixture.shell,     fixture.autostart,      launcher.launcher(), fixture.clock,
                fixture.app.trash, fixture.app.account, fixture.app.placeholders, fixture.app.desktop_search,
                fixture.main_thread, fixture.blocking_pool, fixture.app.args,   fixture.app.executable,
                fixture.app.home,    fixture.app.data_dir,  &fixture.state,     notifier};
  ModelClient model{fixture.clock};
  PanelState panel;
  RefreshOnChange refreshes;
  CommandBridge commands{fixture.main_thread, fixture.blocking_pool};
  BridgeClient client = start();

 private:
  std::unique_ptr<EventReader> events_;

  BridgeClient start() {
    register_commands(commands.dispatcher(), app, model, panel, refreshes);
    return commands.start();
  }
};

}  // namespace quorvel::testing
