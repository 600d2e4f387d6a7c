// The settings and the terms of use: a copy of the settings, whether the current terms are
// accepted, and recording their acceptance. Run on the main thread; accept_terms takes the
// settings lock, then the database lock (AppState's order), and sends no event.
#include <fmt/format.h>

#include "app/log/app_log.h"
#include "app/now.h"
#include "app/settings/terms_version.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"

namespace quorvel {
namespace {

// LegalStatus {version, accepted, updated}: both flags false when no terms were ever accepted.
nlohmann::ordered_json legal_status(const std::optional<std::string>& accepted_terms) {
  const bool accepted = accepted_terms && *accepted_terms == kTermsVersion;
  return {{"version", kTermsVersion}, {"accepted", accepted}, {"updated", accepted_terms && !accepted}};
}

// A failed store leaves the new values in memory; the answer is the database's sentence.
CommandResult accept_terms(AppState& state, bool share_usage) {
  auto stored = state.update_settings([&](Settings& settings) {
    settings.acceptedTerms = std::string(kTermsVersion);
    settings.acceptedAt = now_unix_seconds();
    settings.shareUsage = share_usage;
  });
  if (!stored) return stored.error();
  write_app_log(fmt::format("terms {} accepted (count install: {})", kTermsVersion, share_usage));
  return nullptr;
}

}  // namespace

void register_settings_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("get_settings", command_body([&app]() -> CommandResult {
                        return settings_to_json(handle_state(app).current_settings());
                      }));
  dispatcher.set_body("legal_status", command_body([&app]() -> CommandResult {
                        return legal_status(handle_state(app).current_settings().acceptedTerms);
                      }));
  dispatcher.set_body("accept_terms", command_body({"shareUsage"}, [&app](bool share_usage) {
                        return accept_terms(handle_state(app), share_usage);
                      }));
}

}  // namespace quorvel
