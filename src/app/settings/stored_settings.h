// Reading the stored settings record field by field, so that a record from another version loses
// only what cannot be read. Called by start-up (through load_settings) and its tests; the caller
// holds the database lock.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/settings.h"

namespace quorvel {

// Every field that reads right keeps its value; one that cannot be read takes its default (a list
// keeps the texts it holds) and is named in `reset_keys`, with what was wrong in `fault`. A text
// that is not one JSON object without repeated keys resets every field.
struct StoredSettings {
  Settings settings;
  std::vector<std::string> reset_keys;
  std::string fault;
};
//
// `judge`, when given, judges each field read beyond its type (where a folder leads): the sentence
// of a value it refuses makes that field one that cannot be read.
using StoredFieldJudge =
    std::function<std::optional<std::string>(std::string_view key, const Settings& settings)>;
StoredSettings read_stored_settings(const std::string& text, const std::filesystem::path& home,
                                    const StoredFieldJudge& judge = {});

// load_settings, which also gives the keys of the fields that took their defaults, the first time
// a record is found so (later starts with the same record give none). Such a record is kept and
// told (see unreadable_settings.h) and loads paused: what the user set may have protected files
// the defaults do not.
Result<Settings> load_settings(const Database& db, const std::filesystem::path& home,
                               std::vector<std::string>* newly_reset, const StoredFieldJudge& judge = {});

}  // namespace quorvel
