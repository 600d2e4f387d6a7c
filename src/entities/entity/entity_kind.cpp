/*
 * Maps each entity kind to a fixed word through a switch; the words are string literals, so the
 * returned views stay valid for the whole run.
 */
#include "entities/entity/entity_kind.h"

namespace quorvel {

std::string_view entity_kind_word(EntityKind kind) {
  switch (kind) {
    case EntityKind::Company: return "company";
    case EntityKind::School: return "school";
    case EntityKind::Bank: return "bank";
    case EntityKind::Hospital: return "hospital";
    case EntityKind::Government: return "government";
    case EntityKind::Organization: return "organization";
    case EntityKind::Person: return "person";
  }
  // Reached only by a value outside the enumerators, such as one cast from a number.
  return "company";
}

}  // namespace quorvel
