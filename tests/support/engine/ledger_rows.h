// Sessions and actions for tests, made through the ledger's own functions at the times a test
// names, so a test's history is the rows the application itself writes. Header-only, for the
// tests of every module above the engine; the caller holds the database (tests have no lock).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/db/sqlite.h"
#include "engine/ledger/ledger.h"
#include "support/fake_clock.h"

namespace quorvel::testing {

// A session of `kind` started at `at`; answers its id.
inline std::string ledger_session(const Database& db, SessionKind kind, const std::string& label, int64_t at) {
  auto id = create_session(db, kind, label, FakeClock(at));
  EXPECT_TRUE(id.ok()) << id.error().message;
  return id.ok() ? *id : std::string();
}

// `action` recorded at `at`, and stamped undone at `undone_at` when given; answers its id.
inline int64_t ledger_action(const Database& db, const NewAction& action, int64_t at,
                             std::optional<int64_t> undone_at = std::nullopt) {
  auto id = record_action(db, action, FakeClock(at));
  EXPECT_TRUE(id.ok()) << id.error().message;
  if (!id.ok()) return 0;
  if (undone_at) {
    const Status stamped = mark_action_reverted(db, *id, FakeClock(*undone_at));
    EXPECT_TRUE(stamped.ok()) << stamped.error().message;
  }
  return *id;
}

}  // namespace quorvel::testing
