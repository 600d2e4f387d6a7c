/*
 * Reports usage once a day from an endless loop. Each cycle takes the local day, builds a body if
 * the settings and stored markers permit it, and offers that body to the endpoints in order until
 * one answers 2xx. The "last_ping" marker is both the daily gate and the sign of an earlier
 * success, so it is written after an acceptance and not before. A day on which every endpoint
 * failed therefore stays due for the next cycle.
 */
#include "updates/usage_ping.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/build_info.h"
#include "app/db/markers.h"
#include "app/settings/terms_version.h"
#include "updates/http_post.h"
#include "util/text/unicode_text.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

constexpr std::chrono::seconds kBetweenCycles{10'800};
// Given to each request separately, so a slow endpoint does not use up the time of the next one.
constexpr std::chrono::seconds kPingLimit{15};

// VERSION_ID's value without its quotes; empty when the file has none.
std::string_view version_id(std::string_view os_release) {
  constexpr std::string_view kKey = "VERSION_ID=";
  while (!os_release.empty()) {
    const size_t end = os_release.find('\n');
    std::string_view line = os_release.substr(0, end);
    if (line.starts_with(kKey)) {
      line = trim_white_space(line.substr(kKey.size()));
      // The size check keeps a lone quote from passing as both the opening and the closing one.
      if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front()) {
        line = line.substr(1, line.size() - 2);
      }
      return line;
    }
    // npos + 1 wraps to 0, so without this break a last line with no newline would be examined
    // forever.
    if (end == std::string_view::npos) break;
    os_release.remove_prefix(end + 1);
  }
  return {};
}

bool is_version_char(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// What to send today, or none when nothing is due or allowed.
std::optional<std::string> due_body(AppState& state, const std::string& today, const std::string& os_version) {
  const Settings settings = state.current_settings();
  // Checked before the database is touched, so no install id is created for a user who has not
  // agreed.
  if (!settings.shareUsage || settings.acceptedTerms != kTermsVersion) return std::nullopt;
  DbGuard db = state.lock_db();
  auto last = settings_value(*db, "last_ping");
  const bool never = !last || !last->has_value();
  if (!never && **last == today) return std::nullopt;
  auto id = ensure_install_id(*db);
  if (!id) return std::nullopt;
  // The event follows the last accepted ping, not the id: after a failed first try the id is
  // already stored, yet the next try still says "install".
  return ping_body(*id, never ? "install" : "active", os_version).dump();
}

}  // namespace

std::optional<std::string> ensure_install_id(const Database& db) {
  if (auto stored = settings_value(db, "install_id"); stored && stored->has_value()) return **stored;
  std::string id = new_uuid_v4();
  // An id that was not stored is not used, or each cycle would report a different one.
  if (!save_setting_value(db, "install_id", id)) return std::nullopt;
  return id;
}

std::string os_product_version(std::string_view os_release) {
  const std::string_view value = version_id(os_release);
  std::string_view last_dotted;
  // The index jumps over whole runs, so it moves in the body. "39.1 (build 4.2.1)" yields "39.1"
  // and then "4.2.1", and the later one stays; "12" has no dot, so the trimmed text is returned
  // instead.
  for (size_t i = 0; i < value.size();) {
    if (!is_version_char(value[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < value.size() && is_version_char(value[end])) ++end;
    if (const auto run = value.substr(i, end - i); run.find('.') != std::string_view::npos) last_dotted = run;
    i = end;
  }
  return std::string(last_dotted.empty() ? trim_white_space(value) : last_dotted);
}

std::string read_os_version() {
  // A file that cannot be opened reads as empty text, which gives an empty version.
  std::ifstream file("/etc/os-release");
  return os_product_version(std::string(std::istreambuf_iterator<char>(file), {}));
}

nlohmann::ordered_json ping_body(const std::string& install_id, std::string_view event, const std::string& os_version) {
  return nlohmann::ordered_json{{"id", install_id},     {"event", event},         {"version", quorvel_version()},
                                {"os", "linux"},         {"osVersion", os_version}, {"arch", build_arch()}};
}

void ping_cycle(AppState& state, const Clock& clock, const std::vector<std::string>& endpoints,
                const std::string& os_version, const PostJson& post) {
  // Taken once, so a request that runs past midnight is stored under the day it was due and the
  // new day still gets its own ping.
  const std::string today = format_local_time(clock.now_unix(), "%Y-%m-%d");
  const auto body = due_body(state, today, os_version);
  if (!body) return;
  for (const auto& endpoint : endpoints) {
    auto status = post(endpoint, *body);
    if (status && *status >= 200 && *status <= 299) {
      DbGuard db = state.lock_db();
      (void)save_setting_value(*db, "last_ping", today);
      return;
    }
  }
}

void run_usage_ping_task(AppHandle& app, std::vector<std::string> endpoints) {
  // Read once for the life of the task; a system upgrade shows after the next start.
  const std::string os_version = read_os_version();
  const PostJson post = [](const std::string& url, const std::string& body) { return post_json(url, body, kPingLimit); };
  for (;;) {
    if (app.state) ping_cycle(*app.state, app.clock, endpoints, os_version, post);
    std::this_thread::sleep_for(kBetweenCycles);
  }
}

}  // namespace quorvel
