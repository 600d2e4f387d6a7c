/*
 * Runs the hint pass against a fixture database, real files under the fixture's home and a fake
 * model server reached through OLLAMA_HOST. Most tests call collect() and then compare the stored
 * rows, the log lines or the number of chat requests. Two tests replace the server's handler to
 * act in the middle of an exchange, one by stalling it and one by touching the file. The last two
 * call the thread's body and its starter directly and watch the running flag.
 */
#include "service/ai_hint_pass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>

#include <fmt/format.h>

#include "ai/hint_answer.h"
#include "app/events/events.h"
#include "engine/index/file_index.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/store/proposal_store.h"
#include "support/app_fixture.h"
#include "support/fake_clock.h"
#include "support/fake_model_server.h"
#include "support/patience.h"
#include "support/test_log.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::FakeModelServer;
using testing::ModelReply;

// Just enough text to be asked about: the letter-count test below shows 79 letters refused and 80
// accepted.
const std::string kLetters80(80, 'x');

// Keeps the names of the events in the order they were emitted and ignores their payloads.
class RecordingSink final : public EventSink {
 public:
  bool emit(std::string_view name, const nlohmann::ordered_json&) override {
    std::lock_guard lock(mutex);
    names.emplace_back(name);
    return true;
  }
  std::mutex mutex;
  std::vector<std::string> names;
};

class HintPass : public ::testing::Test {
 protected:
  HintPass() {
    testing::use_test_log();
    // Must come before the address is read, because the first call to answer() is what starts the
    // server.
    answer(R"({"folder":"Documents/Taxes","certainty":"high","what":"Tax return."})");
    setenv("OLLAMA_HOST", server->address().c_str(), 1);
    // A copy: collect() passes it on, while run_ai_hint_pass reads the settings held by the state.
    // A test of the latter has to update the state itself.
    settings = fx.state.current_settings();
    settings.watched = {"~/Downloads"};
    settings.useAi = true;
    fs::create_directories(home() / "Downloads");
  }
  // The environment belongs to the whole process, so the address must not stay behind once this
  // test's server is gone.
  ~HintPass() override { unsetenv("OLLAMA_HOST"); }

  const fs::path& home() const { return fx.database.home().home(); }
  // Later calls only replace the text; the running server picks it up because reply() reads
  // chat_content at each request.
  void answer(const std::string& content) {
    chat_content = content;
    if (!server) server = FakeModelServer::start([this](const std::string& request) { return reply(request); });
  }
  // A request that is not a chat gets a list with one model, which is what lets the probe report a
  // model as available.
  ModelReply reply(const std::string& request) const {
    return ModelReply{testing::ok_answer(testing::is_chat_request(request) ? testing::chat_answer_body(chat_content)
                                                                           : testing::model_list_body({"phi3"}))};
  }
  // Without these folders there is nothing to offer, and files are recorded without the model
  // being asked.
  void make_candidate_folders() {
    fs::create_directories(home() / "Documents/Taxes");
    fs::create_directories(home() / "Documents/Invoices");
  }
  // A file in Downloads, indexed with the text when there is one.
  std::string loose_file(const std::string& name, std::optional<std::string> text = kLetters80) {
    const fs::path path = fx.database.home().write("Downloads/" + name, "content");
    if (text) {
      FileIndexRecord record;
      record.path = path;
      record.name = name;
      record.ext = "pdf";
      record.kind = FileKind::Pdf;
      record.category = "Tax document";
      record.text = text;
      EXPECT_TRUE(record_file(fx.database.db(), record).ok());
    }
    return path.string();
  }
  std::vector<std::string> collect() {
    auto hinted = collect_ai_hints(fx.state, settings, home(), client, clock);
    // The streamed message is evaluated only when the expectation fails, so the error is not read
    // from a successful result.
    EXPECT_TRUE(hinted.ok()) << hinted.error().message;
    return hinted.ok() ? *hinted : std::vector<std::string>{};
  }
  // One line per row as path|folder|what|high, with the path relative to the home.
  // "Downloads/a.pdf|||0" is a file recorded without a hint. Sorting by path makes the result
  // independent of the order of asking.
  std::vector<std::string> hint_rows() const {
    return fx.database.texts("SELECT replace(path, '" + home().string() +
                             "/', '') || '|' || folder || '|' || what || '|' || high FROM ai_hints ORDER BY path");
  }
  size_t chat_requests() const {
    size_t count = 0;
    for (const auto& request : server->requests()) count += testing::is_chat_request(request) ? 1 : 0;
    return count;
  }

