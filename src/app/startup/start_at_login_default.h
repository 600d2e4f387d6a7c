// Start at login is switched on by itself once per database, at the first start (or completed
// onboarding) after onboarding; turning it off later is respected. Called by set-up and by the
// onboarding command; takes the settings snapshot, then the database lock.
#pragma once

#include "app/app_handle.h"

namespace quorvel {

void apply_start_at_login_default(AppHandle& app);

}  // namespace quorvel
