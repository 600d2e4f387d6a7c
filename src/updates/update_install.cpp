/*
 * Installs a newer release over the program's own executable. install_update goes from the offer
 * through the ownership test, the key, the download and the signature check to the replacement,
 * and returns at the first step that fails, so a later step can rely on the earlier ones. The
 * PackageFile carries the package between steps: download fills it, the signature is checked
 * through its descriptor, and replace puts it in place.
 */
#include "updates/update_install.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/build_info.h"
#include "app/events/events.h"
#include "app/log/app_log.h"
#include "app/startup/process_entry.h"
#include "updates/http_get.h"
#include "updates/http_status_text.h"
#include "updates/minisign.h"
#include "updates/self_update.h"
#include "updates/update_notice.h"

namespace quorvel {
namespace {

// Downloads the package into `file`, reporting progress per chunk.
Status download(const UpdateOffer& offer, PackageFile& file, const InstallHooks& hooks, const PackageLimits& limits) {
  // Created at the first chunk, because the size is not known before the server answers.
  std::optional<DownloadProgress> progress;
  const FetchLimits fetch{.max_bytes = limits.max_bytes, .slow_bytes = limits.slow_bytes, .slow_for = limits.slow_for};
  auto status = http_get(offer.url, fetch, [&](std::string_view chunk, std::optional<std::uint64_t> size) -> Status {
    if (!progress) progress.emplace(size);
    // Stored before it is counted, so the percentage never includes bytes that could not be
    // written.
    if (auto written = file.append(chunk); !written) return written;
    if (auto percent = progress->add(chunk.size()); percent && hooks.progress) hooks.progress(*percent);
    return {};
  });
  if (!status) return status.error();
  // http_get succeeds for an answer such as 404 too, so the status needs its own test.
  if (*status < 200 || *status > 299) return fail("Download request failed with status: " + http_status_text(*status));
  return {};
}

// What the package's trusted comment must say: this release, for this system and processor.
std::string expected_comment(const UpdateOffer& offer) {
  return "quorvel " + offer.info.version + " linux " + build_arch();
}

}  // namespace

InstallTarget running_program(const std::filesystem::path& executable) { return {executable, ::geteuid()}; }

Status install_update(const UpdateConfig& config, const InstallTarget& target, const InstallHooks& hooks,
                      const PackageLimits& limits) {
  auto offer = fetch_update_offer(config);
  if (!offer) return offer.error();
  if (!*offer) return fail("Quorvel is already up to date");
  if (!updates_itself(target.executable, target.user)) {
    return fail("This copy of Quorvel is updated by the system's package manager");
  }
  auto key = read_minisign_key(config.public_key);
  if (!key) return key.error();
  // The same folder means the same file system, which a rename needs.
  auto file = PackageFile::create_beside(target.executable);
  if (!file) return file.error();
  if (auto fetched = download(**offer, *file, hooks, limits); !fetched) return fetched;
  // Must come before the replacement: from then on the new bytes are the program.
  if (auto verified = verify_minisign(file->fd(), (*offer)->signature, *key, expected_comment(**offer)); !verified) {
    return verified;
  }
  if (auto replaced = file->replace(target.executable); !replaced) return replaced;
  // Hooks may be left empty; calling an empty std::function would throw.
  if (hooks.log) hooks.log("installed update " + (*offer)->info.version);
  if (hooks.restart) hooks.restart();
  return {};
}

Status install_update(AppHandle& app, const UpdateConfig& config) {
  const InstallHooks hooks{[](int percent) { (void)emit_event("quorvel://update-progress", percent); },
                           [](std::string_view line) { write_app_log(line); },
                           [&app] { restart_promptly(app.shell, app.executable, app.args); }};
  return install_update(config, running_program(app.executable), hooks);
}

}  // namespace quorvel