  testing::AppFixture fx;
  std::string chat_content;
  // Declared after chat_content and so destroyed before it, since the server's handler reads that
  // text.
  std::unique_ptr<FakeModelServer> server;
  // Must stay above the client, which is constructed from it.
  testing::FakeClock clock;
  ModelClient client{clock};
  Settings settings;
};

// The 20 files are split 15 and 5 over two passes, and the third finds nothing to ask. The hidden
// file is indexed with enough text, so only its name keeps it out; the folder is not a regular
// file.
TEST_F(HintPass, FifteenRowsAPassAndTheRestNextTime) {
  make_candidate_folders();
  for (int i = 0; i < 20; ++i) loose_file(fmt::format("tax-{:02}.pdf", i));
  loose_file(".DS_Store");
  fs::create_directories(home() / "Downloads/Sub folder");
  EXPECT_EQ(collect().size(), 15u);
  EXPECT_EQ(hint_rows().size(), 15u);
  // The answer "Tax return." is stored in lower case and without its final dot.
  for (const auto& row : hint_rows()) EXPECT_TRUE(row.ends_with(".pdf|Documents/Taxes|tax return|1")) << row;
  EXPECT_EQ(collect().size(), 5u);
  EXPECT_EQ(hint_rows().size(), 20u);
  EXPECT_TRUE(collect().empty());  // every version is recorded
  EXPECT_EQ(chat_requests(), 20u);

  // A changed file is asked again.
  fs::last_write_time(home() / "Downloads/tax-03.pdf", fs::file_time_type::clock::now() + std::chrono::hours(1));
  // An hour's difference is certain to show in whole seconds. The other 19 files are still
  // recorded at their versions, so this makes request 21.
  EXPECT_EQ(collect().size(), 1u);
  EXPECT_EQ(chat_requests(), 21u);
}

TEST_F(HintPass, UncertainProposalsComeFirstAndProposedFilesAreNotListedAgain) {
  make_candidate_folders();
  const auto propose = [&](const std::string& id, const std::string& path, uint8_t confidence) {
    Proposal p;
    p.id = id;
    p.src = path;
    p.name = fs::path(path).filename().string();
    p.dest_dir = "/somewhere";
    p.confidence = confidence;
    p.pref_key = "a|b";
    ASSERT_TRUE(insert_proposal(fx.database.db(), p).ok());
  };
  // The threshold itself counts as certain: the proposal at 75 is not asked about, the one at 74
  // is.
  settings.autoThreshold = 75;
  propose("sure", loose_file("sure.pdf"), 75);
  propose("unsure", loose_file("unsure.pdf"), 74);
  // Queued from its proposal whatever its name or folder.
  propose("hidden", fx.database.home().write("Elsewhere/.hidden.pdf", "x").string(), 60);
  // Indexed by hand because loose_file() writes only to Downloads.
  record_file(fx.database.db(), [&] {
    FileIndexRecord r;
    r.path = home() / "Elsewhere/.hidden.pdf";
    r.name = ".hidden.pdf";
    r.text = kLetters80;
    return r;
  }()).value();
  loose_file("loose.pdf");
  // The log can already hold lines from earlier tests, so their number is taken first and that
  // many are dropped below.
  const size_t before = testing::test_log_lines_with("ai: ").size();
  collect();
  std::vector<std::string> asked;
  // Takes the text between "ai: " and the next space, so the file names in this test must not
  // contain spaces.
  for (const auto& line : testing::test_log_lines_with("ai: ")) asked.push_back(line.substr(4, line.find(' ', 4) - 4));
  asked.erase(asked.begin(), asked.begin() + static_cast<long>(before));
  EXPECT_EQ(asked, (std::vector<std::string>{"unsure.pdf", ".hidden.pdf", "loose.pdf"}));
}

