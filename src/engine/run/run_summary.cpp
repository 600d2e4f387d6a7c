/*
 * Turns the results of an organise run into JSON and into short texts for display.
 * run_summary_to_json builds the object, and write_run_summary_json prints that same object on one
 * line, so both share one set of keys. The other two functions stand alone: one counts and ranks
 * category words, the other shortens a path to its last folders.
 */
#include "engine/run/run_summary.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/known_folders/known_folder_index.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

using json = nlohmann::ordered_json;

json name_reasons_json(const std::vector<NameReason>& list) {
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  json out = json::array();
  for (const auto& item : list) out.push_back({{"name", item.name}, {"reason", item.reason}});
  return out;
}

}  // namespace

json run_summary_to_json(const RunSummary& s) {
  json by_category = json::array();
  for (const auto& c : s.byCategory) by_category.push_back({{"category", c.category}, {"count", c.count}});
  json already = json::array();
  for (const auto& a : s.alreadyHave) already.push_back({{"name", a.name}, {"path", a.path}, {"original", a.original}});
  return {{"scanned", s.scanned},
          {"proposals", s.proposals},
          {"autoApplied", s.autoApplied},
          {"review", s.review},
          {"untouched", s.untouched},
          {"duplicates", s.duplicates},
          {"cleanup", s.cleanup},
          {"reclaimableBytes", s.reclaimableBytes},
          {"sessionId", s.sessionId ? json(*s.sessionId) : json(nullptr)},
          {"byCategory", by_category},
          {"skipped", name_reasons_json(s.skipped)},
          {"alreadyHave", already},
          {"moveFailures", name_reasons_json(s.moveFailures)}};
}

std::string write_run_summary_json(const RunSummary& summary) {
  // The replace handler swaps invalid UTF-8, which a file name may contain, for the replacement
  // character; the default handler would throw.
  return run_summary_to_json(summary).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::vector<CategoryCount> order_by_category(const std::vector<std::string>& categories) {
  // The map yields the words in byte order and the stable sort keeps that order among equal
  // counts: Receipt, Invoice, Receipt, Image gives Receipt 2, Image 1, Invoice 1.
  std::map<std::string, uint64_t> counts;
  for (const auto& category : categories) counts[category] += 1;
  std::vector<CategoryCount> ordered;
  for (const auto& [category, count] : counts) ordered.push_back({category, count});
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const CategoryCount& a, const CategoryCount& b) { return a.count > b.count; });
  return ordered;
}

std::string folder_display(const std::filesystem::path& path, size_t parts, const std::filesystem::path& home) {
  std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : path;
  // With home /home/u and two parts, /home/u/Documents/Receipts/2027/a.pdf becomes
  // Documents/Receipts/2027 and then "Receipts › 2027". A folder equal to home becomes ".", which
  // the loop skips, leaving an empty text.
  if (path_is_within(folder, home)) folder = folder.lexically_relative(home);
  std::vector<std::string> names;
  for (const auto& part : folder) {
    const std::string text = part.string();
    if (text.empty() || (text == "." && folder == ".")) continue;
    names.push_back(utf8::lossy(text));
  }
  // The comparison comes first because the subtraction is unsigned and would wrap around when
  // there are fewer names than parts.
  const size_t first = names.size() > parts ? names.size() - parts : 0;
  std::string out;
  for (size_t i = first; i < names.size(); ++i) {
    if (!out.empty()) out += " › ";
    out += names[i];
  }
  return out;
}

}  // namespace quorvel
