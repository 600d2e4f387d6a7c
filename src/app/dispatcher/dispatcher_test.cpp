// The dispatcher and the command frame behind the real bridge, called over HTTP as the page does.
#include "app/dispatcher/dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>

#include "app/app_state.h"
#include "app/db/markers.h"
#include "app/dispatcher/command_table.h"
#include "app/events/events.h"
#include "app/log/crash_record.h"
#include "platform/bridge/secret_text.h"
#include "support/bridge_client.h"
#include "support/command_bridge.h"
#include "support/patience.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using testing::EventReader;

// "task <number><rest>", as the frame words a failed task.
bool is_task_text(const std::string& text, std::string_view rest) {
  // What lies between "task " and the rest must be digits. For "task 12 panicked" the count is 16
  // - 5 - 9 = 2, which leaves "12". If the two ends overlap, as in "task panicked", the
  // subtraction wraps around, substr takes "panicked" and the digit check refuses it.
  if (!text.starts_with("task ") || !text.ends_with(rest)) return false;
  const std::string_view number = std::string_view(text).substr(5, text.size() - 5 - rest.size());
  return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}

class DispatcherTest : public ::testing::Test {
 protected:
  // The state opens the database that the fixture placed in its temporary home, and the main
  // thread starts serving the executor at once, before a test sets its bodies.
  DispatcherTest()
      : state(std::move(open_database(fixture.db_path())).value(), default_settings(fixture.home().home())),
        main_thread([this] { main_executor.run(); }) {}

  // The bridge stops first, so no new call arrives while the rest goes down. The executor has to
  // stop before the join, which waits for its run() to return. One test has already stopped the
  // executor itself by the time this runs.
  ~DispatcherTest() override {
    commands.stop();
    main_executor.stop();
    main_thread.join();
    pool.shutdown();
  }

  // Starts the bridge once every body of the test is set.
  testing::BridgeClient start() { return commands.start(); }

  testing::TestDatabase fixture;
  AppState state;
  // Declared before main_thread, whose function uses it as soon as the thread starts; members are
  // built in the order of declaration.
  SerialExecutor main_executor;
  std::thread main_thread;
  BlockingPool pool;
  testing::CommandBridge commands{main_executor, pool};
  Dispatcher& dispatcher = commands.dispatcher();
  const std::string& key = commands.key();
};

// Names match exactly: a missing letter, other case or a trailing space gives 404. A name that is
// in the table but has no body here gets 500 with its own sentence, so the page can tell the two
// apart.
TEST_F(DispatcherTest, UnknownNamesAreNotFoundAndUnbuiltCommandsSaySo) {
  auto client = start();
  for (const char* name : {"get_statu", "GET_STATUS", "get_status ", "plugin:event|listen"}) {
    auto reply = client.invoke(name);
    EXPECT_EQ(reply.status, 404) << name;
    EXPECT_EQ(reply.body, std::string("Command ") + name + " not found");
  }
  auto reply = client.invoke("get_status");
  EXPECT_EQ(reply.status, 500);
  EXPECT_EQ(reply.body, "The command get_status is not available yet.");
}

TEST_F(DispatcherTest, ArgumentsAreReadWithTheFrameTexts) {
  // The last parameter is optional, so a null newName and a missing one both reach the body as no
  // value. The key "other", which the body does not list, is ignored.
  dispatcher.set_body("correct", command_body({"id", "destDir", "newName"},
                                              [](std::string id, std::string dest, std::optional<std::string> name) {
                                                return CommandResult(ordered_json{id, dest, name.value_or("not given")});
                                              }));
  dispatcher.set_body("preview_files",
                      command_body({"paths"}, [](std::vector<std::string> paths) { return CommandResult(paths.size()); }));
  auto client = start();
  EXPECT_EQ(client.invoke("correct", R"({"id":"p1","destDir":"/d","newName":null,"other":1})").body,
            R"(["p1","/d","not given"])");
  EXPECT_EQ(client.invoke("correct", R"({"id":"p1","destDir":"/d"})").body, R"(["p1","/d","not given"])");
  // Argument errors are the caller's fault: 400, with the frame's text.
  const auto wrong_type = client.invoke("correct", R"({"id":"p1","destDir":null})");
  // A null for a required string counts as a wrong type, while an absent key has a text of its
  // own. Both name the argument and the command.
  EXPECT_EQ(wrong_type.status, 400);
  EXPECT_EQ(wrong_type.body, "invalid args `destDir` for command `correct`: invalid type: null, expected a string");
  const auto missing = client.invoke("preview_files", "{}");
  EXPECT_EQ(missing.status, 400);
  EXPECT_EQ(missing.body,
            "invalid args `paths` for command `preview_files`: command preview_files missing required key paths");
  EXPECT_EQ(client.invoke("preview_files", R"({"paths":["a","b"]})").body, "2");
}

