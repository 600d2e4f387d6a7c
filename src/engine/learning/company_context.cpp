/*
 * Builds one list of match entries from the company rows in the database and the work folders
 * passed in. Rows go in first, so a folder whose key is already taken adds nothing; then the list
 * is sorted and aliases are attached by trimmed name. A failed query returns its error in place of
 * a list.
 */
#include "engine/learning/company_context.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/learning/learning_queries.h"
#include "util/paths/file_name_text.h"
#include "util/text/ascii_text.h"
#include "util/text/compact_name_key.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

CompanyContext make_company(const std::string& name, const std::string& path, bool listed) {
  // The parent's name is compared without regard to ASCII case, so "/x/PEOPLE/Ann Lee" marks a
  // person.
  const std::string parent = file_name_text(std::filesystem::path(path).parent_path());
  return CompanyContext{std::string(trim_white_space(name)), compact_name_key(name), path, {}, listed,
                        equals_ascii_ci(parent, "people")};
}

bool is_rule_folder(const std::vector<Rule>& rules, const std::filesystem::path& folder) {
  // Both sides are normalised as text, without touching the disk, so "/a/./b" matches "/a/b" even
  // if neither exists.
  const std::filesystem::path wanted = folder.lexically_normal();
  return std::ranges::any_of(rules, [&](const Rule& rule) {
    return std::filesystem::path(rule.dest).lexically_normal() == wanted;
  });
}

}  // namespace

Result<std::vector<CompanyContext>> load_company_context(const Database& db,
                                                         const std::vector<WorkFolder>& work_folders) {
  auto rows = list_company_folders(db);
  if (!rows) return rows.error();
  auto rules = list_rules(db);
  if (!rules) return rules.error();
  std::vector<CompanyContext> companies;
  for (const auto& [name, path] : *rows) companies.push_back(make_company(name, path, true));
  for (const auto& folder : work_folders) {
    // A folder a rule sends files to is the user's folder for those files, not a party's.
    if (is_rule_folder(*rules, folder.path)) continue;
    const std::string key = compact_name_key(folder.name);
    // Folders added earlier in this loop count too, so of two folders with the same key the first
    // stays.
    const bool known = std::any_of(companies.begin(), companies.end(), [&](const auto& c) { return c.key == key; });
    if (!known) companies.push_back(make_company(folder.name, folder.path.string(), false));
  }
  // Longer keys come first so that "zentrovalabs" is met before its own prefix "zentrova"; equal
  // lengths keep rows ahead of folders.
  std::stable_sort(companies.begin(), companies.end(),
                   [](const CompanyContext& a, const CompanyContext& b) { return a.key.size() > b.key.size(); });

  auto stored_aliases = load_company_aliases(db);
  if (!stored_aliases) return stored_aliases.error();
  // Names are compared as the entries hold them: trimmed.
  std::map<std::string, std::vector<std::string>> aliases;
  for (auto& [name, texts] : *stored_aliases) aliases[std::string(trim_white_space(name))] = std::move(texts);
  for (auto& company : companies) {
    auto it = aliases.find(company.name);
    if (it == aliases.end()) continue;
    for (const auto& alias : it->second) {
      std::string key = compact_name_key(alias);
      // One-byte keys and repeats of the company's own key are dropped: for "North-Star", the
      // aliases "x" and "North Star" add nothing.
      if (key.size() >= 2 && key != company.key) company.aliases.push_back(std::move(key));
    }
  }
  return companies;
}

}  // namespace quorvel