// Digits, dots and spaces do not count, so the first file stays at 79 letters. The "é" takes two
// bytes but counts as one letter and brings the second file to exactly 80.
TEST_F(HintPass, SkipsFilesWithTooFewLettersOrNoIndexedText) {
  make_candidate_folders();
  loose_file("short.pdf", std::string(79, 'a') + " 1234567890 ... 99999");
  loose_file("enough.pdf", std::string(79, 'a') + "\u00e9");
  loose_file("unindexed.pdf", std::nullopt);
  EXPECT_EQ(collect().size(), 1u);
  EXPECT_EQ(hint_rows(), std::vector<std::string>{"Downloads/enough.pdf|Documents/Taxes|tax return|1"});
}

// The empty rows matter: they mark these versions as done, although no chat request was sent.
TEST_F(HintPass, WithoutCandidateFoldersFilesAreRecordedUnasked) {
  loose_file("a.pdf");
  loose_file("b.pdf");
  EXPECT_TRUE(collect().empty());
  EXPECT_EQ(hint_rows(), (std::vector<std::string>{"Downloads/a.pdf|||0", "Downloads/b.pdf|||0"}));
  EXPECT_EQ(chat_requests(), 0u);
}

TEST_F(HintPass, ServerGoneAfterTheProbeRecordsNone) {
  make_candidate_folders();
  loose_file("gone-1.pdf");
  loose_file("gone-2.pdf");
  // Probed while the server is still up. The pass must go on seeing a model as available after the
  // reset, or it would return before reaching the files and write no rows.
  ASSERT_TRUE(client.probe_ai_status().available);
  server.reset();
  EXPECT_TRUE(collect().empty());
  EXPECT_EQ(hint_rows(), (std::vector<std::string>{"Downloads/gone-1.pdf|||0", "Downloads/gone-2.pdf|||0"}));
  auto lines = testing::test_log_lines_with("ai: gone-");
  std::sort(lines.begin(), lines.end());  // asked in the order the folder lists them
  EXPECT_EQ(lines, (std::vector<std::string>{"ai: gone-1.pdf \u2192 None", "ai: gone-2.pdf \u2192 None"}));
}

TEST_F(HintPass, TheDatabaseIsFreeWhileTheModelIsAsked) {
  make_candidate_folders();
  loose_file("slow.pdf");
  std::atomic<bool> asking{false};
  // Raises the flag only for a chat request, so the test goes on once the pass is inside the
  // exchange and not during the probe.
  server->set_handler([this, &asking](const std::string& request) {
    if (!testing::is_chat_request(request)) return reply(request);
    asking = true;
    return ModelReply{"", std::chrono::hours(1)};  // a model server that never answers
  });
  // On a thread of its own, because collect() does not return until the exchange ends.
  std::thread pass([this] { collect(); });
  EXPECT_TRUE(testing::wait_until([&] { return asking.load(); })) << "the pass never asked the model within a minute";

  // Locking from the test's own thread would hang the test if the pass held the lock; a future can
  // be waited on with a limit.
  auto locked = std::async(std::launch::async, [this] { DbGuard db = fx.state.lock_db(); });
  EXPECT_EQ(locked.wait_for(testing::kPatience), std::future_status::ready)
      << "the database lock was still held a minute into the model exchange";
  server.reset();  // ends the exchange, so a held lock would be released
  pass.join();
  locked.get();
  // The broken exchange counts as no hint and is recorded like one.
  EXPECT_EQ(hint_rows(), std::vector<std::string>{"Downloads/slow.pdf|||0"});
}

