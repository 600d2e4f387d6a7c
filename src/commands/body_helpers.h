// Small pieces the command bodies of this module share: the handle's AppState and the answer of
// a step that either worked (null) or failed (its sentence).
#pragma once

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

// Null when the step worked, else its error sentence.
inline CommandResult null_or_error(const Status& status) {
  if (!status) return status.error();
  return nullptr;
}

}  // namespace quorvel