TEST_F(DispatcherTest, BodyErrorsJoinTheirCauses) {
  // The message and its causes are joined with ": " in the order given, so one message and two
  // causes make a sentence of three parts.
  dispatcher.set_body("undo_all", command_body([] {
                        return CommandResult(CommandError{"Couldn't undo", {"The file is no longer there", "os error 2"}});
                      }));
  auto client = start();
  auto reply = client.invoke("undo_all");
  EXPECT_EQ(reply.status, 500);
  EXPECT_EQ(reply.body, "Couldn't undo: The file is no longer there: os error 2");
}

TEST_F(DispatcherTest, AFaultingBodyAnswersTheFailedTaskTextAndTheAppGoesOn) {
  // The body takes the database lock before it throws, so the later call with "fine" completes
  // only if unwinding released it. A thrown 42 is no std::exception and has no message to report.
  dispatcher.set_body("scan_folder", command_body({"path"}, [this](std::string path) -> CommandResult {
                        DbGuard db = state.lock_db();
                        if (path == "message") throw std::runtime_error("index \"7\" out of range");
                        if (path == "silent") throw 42;
                        (void)save_setting_value(*db, "seen", path);
                        return nullptr;
                      }));
  dispatcher.set_body("get_settings", command_body([] () -> CommandResult { throw std::logic_error(""); }));
  route_issue_events_to_interface();
  auto client = start();
  // The reader connects before the first failure, because a page that is not connected misses the
  // event.
  EventReader events(client.port(), key);

  auto with_message = client.invoke("scan_folder", R"({"path":"message"})");
  EXPECT_EQ(with_message.status, 500);
  EXPECT_TRUE(is_task_text(with_message.body, R"( panicked with message "index \"7\" out of range")"))
      << with_message.body;
  EXPECT_TRUE(is_task_text(client.invoke("scan_folder", R"({"path":"silent"})").body, " panicked"));
  // An exception with an empty message is worded like one without a message.
  EXPECT_TRUE(is_task_text(client.invoke("get_settings").body, " panicked"));
  // The failure went through the crash record, which tells the page.
  EXPECT_TRUE(events.wait_for("quorvel://issue"));

  auto later = client.invoke("scan_folder", R"({"path":"fine"})");
  EXPECT_EQ(later.status, 200);
  EXPECT_EQ(later.body, "null");
  // Reading the setting back shows that the body really ran to its end and that the lock is free
  // again.
  DbGuard db = state.lock_db();
  EXPECT_EQ(settings_value(*db, "seen").value(), std::optional<std::string>("fine"));
}

TEST_F(DispatcherTest, TwoCommandsAtOnceBothComplete) {
  // Neither body gets past the latch until both have arrived. If the pool ran them one after the
  // other, the first would wait forever, so the test completes only when they overlap.
  std::latch both_arrived(2);
  std::atomic<int> holders{0};
  std::atomic<int> most_holders{0};
  dispatcher.set_body("set_paused", command_body({"paused"}, [&](bool paused) -> CommandResult {
                        both_arrived.count_down();
                        both_arrived.wait();  // both bodies run at the same time…
                        DbGuard db = state.lock_db();  // …and meet at the database lock
                        // The load and the store of the maximum are separate steps, which is fine
                        // while the database lock admits one body at a time. The sleep gives a
                        // second holder time to show: two at once would make the maximum 2.
                        most_holders = std::max(most_holders.load(), ++holders);
                        std::this_thread::sleep_for(50ms);
                        --holders;
                        return ordered_json(paused);
                      }));
  auto client = start();
  auto first = std::async(std::launch::async, [&] { return client.invoke("set_paused", R"({"paused":true})"); });
  auto second = std::async(std::launch::async, [&] { return client.invoke("set_paused", R"({"paused":false})"); });
  EXPECT_EQ(first.get().body, "true");
  EXPECT_EQ(second.get().body, "false");
  EXPECT_EQ(most_holders.load(), 1);
}

// Each body answers whether it ran on the main thread, so four replies of "true" prove the thread,
// and a maximum of 1 proves that no two overlapped.
TEST_F(DispatcherTest, SynchronousCommandsRunOnTheMainThreadOneAtATime) {
  std::atomic<int> running{0};
  std::atomic<int> most_running{0};
  const auto main_id = main_thread.get_id();
  dispatcher.set_body("capabilities", command_body([&]() -> CommandResult {
                        most_running = std::max(most_running.load(), ++running);
                        std::this_thread::sleep_for(20ms);
                        --running;
                        return ordered_json(std::this_thread::get_id() == main_id);
                      }));
  auto client = start();
  std::vector<std::future<testing::HttpReply>> replies;
  // Each request is sent from a thread of its own, so the calls can be waiting together while one
  // body sleeps.
  for (int i = 0; i < 4; ++i) replies.push_back(std::async(std::launch::async, [&] { return client.invoke("capabilities"); }));
  for (auto& reply : replies) EXPECT_EQ(reply.get().body, "true");
  EXPECT_EQ(most_running.load(), 1);
}

TEST_F(DispatcherTest, RefusedRequestsDispatchNothing) {
  std::atomic<int> ran{0};
  dispatcher.set_body("get_status", command_body([&] { return CommandResult(++ran); }));
  auto client = start();
  const std::string port = std::to_string(client.port());
  // In turn: no key at all, a freshly generated key that is not the bridge's, the right key with a
  // foreign Host, and the right key with a foreign Origin. The last two show that the key alone is
  // not enough.
  const httplib::Headers refused[] = {
      {},
      {{"X-Quorvel-Invoke-Key", generate_invoke_key()}},
      {{"X-Quorvel-Invoke-Key", key}, {"Host", "quorvel.example:" + port}},
      {{"X-Quorvel-Invoke-Key", key}, {"Origin", "http://127.0.0.1:1"}},
  };
  for (const auto& headers : refused) {
    const int status = client.send("POST", "/invoke/get_status", headers, "{}", "application/json").status;
    EXPECT_TRUE(status == 401 || status == 403) << status;
  }
  EXPECT_EQ(ran.load(), 0);
  // The counter is raised before it is returned, so "1" means this accepted call was the first to
  // reach the body.
  EXPECT_EQ(client.invoke("get_status").body, "1");
}

TEST_F(DispatcherTest, EventsFromAnyThreadReachTheStream) {
  auto client = start();
  EventReader events(client.port(), key);
  // The event is sent from a plain thread that belongs to neither the executor nor the pool.
  std::thread worker([] { EXPECT_TRUE(emit_event("quorvel://storage-progress", {{"files", 3}}).ok()); });
  worker.join();
  EXPECT_TRUE(events.wait_for(R"(data: {"event":"quorvel://storage-progress","payload":{"files":3}})"));
  // The space makes the name invalid, so it fails before a sink is asked.
  EXPECT_FALSE(emit_event("quorvel://bad name", nullptr).ok());
}

// Notes whether the database lock was free whenever "quorvel://updated" was emitted.
class LockCheckingSink final : public EventSink {
 public:
  explicit LockCheckingSink(AppState& state) : state_(state) {}
  bool emit(std::string_view name, const ordered_json&) override {
    if (name != "quorvel://updated") return true;
    // The lock is tried from another thread, because the thread that emits may be the one that
    // holds it and could not tell from its own attempt.
    auto taken = std::async(std::launch::async, [this] { DbGuard db = state_.lock_db(); });
    lock_was_free = taken.wait_for(testing::kPatience) == std::future_status::ready;
    // A future from std::async waits in its destructor for its thread. Kept in the member, it lets
    // emit return even when the lock is still held, so the body can go on and release it.
    pending_ = std::move(taken);
    ++updates;
    return true;
  }
  std::atomic<int> updates{0};
  std::atomic<bool> lock_was_free{false};

 private:
  AppState& state_;
  std::future<void> pending_;
};

TEST_F(DispatcherTest, UpdatedIsSentAfterASuccessfulBodyReleasedItsLocks) {
  // With "on" false the body returns an error and no update may follow. With "on" true it returns
  // the number of keys, here 1, and exactly one update is expected, sent when the guard is already
  // gone.
  dispatcher.set_body("set_habits", command_body({"keys", "on"}, [this](std::vector<std::string> keys, bool on) -> CommandResult {
                                      DbGuard db = state.lock_db();
                                      if (!on) return CommandError{"Couldn't change habits", {}};
                                      return ordered_json(keys.size());
                                    }).emitting_updated());
  auto client = start();
  auto sink = std::make_shared<LockCheckingSink>(state);
  set_event_sink(sink);
  EXPECT_EQ(client.invoke("set_habits", R"({"keys":["a|b"],"on":false})").body, "Couldn't change habits");
  EXPECT_EQ(sink->updates.load(), 0);
  EXPECT_EQ(client.invoke("set_habits", R"({"keys":["a|b"],"on":true})").body, "1");
  EXPECT_EQ(sink->updates.load(), 1);
  EXPECT_TRUE(sink->lock_was_free.load());
}

TEST_F(DispatcherTest, CallsDroppedBeforeTheyRunAnswerCancelledOrTheirFallback) {
  dispatcher.set_body("get_autostart", command_body([] { return CommandResult(true); }));
  // This body does run and throws. Its fallback replaces the text of the failed task, so the page
  // gets ordinary JSON.
  dispatcher.set_body("ai_status", command_body([]() -> CommandResult { throw std::runtime_error("no"); })
                                       .with_fallback(ordered_json{{"available", false}}));
  auto client = start();
  EXPECT_EQ(client.invoke("ai_status").body, R"({"available":false})");
  // With the executor stopped, the next job for the main thread cannot run. Dropping it releases
  // the task, which answers that it was cancelled instead of leaving the request open.
  main_executor.stop();
  auto reply = client.invoke("get_autostart");
  EXPECT_EQ(reply.status, 500);
  EXPECT_TRUE(is_task_text(reply.body, " was cancelled")) << reply.body;
}

TEST(CommandTable, HasTheHundredAndOneCommandsOnceEach) {
  // The set swallows repeated names, so it reaches the table's size only if every name occurs
  // once. With 22 commands on the main thread, the other 79 go to the pool.
  std::set<std::string_view> names;
  int synchronous = 0;
  for (const CommandSpec& spec : command_table()) {
    names.insert(spec.name);
    if (spec.run == CommandRun::MainThread) ++synchronous;
  }
  EXPECT_EQ(command_table().size(), 101u);
  EXPECT_EQ(names.size(), 101u);
  EXPECT_EQ(synchronous, 22);
  // An assertion that ends the test, because the next line reads through the pointer.
  ASSERT_NE(find_command("make_tax_pack"), nullptr);
  EXPECT_EQ(find_command("make_tax_pack")->arg_keys().size(), 4u);
}

// Nothing runs the executor here, since set_body only compares keys and fills the map. The refused
// body with the key "file" stores nothing, so the correct one is accepted after it, and only the
// one after that counts as a second body.
TEST(Dispatcher, BodiesMustMatchTheTable) {
  SerialExecutor main_executor;
  BlockingPool pool;
  Dispatcher dispatcher(main_executor, pool);
  EXPECT_THROW(dispatcher.set_body("no_such_command", command_body([] { return CommandResult(nullptr); })), Fault);
  EXPECT_THROW(dispatcher.set_body("reveal", command_body({"file"}, [](std::string) { return CommandResult(nullptr); })),
               Fault);
  dispatcher.set_body("reveal", command_body({"path"}, [](std::string) { return CommandResult(nullptr); }));
  EXPECT_THROW(dispatcher.set_body("reveal", command_body({"path"}, [](std::string) { return CommandResult(nullptr); })),
               Fault);
}

}  // namespace
}  // namespace quorvel