TEST_F(HintPass, AnAnswerForAFileChangedMeanwhileIsNotStored) {
  make_candidate_folders();
  const fs::path file = loose_file("changing.pdf");
  // Touches the file during the exchange, after the pass has taken its snapshot and before it
  // compares it.
  server->set_handler([this, file](const std::string& request) {
    if (testing::is_chat_request(request)) {
      fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::hours(1));
    }
    return reply(request);
  });
  EXPECT_TRUE(collect().empty());
  EXPECT_TRUE(hint_rows().empty());

  server->set_handler([this](const std::string& request) { return reply(request); });
  // Nothing was recorded the first time, so the file is asked about again, now at its new
  // modification time.
  EXPECT_EQ(collect(), std::vector<std::string>{file.string()});
  EXPECT_EQ(hint_rows(), std::vector<std::string>{"Downloads/changing.pdf|Documents/Taxes|tax return|1"});
}

TEST_F(HintPass, AiOffOrNoModelAsksNothing) {
  loose_file("a.pdf");
  settings.useAi = false;
  EXPECT_TRUE(collect().empty());
  // Not even the model list was requested, since the setting is tested before the probe.
  EXPECT_TRUE(server->requests().empty());
  settings.useAi = true;
  setenv("OLLAMA_HOST", ("127.0.0.1:" + std::to_string(testing::unused_loopback_port())).c_str(), 1);
  EXPECT_TRUE(collect().empty());
  // Unlike the case of a server lost after the probe, a failed probe leaves no rows, so the files
  // remain to be asked about.
  EXPECT_TRUE(hint_rows().empty());
}

TEST_F(HintPass, OneAcceptedAnswerOrganisesThatFileAndRefreshes) {
  make_candidate_folders();
  loose_file("return.pdf");
  // The answer may also be an array, read by position as folder, certainty and description.
  // "medium" is stored as 0 in the last column.
  answer(R"(["Documents/Taxes", "medium", "An Invoice."])");
  auto sink = std::make_shared<RecordingSink>();
  set_event_sink(sink);
  ASSERT_TRUE(fx.shell.create_tray(TrayConfig{}));
  std::atomic<int> tray_refreshes{0};
  fx.shell.on_tray_menu_set([&] { ++tray_refreshes; });
  // The pass reads the state's settings, so the watched folder has to be set there too.
  ASSERT_TRUE(fx.state.update_settings([](Settings& s) { s.watched = {"~/Downloads"}; }).ok());

  // Starts as true, the way start_ai_hint_pass_if_idle leaves it for the thread.
  std::atomic<bool> running{true};
  run_ai_hint_pass(fx.app, client, clock, running);
  EXPECT_FALSE(running.load());
  EXPECT_EQ(hint_rows(), std::vector<std::string>{"Downloads/return.pdf|Documents/Taxes|an invoice|0"});
  EXPECT_EQ(sink->names, std::vector<std::string>{"quorvel://updated"});
  EXPECT_EQ(tray_refreshes.load(), 1);
  EXPECT_EQ(testing::test_log_lines_with("ai: return.pdf"),
            std::vector<std::string>{"ai: return.pdf \u2192 Some((\"Documents/Taxes\", \"an invoice\", false))"});

  // Nothing new: no organise pass, no event, the flag cleared all the same.
  running = true;
  run_ai_hint_pass(fx.app, client, clock, running);
  EXPECT_FALSE(running.load());
  EXPECT_EQ(sink->names.size(), 1u);
  EXPECT_EQ(tray_refreshes.load(), 1);
  // The sink was set through a free function, not the fixture, so it has to be taken off by hand.
  set_event_sink(nullptr);
}

// A refused start leaves the flag as it was, since it still belongs to the pass that set it.
TEST_F(HintPass, StartsOnlyWhenNoPassIsRunning) {
  std::atomic<bool> running{true};
  EXPECT_FALSE(start_ai_hint_pass_if_idle(fx.app, client, clock, running));
  EXPECT_TRUE(running.load());
  running = false;
  // The new thread holds references to the fixture's members and to the local flag, so the test
  // has to wait for the pass to end before it returns.
  EXPECT_TRUE(start_ai_hint_pass_if_idle(fx.app, client, clock, running));
  // Nothing to ask: the pass ends and clears the flag.
  EXPECT_TRUE(testing::wait_until([&] { return !running.load(); })) << "the pass was still running after a minute";
}

}  // namespace
}  // namespace quorvel
