/*
 * Checks what a page's reader sees from EventStreams: the text of its chunks, the dropping of a
 * page that falls behind, and the end of a stream. Short heartbeats keep the idle waits brief.
 */
#include "platform/bridge/event_streams.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace quorvel {
namespace {

using namespace std::chrono_literals;

TEST(EventStreams, EveryStreamGetsEachEventSerialisedOnce) {
  EventStreams hub({.max_queued = 8, .heartbeat = 50ms});
  auto a = hub.open();
  auto b = hub.open();
  EXPECT_EQ(hub.next_chunk(*a), ": connected\n\n");
  ASSERT_TRUE(hub.emit("quorvel://navigate", "home"));
  const std::string expected = "data: {\"event\":\"quorvel://navigate\",\"payload\":\"home\"}\n\n";
  EXPECT_EQ(hub.next_chunk(*a), expected);
  // b has not read yet, so its greeting and the event come joined in one chunk.
  EXPECT_EQ(hub.next_chunk(*b), ": connected\n\n" + expected);
  EXPECT_EQ(hub.next_chunk(*a), ": heartbeat\n\n");
}

TEST(EventStreams, ASlowStreamIsDroppedWithoutDisturbingOthers) {
  EventStreams hub({.max_queued = 3, .heartbeat = 50ms});
  auto slow = hub.open();
  auto fast = hub.open();
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(hub.emit("quorvel://updated", nullptr));
    ASSERT_TRUE(hub.next_chunk(*fast).has_value());
  }
  // The greeting and the first two events fill slow's queue of 3, so the third event drops it;
  // fast is emptied every round and stays.
  EXPECT_EQ(hub.next_chunk(*slow), std::nullopt);
  EXPECT_EQ(hub.open_count(), 1u);
}

TEST(EventStreams, InvalidUtf8IsReplacedAndClosingEndsStreams) {
  EventStreams hub({.max_queued = 8, .heartbeat = 10s});
  auto stream = hub.open();
  (void)hub.next_chunk(*stream);
  ASSERT_TRUE(hub.emit("quorvel://issue", std::string("bad \xff byte")));
  EXPECT_NE(hub.next_chunk(*stream)->find("bad \xEF\xBF\xBD byte"), std::string::npos);
  hub.close_all();
  // Closure ends the wait at once, well before the 10 s heartbeat.
  EXPECT_EQ(hub.next_chunk(*stream), std::nullopt);
}

}  // namespace
}  // namespace quorvel
