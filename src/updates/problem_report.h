// Sending a problem report, crash report or feedback to the report address of each usage
// endpoint in turn until one accepts it. The body carries the install id, the version, the
// system's version and architecture, what the user wrote and, when asked, the last 300 lines of
// the application's own log with the home folder shown as "~"; never the contents of a file.
// Called by the send_report command on a blocking worker; takes the database lock only for the
// install id, never during a request.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_handle.h"
#include "app/app_state.h"
#include "platform/result.h"
#include "updates/report_input.h"
#include "updates/usage_ping.h"

namespace quorvel {

// The endpoint without every "/ping" at its end, followed by "/report".
std::string report_address(std::string_view endpoint);

// The log's last 300 lines joined by line feeds, with every occurrence of `home` replaced by "~"
// (not when the home is the root folder).
std::string log_extract(std::string_view log_text, std::string_view home);

// What a report carries besides the user's input.
struct ReportFacts {
  std::optional<std::string> install_id;
  std::string os_version;
  std::optional<std::string> log;  // none unless the user included the log
};

// {"id", "version", "os", "osVersion", "arch", "email", "message", "log", "kind", "mood",
// "details"}; absent values are null.
nlohmann::ordered_json report_body(const ReportInput& input, const ReportFacts& facts);

struct ReportContext {
  AppState& state;
  std::vector<std::string> endpoints;
  std::optional<std::filesystem::path> log_file;  // none before set-up opened the log
  std::filesystem::path home;
  std::string os_version;
  PostJson post;
  std::function<void(std::string_view line)> log;
};

// Sends the report; the error is the sentence for the interface ("Please write a few words",
// "Couldn't send it: …").
Status send_report(const ReportInput& input, const ReportContext& context);

// send_report with the application's endpoints, log, home, system version and 20-second requests.
Status send_report(AppHandle& app, const ReportInput& input);

}  // namespace quorvel
