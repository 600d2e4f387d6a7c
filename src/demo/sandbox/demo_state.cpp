/*
 * Gathers what the demo page displays and turns it into JSON. read_demo_state takes the count of
 * standing moves and the pending proposals from the database, and the files from a walk of the
 * disk. Trouble on the disk only shortens the list, whereas a database error ends the read and is
 * returned.
 */
#include "demo/sandbox/demo_state.h"

#include <algorithm>
#include <ranges>

#include <nlohmann/json.hpp>

#include "engine/ledger/history.h"
#include "util/utf8.h"

namespace fs = std::filesystem;

namespace quorvel {
namespace {

// The check for "/" keeps a sibling from matching: with root "/d/demo", "/d/demo/a.txt" gives
// "a.txt", while "/d/demo2/a.txt" shares the prefix but goes on with "2" and is returned whole.
std::string relative_text(const fs::path& root, const fs::path& path) {
  const std::string& full = path.native();
  const std::string& prefix = root.native();
  std::string rel = full;
  if (full.starts_with(prefix) && full.size() > prefix.size() && full[prefix.size()] == '/') {
    rel = full.substr(prefix.size() + 1);
  }
  std::ranges::replace(rel, '\\', '/');
  return rel;
}

void collect(const fs::path& root, const fs::path& folder, std::vector<DemoFile>& files) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return;
  for (const fs::directory_entry& entry : entries) {
    if (entry.path().filename().native().starts_with('.')) continue;
    // symlink_status does not follow links, so a link is neither a folder nor a regular file here
    // and cannot lead the walk out of the root or round in a loop.
    const fs::file_status status = entry.symlink_status(error);
    if (error) continue;
    if (fs::is_directory(status)) {
      collect(root, entry.path(), files);
    } else if (fs::is_regular_file(status)) {
      const auto size = entry.file_size(error);
      // A file whose size cannot be read is still listed, with size 0.
      files.push_back({relative_text(root, entry.path()), error ? 0 : uint64_t(size)});
    }
  }
}

}  // namespace

const std::vector<ProposalKind>& demo_proposal_kinds() {
  static const std::vector<ProposalKind> kinds = {ProposalKind::organize, ProposalKind::duplicate,
                                                  ProposalKind::cleanup};
  return kinds;
}

std::vector<DemoFile> collect_demo_files(const fs::path& root) {
  std::vector<DemoFile> files;
  collect(root, root, files);
  return files;
}

Result<DemoState> read_demo_state(const fs::path& root, const Database& db) {
  DemoState state;
  auto counts = count_organized_actions(db, 0);
  if (!counts) return counts.error();
  state.moved = counts->since;
  state.root = utf8::lossy(root.native());
  state.files = collect_demo_files(root);
  std::ranges::stable_sort(state.files, {}, &DemoFile::rel);
  auto proposals = list_pending_proposals(db, demo_proposal_kinds());
  if (!proposals) return proposals.error();
  state.proposals = std::move(*proposals);
  return state;
}

nlohmann::ordered_json demo_state_to_json(const DemoState& state) {
  auto files = nlohmann::ordered_json::array();
  for (const DemoFile& file : state.files) files.push_back({{"rel", file.rel}, {"size", file.size}});
  auto proposals = nlohmann::ordered_json::array();
  for (const Proposal& proposal : state.proposals) proposals.push_back(proposal_to_json(proposal));
  return {{"root", state.root}, {"files", std::move(files)}, {"proposals", std::move(proposals)}, {"moved", state.moved}};
}

}  // namespace quorvel
