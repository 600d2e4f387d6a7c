/*
 * Runs an ordinary organise pass limited to the given paths and drops its result.
 */
#include "engine/run/replan_after_undo_pass.h"

#include "engine/run/organize_run.h"

namespace quorvel {

void replan_with_organize_pass(const Database& db, const Settings& settings, const std::filesystem::path& home,
                               const std::vector<std::string>& paths, const Clock& clock) {
  OrganizeRunOptions options{clock};
  options.paths = std::vector<std::filesystem::path>(paths.begin(), paths.end());
  // With applying off the pass can only propose, so the files stay put.
  options.may_apply = false;
  (void)run_organize_pass(db, settings, home, options);
}

}  // namespace quorvel
