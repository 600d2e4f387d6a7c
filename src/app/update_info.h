// UpdateInfo: an update on offer, as the update check finds it and as the interface shows it
// (the result of the update check, the payload of the update events and of the update notice's
// click). A plain record; any thread.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct UpdateInfo {
  std::string version;               // the version offered
  std::string current;               // the version running
  std::optional<std::string> notes;  // release notes, none when blank
  std::optional<std::string> date;   // publish date, none when unknown
};

// {"version", "current", "notes", "date"} in this order; an absent field is written as null.
nlohmann::ordered_json write_update_info_json(const UpdateInfo& info);

}  // namespace quorvel
