// A home full of things another program, a login or the user's own set-up relies on, each written
// as its program writes it, in ~/Downloads: keys named by the SSH configuration in the forms ssh
// reads, documents with an editor's lock file beside them, app libraries and synced folders,
// checkouts, scripts the start-up files and services run, unfinished downloads and secrets. Every
// session that moves without the user approving item by item must leave each where it is.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "engine/plan/asking_reason.h"

namespace quorvel::testing {

struct ReliedOnItem {
  std::string name;
  std::filesystem::path path;
  std::optional<AskingReason> asking;  // the reason its proposal waits with
  std::string skipped;                 // else the sentence it is left alone with
};

// Writes every item and what names it into the home folder (a test's own, or the one a program the
// test starts runs with); answers them. Files are dated a month back, so nothing counts as changed
// a moment ago.
std::vector<ReliedOnItem> write_relied_on_items(const std::filesystem::path& home);

// Every item is where it was; one that asks has a pending proposal holding its reason and sentence,
// one left alone has none.
void expect_each_waits(const Database& db, const std::vector<ReliedOnItem>& items);

}  // namespace quorvel::testing
