// The anonymous usage ping: at most once per local day, when the user accepted the current terms
// and left usage sharing on, the install id, "install" or "active", the version, the system's
// version and the architecture go to the first endpoint that accepts them. Silent on every
// failure. The cycle takes the database lock only to read and write its markers, never during a
// request; runs on the blocking pool.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_handle.h"
#include "app/app_state.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

// Posts the body to the address; the answer's status, or why none came.
using PostJson = std::function<Result<long>(const std::string& url, const std::string& body)>;

// The stored install id; a new one is made and stored when there is none. None when it cannot be
// stored (the next call tries again). The caller holds the database lock.
std::optional<std::string> ensure_install_id(const Database& db);

// The system's version from the text of /etc/os-release: the last run of digits and "." in
// VERSION_ID that holds a ".", else VERSION_ID trimmed; empty without one.
std::string os_product_version(std::string_view os_release);

// os_product_version of this system's /etc/os-release.
std::string read_os_version();

// {"id", "event", "version", "os", "osVersion", "arch"}, all texts.
nlohmann::ordered_json ping_body(const std::string& install_id, std::string_view event, const std::string& os_version);

// One cycle: sends the day's ping when it is due and allowed; stores the day on a 2xx answer.
void ping_cycle(AppState& state, const Clock& clock, const std::vector<std::string>& endpoints,
                const std::string& os_version, const PostJson& post);

// The background task: a cycle at once, then one every three hours; never returns.
void run_usage_ping_task(AppHandle& app, std::vector<std::string> endpoints);

}  // namespace quorvel
