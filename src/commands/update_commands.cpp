// Updates and reports from the page: check_update, install_update and send_report. They run on
// the blocking pool and take no application lock themselves; a build without an update address
// or usage endpoints answers with the reason and sends nothing.
#include "commands/command_groups.h"
#include "updates/problem_report.h"
#include "updates/update_install.h"

namespace quorvel {
namespace {

CommandResult check_update(const UpdateConfig& config) {
  auto checked = check_for_update(config);
  if (!checked) return CommandError{"Couldn't check for updates: " + checked.error().message};
  if (!*checked) return nullptr;
  return write_update_info_json(**checked);
}

// On success the program is already on its way to restart.
CommandResult install_update_now(AppHandle& app) {
  if (auto installed = install_update(app, built_in_update_config()); !installed) {
    return CommandError{"The update couldn't be installed: " + installed.error().message};
  }
  return nullptr;
}

CommandResult send_report_now(AppHandle& app, const ReportInput& report) {
  if (auto sent = send_report(app, report); !sent) return CommandError{sent.error().message};
  return nullptr;
}

}  // namespace

void register_update_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("check_update", command_body([] { return check_update(built_in_update_config()); }));
  dispatcher.set_body("install_update", command_body([&app] { return install_update_now(app); }));
  dispatcher.set_body("send_report", command_body({"report"}, [&app](ReportInput report) {
                        return send_report_now(app, report);
                      }));
}

}  // namespace quorvel
