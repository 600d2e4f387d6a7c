// What a discovered name is: a company, one of the institution kinds, or a person. Recognition
// gives institutions their kind; candidates carry it to the interface and to the folder a name is
// filed under. Pure; thread-safe.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel {

enum class EntityKind : uint8_t { Company, School, Bank, Hospital, Government, Organization, Person };

// "company", "school", "bank", "hospital", "government", "organization", "person".
std::string_view entity_kind_word(EntityKind kind);

}  // namespace quorvel
