/*
 * Turns a command's result into a single InvokeAnswer, as JSON or as error text, and hands it to
 * the callback.
 */
#include "app/dispatcher/responder.h"

#include <utility>

namespace quorvel {

void Responder::answer(CommandResult result) {
  if (!result.ok()) {
    const CommandError& error = result.error();
    // The callback is taken out before it is called, so a later answer finds none and does
    // nothing.
    if (auto answer = std::exchange(answer_, nullptr)) answer(InvokeAnswer{false, error.text(), error.bad_arguments});
    return;
  }
  std::string json;
  try {
    json = result.value().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  } catch (const nlohmann::json::exception& e) {
    fail(e.what());
    return;
  }
  if (auto answer = std::exchange(answer_, nullptr)) answer(InvokeAnswer{true, std::move(json)});
}

void Responder::fail(std::string sentence) {
  if (auto answer = std::exchange(answer_, nullptr)) answer(InvokeAnswer{false, std::move(sentence)});
}

}  // namespace quorvel
