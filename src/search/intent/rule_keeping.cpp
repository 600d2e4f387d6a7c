/*
 * Turns a parsed rule into a stored one, or into a refusal that stores nothing. keep_rule settles
 * the destination through place_for, turns away watched folders, then looks for an equal rule
 * among those already held, and writes only when there is none. The look-up and the write are
 * separate steps, so the caller's lock has to span the whole call.
 */
#include "search/intent/rule_keeping.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/settings/settings.h"
#include "engine/place/place_rule.h"
#include "util/home_path.h"
#include "util/paths/real_path.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Both sides of the watched-folder comparison pass through here, so they compare in one form. When
// real_path_of gives nothing, only the path's text is tidied: "/a/b/../c" becomes "/a/c".
fs::path real_place(const fs::path& path) {
  fs::path real = real_path_of(path);
  return real.empty() ? path.lexically_normal() : real;
}

// A watched folder is where files arrive and wait to be filed: a rule sending them there would
// leave them where they are ("keep the invoices in Downloads"), so it is no rule.
Status not_watched(const Settings& settings, const fs::path& folder, const fs::path& home) {
  const fs::path real = real_place(folder);
  for (const std::string& watched : settings.watched) {
    if (real_place(expand_home_path(watched, home)) != real) continue;
    return refusal(fmt::format(
        "Nothing changed: \u201c{}\u201d is a folder I watch, where files wait to be filed, so no rule sends files "
        "there. To keep files where they are, add them to Never touch in Rules & limits.",
        utf8::lossy(folder.native())));
  }
  return {};
}

}  // namespace

Result<Rule> keep_rule(const Database& db, const Settings& settings, std::string_view text, const ParsedRule& rule,
                       const std::filesystem::path& home, int64_t now) {
  auto folder = place_for(utf8::lossy(rule.dest.native()), PlaceUse::file_to, {home});
  if (!folder) return folder.error();
  if (Status kept_out = not_watched(settings, *folder, home); !kept_out.ok()) return kept_out.error();
  // The folder as place_for gave it, not as parsed, is both compared with the held rules and
  // stored; using rule.dest in one of the two could let duplicates through.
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
