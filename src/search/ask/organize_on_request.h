// Organising a chosen set of files at a typed request: picks the paths the request names, plans
// them, carries out the sure moves as one "review" session and words the reply. Called by the
// typed-request handler with the database lock held for the whole call (settings copy taken first).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "app/name_reason.h"
#include "app/settings/settings.h"
#include "engine/learning/company_context.h"
#include "engine/learning/learning_queries.h"
#include "platform/clock.h"
#include "platform/result.h"
#include "platform/trash.h"
#include "search/intent/ask_reply.h"
#include "search/intent/organize_request.h"

namespace quorvel {

// Plans exactly these paths with automatic moves off.
using PlanPaths = std::function<Status(const Database&, const Settings&, const std::filesystem::path& home,
                                       const std::vector<std::filesystem::path>&)>;

struct OrganizeEnv {
  const Clock& clock;
  const Trash& trash;  // where undoing a request finds the items that went to the Trash
  PlanPaths plan;  // the organise pass; replaced in tests to set the proposals planned
};

// The environment of the running program: the organise pass on `clock`, undo through `trash`.
OrganizeEnv organize_env(const Clock& clock, const Trash& trash);

// " Couldn't move {n} file{s}: {first reason}", or empty when nothing failed.
std::string couldnt_move_sentence(const std::vector<NameReason>& failed);

// How many sure moves were carried out, and the files that could not be moved.
struct MovedFiles {
  uint64_t moved = 0;
  std::vector<NameReason> failed;
  uint64_t held = 0;  // sure moves the move gate kept for the user
  std::optional<std::string> held_reason;  // why the gate kept the first
};

// Files now what a rule just stored takes: plans the watched folders' entries (none already
// under the rule's folder), and carries out, as one "review" session, the sure moves that
// `rule` itself chose (a file the default layout would also put under its folder is left alone).
// Fails with the text of a database or planning error.
Result<MovedFiles> file_by_rule(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                const Rule& rule, const OrganizeEnv& env);

// Chooses, plans and carries out; fails with the text of a database or planning error.
Result<AskReply> organize_on_request(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                     const OrganizeRequest& request, const std::vector<CompanyContext>& companies,
                                     const OrganizeEnv& env);

}  // namespace quorvel
