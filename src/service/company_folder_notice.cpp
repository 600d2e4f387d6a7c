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

Notice new_company_folder_notice(std::string_view name, EntityKind kind, uint64_t moved,
                                 const std::filesystem::path& folder) {
  const std::string_view noun = entity_kind_noun(kind);
  const char* article = std::string_view("aeiou").find(noun.front()) == std::string_view::npos ? "a" : "an";
  const std::string moved_part =
      moved == 0 ? std::string()
                 : fmt::format(" and moved {} file{} into {}", moved, moved == 1 ? "" : "s",
                               kind == EntityKind::Person ? "their folder" : "it");
  return {fmt::format("New folder for {}", name), fmt::format("Recognised {} {}{} — click to show", article, noun, moved_part),
          NoticeAction::Reveal{folder.string()}};
}

}  // namespace quorvel
