// The settings record read from JSON the page sends (save_settings' argument): missing keys take
// their defaults for the home folder, unknown keys are ignored, and a value of the wrong type or
// range is named with what was expected; an object with none of the fields a save stores is
// refused, since it would put every setting back to its default. The stored record is read by the
// same field readers.
#pragma once

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

#include "app/dispatcher/command_args.h"
#include "platform/result.h"
#include "app/settings/settings.h"

namespace quorvel {

// Fails with "<key>: <what is wrong>", e.g. "reviewThreshold: invalid value: integer `256`, expected u8".
Result<Settings> settings_from_json(const nlohmann::ordered_json& object, const std::filesystem::path& home);

// Reads with the defaults of the home folder the application handle holds (run_app takes it from
// the same place).
template <>
struct ArgReader<Settings> {
  static Result<Settings> read(nlohmann::ordered_json& value);
};

}  // namespace quorvel
