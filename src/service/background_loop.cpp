#include "service/background_loop.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/log/crash_record.h"

namespace quorvel {
namespace {

constexpr int64_t kFullPassSeconds = 1'200;
constexpr int64_t kNoticeSeconds = 1'800;
constexpr int64_t kDatesSeconds = 1'800;
constexpr int64_t kQuietSeconds = 4;
constexpr int64_t kForgetSeconds = 3'600;

// A folder text with repeated and trailing slashes collapsed, so "a/b/" and "a//b" read "a/b".
std::string folder_key(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (const char c : text) {
    if (c != '/' || key.empty() || key.back() != '/') key.push_back(c);
  }
  if (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

// True when the path's parent folder is one of the watched folders (as folder keys).
bool in_watched_folder(std::string_view path, const std::vector<std::string>& watched_keys) {
  const std::string key = folder_key(path);
  const size_t slash = key.rfind('/');
  if (slash == std::string::npos) return false;
  const std::string_view parent = slash == 0 ? std::string_view("/") : std::string_view(key).substr(0, slash);
  for (const auto& folder : watched_keys) {
    if (parent == folder) return true;
  }
  return false;
}

// A pass that throws is logged and recorded like a failed thread, and the loop goes on: one bad
// pass must not end organising for the rest of the process.
void run_pass(const std::function<void()>& pass) {
  try {
    pass();
  } catch (...) {
    record_current_exception();
  }
}

enum class Verdict { Drop, Keep, Ready };

Verdict judge(const std::string& path, int64_t last_event_ms, const std::vector<std::string>& watched_keys,
              uint64_t stability_secs, const Clock& clock) {
  struct stat info {};
  if (!in_watched_folder(path, watched_keys)) return Verdict::Drop;
  if (::stat(path.c_str(), &info) != 0) return Verdict::Drop;
  const int64_t quiet_seconds = (clock.uptime_ms() - last_event_ms) / 1000;
  if (quiet_seconds > kForgetSeconds) return Verdict::Drop;
  if (quiet_seconds < kQuietSeconds) return Verdict::Keep;
  // The one metadata read above serves the age too: a second read costs as much again per path.
  const int64_t age = std::max<int64_t>(0, clock.now_unix() - info.st_mtim.tv_sec);
  if (static_cast<uint64_t>(age) < stability_secs) return Verdict::Keep;
  return Verdict::Ready;
}

// The files directly inside the watched folders changed under `stability_secs` ago. A full pass
// leaves them for later, and no further event may ever come for them (saved before the watch
// began, or written once and left), so the loop must keep them to look at again.
std::vector<std::string> unsettled_files(const std::vector<std::string>& watched, uint64_t stability_secs,
                                         const Clock& clock) {
  std::vector<std::string> unsettled;
  for (const auto& folder : watched) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      struct stat info {};
      if (::stat(entry->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      const int64_t age = std::max<int64_t>(0, clock.now_unix() - info.st_mtim.tv_sec);
      if (static_cast<uint64_t>(age) < stability_secs) unsettled.push_back(entry->path().string());
    }
  }
  return unsettled;
}

}  // namespace

std::vector<std::string> sweep_settled_paths(PendingChanges& pending, const std::vector<std::string>& watched,
                                             uint64_t stability_secs, const Clock& clock) {
  std::vector<std::string> watched_keys;
  for (const auto& folder : watched) watched_keys.push_back(folder_key(folder));
  std::vector<std::string> ready;
  std::lock_guard<std::mutex> lock(pending.mutex);
  for (auto entry = pending.paths.begin(); entry != pending.paths.end();) {
    const Verdict verdict = judge(entry->first, entry->second, watched_keys, stability_secs, clock);
    if (verdict == Verdict::Ready) ready.push_back(entry->first);
    entry = verdict == Verdict::Keep ? std::next(entry) : pending.paths.erase(entry);
  }
  return ready;
}

BackgroundLoop::BackgroundLoop(AppState& state, const Clock& clock, LoopJobs jobs)
    : state_(state),
      clock_(clock),
      jobs_(std::move(jobs)),
      full_pass_ms_(clock.uptime_ms() - kFullPassSeconds * 1000),
      notice_ms_(clock.uptime_ms() - kNoticeSeconds * 1000),
      dates_ms_(clock.uptime_ms() - kDatesSeconds * 1000) {}

bool BackgroundLoop::due(int64_t& timer, int64_t period_seconds) const {
  const int64_t now = clock_.uptime_ms();
  if ((now - timer) / 1000 < period_seconds) return false;
  timer = now;
  return true;
}

void BackgroundLoop::tick() {
  const Settings settings = state_.current_settings();
  if (!settings.onboarded) return;
  if (due(notice_ms_, kNoticeSeconds)) run_pass(jobs_.notice_pass);
  if (due(dates_ms_, kDatesSeconds)) run_pass(jobs_.dates_pass);
  if (settings.paused) return;
  PendingChanges& pending = *state_.pending();
  if (due(full_pass_ms_, kFullPassSeconds)) {
    const int64_t started = full_pass_ms_;
    std::vector<std::string> unsettled = unsettled_files(settings.watched, settings.stabilitySecs, clock_);
    run_pass([this] { jobs_.organize_batch(std::nullopt); });
    std::lock_guard<std::mutex> lock(pending.mutex);
    std::erase_if(pending.paths, [&](const auto& entry) { return entry.second <= started; });
    for (auto& path : unsettled) pending.paths.try_emplace(std::move(path), started);
    return;
  }
  auto ready = sweep_settled_paths(pending, settings.watched, settings.stabilitySecs, clock_);
  if (!ready.empty()) run_pass([&] { jobs_.organize_batch(std::move(ready)); });
}

void run_background_loop(AppState& state, const Clock& clock, LoopJobs jobs) {
  std::this_thread::sleep_for(std::chrono::seconds(8));
  BackgroundLoop loop(state, clock, std::move(jobs));
  for (;;) {
    loop.tick();
    std::this_thread::sleep_for(std::chrono::seconds(3));
  }
}

}  // namespace quorvel
