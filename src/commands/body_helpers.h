// Small pieces the command bodies of this module share: the handle's AppState, a list read from
// the database as a JSON array, and the answer of a step that either worked (null) or failed (its
// sentence).
#pragma once

#include <vector>

#include "app/app_handle.h"
#include "app/app_state.h"
#include "app/dispatcher/command_result.h"
#include "app/log/crash_record.h"
#include "platform/result.h"

namespace quorvel {

// The AppState set-up gave the handle; asking before set-up is a programming fault.
inline AppState& handle_state(const AppHandle& app) {
  if (!app.state) throw Fault("a command needs the application state before set-up built it");
  return *app.state;
}

// The rows as a JSON array, each written by `write`; a failed read answers its error.
template <typename T, typename Write>
CommandResult json_list(const Result<std::vector<T>>& rows, Write write) {
  if (!rows) return rows.error();
  auto list = nlohmann::ordered_json::array();
  for (const auto& row : *rows) list.push_back(write(row));
  return list;
}

// Null when the step worked, else its error sentence.
inline CommandResult null_or_error(const Status& status) {
  if (!status) return status.error();
  return nullptr;
}

}  // namespace quorvel
