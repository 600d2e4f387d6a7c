#include "lifeadmin/week_summary.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/ledger/action_kinds.h"
#include "engine/ledger/history.h"
#include "lifeadmin/deadline_listing.h"
#include "lifeadmin/iso_date.h"
#include "util/paths/file_name_text.h"

namespace quorvel {
namespace {

constexpr int64_t kWeekSeconds = 604'800;
constexpr size_t kTopFolders = 3;
constexpr int64_t kSoonDaysBelow = 31;
// The image a conversion started from, kept in the archive by the image tools: not set aside by
// the user's choice, so not counted.
constexpr const char* kImageOriginal = "Image (original)";

// The name of the folder a file was moved into; empty when its destination has none.
std::string destination_folder_name(const std::string& dst) {
  return file_name_text(std::filesystem::path(dst).parent_path());
}

std::vector<LabelCount> top_folders(const std::map<std::string, uint64_t>& moves) {
  std::vector<LabelCount> top(moves.begin(), moves.end());  // by name, in byte order
  std::stable_sort(top.begin(), top.end(), [](const LabelCount& a, const LabelCount& b) { return a.second > b.second; });
  if (top.size() > kTopFolders) top.resize(kTopFolders);
  return top;
}

Status count_week_actions(const Database& db, int64_t since, WeekSummary& summary) {
  auto actions = standing_actions_since(db, since);
  if (!actions) return actions.error();
  std::map<std::string, uint64_t> moves;
  for (const CountedAction& a : *actions) {
    // A kind this version does not know counts as organised, as the summary always counted one.
    switch (a.kind ? shown_as(*a.kind) : ShownAs::organized) {
      case ShownAs::in_trash: break;
      case ShownAs::set_aside:
        if (a.category == kImageOriginal) break;
        ++summary.set_aside;
        summary.set_aside_bytes += std::max<int64_t>(a.size, 0);
        break;
      case ShownAs::image: ++summary.images; break;
      case ShownAs::organized:
        ++summary.organized;
        if (std::string folder = destination_folder_name(a.dst); !folder.empty()) ++moves[folder];
        break;
    }
  }
  summary.top = top_folders(moves);
  return {};
}

}  // namespace

nlohmann::ordered_json week_summary_to_json(const WeekSummary& s) {
  nlohmann::ordered_json json;
  json["organized"] = s.organized;
  json["setAside"] = s.set_aside;
  json["setAsideBytes"] = s.set_aside_bytes;
  json["images"] = s.images;
  json["top"] = s.top;
  json["datesSoon"] = s.dates_soon;
  return json;
}

Result<WeekSummary> build_week_summary(const Database& db, const Clock& clock) {
  WeekSummary summary;
  if (auto counted = count_week_actions(db, clock.now_unix() - kWeekSeconds, summary); !counted) {
    return counted.error();
  }
  auto dated = list_deadlines_near_today(db, local_today(clock), 0, clock);
  if (!dated) return dated.error();
  summary.dates_soon = static_cast<uint64_t>(std::count_if(
      dated->begin(), dated->end(), [](const DatedDocument& d) { return d.daysLeft < kSoonDaysBelow; }));
  return summary;
}

Result<WeekSummary> week_summary(AppState& state, const Clock& clock) {
  DbGuard db = state.lock_db();
  return build_week_summary(*db, clock);
}

}  // namespace quorvel
