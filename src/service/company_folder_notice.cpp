/*
 * Puts a recognised institution's kind and the outcome of gathering into the words the user reads.
 * Two switches map the kind to text, one for the log and one for the notice, and the notice
 * builder takes its noun from the second. Whether the folder was made or was there already decides
 * the title, while the number of files moved decides the end of the body.
 */
#include "service/company_folder_notice.h"

#include <fmt/format.h>

namespace quorvel {

std::string_view entity_kind_display_word(EntityKind kind) {
  switch (kind) {
    case EntityKind::Company: return "Company";
    case EntityKind::School: return "School";
    case EntityKind::Bank: return "Bank";
    case EntityKind::Hospital: return "Hospital";
    case EntityKind::Government: return "Government";
    case EntityKind::Organization: return "Organization";
    case EntityKind::Person: return "Person";
  }
  // Reached only by a value outside the enumerators, such as a cast integer. Without a default
  // case, compilers can warn when a new kind is not handled.
  return "Company";
}

std::string_view entity_kind_noun(EntityKind kind) {
  switch (kind) {
    case EntityKind::Company: return "company";
    case EntityKind::School: return "school";
    case EntityKind::Bank: return "bank";
    case EntityKind::Hospital: return "hospital";
    case EntityKind::Government: return "office";
    case EntityKind::Organization: return "organization";
    case EntityKind::Person: return "person";
  }
  return "company";
}

std::optional<Notice> company_folder_notice(std::string_view name, EntityKind kind, uint64_t moved,
                                            const std::filesystem::path& folder, CompanyFolderState state) {
  if (state == CompanyFolderState::missing) return std::nullopt;
  const std::string_view noun = entity_kind_noun(kind);
  // Goes by the first letter: "office" gives "an", "bank" gives "a". front() needs a non-empty
  // noun, which each case and the fallback supply.
  const char* article = std::string_view("aeiou").find(noun.front()) == std::string_view::npos ? "a" : "an";
  const bool person = kind == EntityKind::Person;
  // Nothing moved into a folder that was there already: say what changed, not that anything moved.
  const std::string what_happened =
      moved == 0 ? fmt::format("; {} files go into \u201c{}\u201d from now on", person ? "their" : "its",
                               folder.filename().string())
                 : fmt::format(" and moved {} file{} into {}", moved, moved == 1 ? "" : "s",
                               person ? "their folder" : "it");
  return Notice{fmt::format("{} for {}", state == CompanyFolderState::made ? "New folder" : "Folder", name),
                fmt::format("Recognised {} {}{} — click to show", article, noun, what_happened),
                NoticeAction::Reveal{folder.string()}};
}

}  // namespace quorvel
