#include "search/intent/rule_keeping.h"

#include <algorithm>

#include "engine/place/place_rule.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {

Result<Rule> keep_rule(const Database& db, std::string_view text, const ParsedRule& rule,
                       const std::filesystem::path& home, int64_t now) {
  auto folder = place_for(utf8::lossy(rule.dest.native()), PlaceUse::file_to, {home});
  if (!folder) return folder.error();
  const std::string dest = utf8::lossy(folder->native());
  auto held = list_rules(db);
  if (!held) return held.error();
  const auto same = std::ranges::find_if(*held, [&](const Rule& kept) {
    return lower_case(kept.keyword) == lower_case(rule.keyword) && kept.kind == rule.kind &&
           lower_case(kept.dest) == lower_case(dest);
  });
  if (same != held->end()) return *same;
  return store_rule(db, trim_white_space(utf8::lossy(text)), rule.keyword, rule.kind, dest, now);
}

}  // namespace quorvel
