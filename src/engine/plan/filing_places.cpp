/*
 * Collects the archive folder first and then the rules' destinations in rule order. Places for
 * which usable_destination gives no path are left out, and a folder named twice appears twice.
 */
#include "engine/plan/filing_places.h"

#include "engine/archive_folder.h"
#include "engine/plan/plan_paths.h"

namespace quorvel {

std::vector<std::filesystem::path> filing_places(const Settings& settings, const std::vector<Rule>& rules,
                                                 const std::filesystem::path& home) {
  std::vector<std::filesystem::path> places;
  if (auto archive = usable_destination(archive_folder(settings, home).native(), home)) places.push_back(*archive);
  for (const Rule& rule : rules) {
    if (auto destination = usable_destination(rule.dest, home)) places.push_back(*destination);
  }
  return places;
}

}  // namespace quorvel
