/*
 * Flattens a command error into one text; without causes, the message stands alone.
 */
#include "app/dispatcher/command_result.h"

namespace quorvel {

std::string CommandError::text() const {
  std::string text = message;
  for (const std::string& cause : causes) {
    text += ": ";
    text += cause;
  }
  return text;
}

}  // namespace quorvel
