// The words of a recognised institution's kind in the batch's log line, and the notice that tells
// the user about its folder. Pure; safe from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "entities/entity/entity_kind.h"
#include "service/notices.h"

namespace quorvel {

// "Company", "School", … for the log.
std::string_view entity_kind_display_word(EntityKind kind);

// The noun of the notice: "company", … with "office" for a government body.
std::string_view entity_kind_noun(EntityKind kind);

// A recognised institution's folder once its files were gathered: none (made and removed again,
// since nothing moved into it), made by this recognition, or there before (the user's own).
enum class CompanyFolderState { missing, made, existing };

// The notice of a recognised institution's folder, revealing it; none when the folder is missing.
// A folder made now: "New folder for {name}" / "Recognised a bank and moved 3 files into it — click
// to show". The user's own folder: "Folder for {name}" with the same body when files moved into
// it, else "Recognised a bank; its files go into “{folder}” from now on — click to show".
std::optional<Notice> company_folder_notice(std::string_view name, EntityKind kind, uint64_t moved,
                                            const std::filesystem::path& folder, CompanyFolderState state);

}  // namespace quorvel
