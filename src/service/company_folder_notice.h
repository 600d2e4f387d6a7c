// The words of a recognised institution's kind in the batch's log line and new-folder notice.
// Pure; safe from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "entities/entity/entity_kind.h"
#include "service/notices.h"

namespace quorvel {

// "Company", "School", … for the log.
std::string_view entity_kind_display_word(EntityKind kind);

// The noun of the notice: "company", … with "office" for a government body.
std::string_view entity_kind_noun(EntityKind kind);

// "New folder for {name}": "Recognised a bank and moved 3 files into it — click to show".
Notice new_company_folder_notice(std::string_view name, EntityKind kind, uint64_t moved,
                                 const std::filesystem::path& folder);

}  // namespace quorvel
