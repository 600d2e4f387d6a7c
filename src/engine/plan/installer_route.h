// The installer route of the planner: a downloaded installer (or an archive named like an app
// download) stays for an hour so the user can install it, then goes to Software/<App>. Reads the
// known folder index; the hour is measured against the run's "now".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/plan/file_plan.h"
#include "engine/plan/plan_input.h"

namespace quorvel {

// The "Just downloaded" skip within the first hour after arrival; else the finalised plan into
// the software folder's folder for the application.
FilePlan plan_installer(const PlanInput& input);

// True for a lower-cased name like "tool-1.2-win64.zip", "foo.app.zip" or "setup.exe".
bool looks_like_app_download(std::string_view lower_name);

// The application's name read from an installer's file name ("Slack-4.36.134-macOS.dmg" ->
// "Slack"), at most 40 characters; none when no word of it names the application.
std::optional<std::string> app_name_from_file_name(std::string_view name);

}  // namespace quorvel
