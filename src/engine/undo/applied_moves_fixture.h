// Test fixture for undo: a temporary home and database holding files moved and recorded the way
// applying leaves them (the file at its destination, the folders the move created, a proposal
// marked done, the session and the action). Used only by the undo tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/db/query.h"
#include "engine/fsops/safe_move.h"
#include "engine/ledger/ledger.h"
#include "engine/place/place_rule.h"
#include "engine/store/proposal_store.h"
#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel::testing {

class AppliedMoves {
 public:
  const Database& db() const { return database_.db(); }
  const TestDatabase& database() const { return database_; }
  std::filesystem::path path(std::string_view relative) const { return database_.home().path(relative); }
  std::filesystem::path write(std::string_view relative, std::string_view content = "bytes") const {
    return database_.home().write(relative, content);
  }
  PlaceRoots places() const { return PlaceRoots{database_.home().home()}; }

  std::string session(SessionKind kind = SessionKind::review) {
    auto id = create_session(db(), kind, "Approved", clock);
    EXPECT_TRUE(id.ok());
    return id.ok() ? *id : std::string();
  }

  // Writes home/src, moves it into home/folder as applying does, and records a proposal (pref key
  // "invoice|acme", destination home/folder) and the action; answers the action's id.
  int64_t move(const std::string& session_id, std::string_view src, std::string_view folder) {
    const std::filesystem::path from = write(src);
    auto moved = move_file_into_folder(from, path(folder), from.filename().string());
    EXPECT_TRUE(moved.ok()) << moved.error().message;
    Proposal proposal;
    proposal.id = "p" + std::to_string(++proposals_);
    proposal.src = from.string();
    proposal.name = from.filename().string();
    proposal.dest_dir = path(folder).string();
    proposal.category = "Invoice";
    proposal.status = ProposalStatus::done;
    proposal.pref_key = "invoice|acme";
    EXPECT_TRUE(insert_proposal(db(), proposal).ok());
    return record(NewAction{session_id, proposal.id, ActionKind::move, from.string(), moved->final_path.string(),
                            "Invoice", 5, moved->created_dirs, std::nullopt});
  }

  int64_t record(const NewAction& action) {
    auto id = record_action(db(), action, clock);
    EXPECT_TRUE(id.ok());
    return id.ok() ? *id : 0;
  }

  int64_t count(std::string_view sql) const {
    auto n = query_optional_integer(db(), sql);
    EXPECT_TRUE(n.ok()) << n.error().message;
    return n.ok() ? n->value_or(-1) : -1;
  }

  std::vector<std::string> texts(std::string_view sql) const {
    auto rows = query_rows<std::string>(db(), sql, [](const Statement& row) -> Result<std::string> {
      return row.text(0);
    });
    EXPECT_TRUE(rows.ok()) << rows.error().message;
    return rows.ok() ? *rows : std::vector<std::string>();
  }

  FakeClock clock{1'700'000'000};

 private:
  TestDatabase database_;
  int proposals_ = 0;
};

}  // namespace quorvel::testing
