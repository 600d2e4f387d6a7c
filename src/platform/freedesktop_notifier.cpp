/*
 * Posts notices to the desktop's notification service over sd-bus and reports their outcomes and
 * clicks. The first post() or on_click() opens the connection and starts the thread that runs
 * serve(). Callers and that thread share bus_ under mutex_. The sd-bus callbacks only add closures
 * to deferred_, and run_deferred() calls them with the lock released, so a caller's callback may
 * use the notifier again. wake() gets serve() out of its poll when a message has been queued or
 * the notifier is stopping.
 */
#include "platform/freedesktop_notifier.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/child_process.h"
#include "platform/notification_replies.h"

namespace quorvel {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr std::uint64_t kQueryTimeoutUsec = 3'000'000;

// A connection of its own for a short question, so the serving thread is never held up.
struct QueryBus {
  QueryBus() {
    // A null bus marks the failure, and call() then returns null, so callers have a single case to
    // handle.
    if (sd_bus_open_user(&bus) < 0) bus = nullptr;
    if (bus) sd_bus_set_method_call_timeout(bus, kQueryTimeoutUsec);
  }
  ~QueryBus() { sd_bus_flush_close_unref(bus); }
  // The reply to a call on the bus daemon or the service; null when it failed.
  sd_bus_message* call(const char* destination, const char* path, const char* interface, const char* member,
                       const char* types, const char* argument) {
    if (!bus) return nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // A null argument sends an empty signature, and `types` is then not used. The caller owns the
    // reply.
    const int result = argument ? sd_bus_call_method(bus, destination, path, interface, member, &error, &reply,
                                                     types, argument)
                                : sd_bus_call_method(bus, destination, path, interface, member, &error, &reply, "");
    sd_bus_error_free(&error);
    return result < 0 ? nullptr : reply;
  }
  sd_bus* bus = nullptr;
};

// Takes over the reply and releases it on every path; null gives an empty list. sd-bus allocates
// the list and each string in it, so both are freed here.
std::vector<std::string> read_strings(sd_bus_message* reply) {
  std::vector<std::string> strings;
  char** list = nullptr;
  if (reply && sd_bus_message_read_strv(reply, &list) >= 0 && list) {
    for (char** item = list; *item; ++item) {
      strings.emplace_back(*item);
      free(*item);
    }
    free(list);
  }
  sd_bus_message_unref(reply);
  return strings;
}

bool name_has_owner(QueryBus& query) {
  sd_bus_message* reply = query.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                     "NameHasOwner", "s", kService);
  // sd-bus stores a "b" in an int; a bool would be too small for what it writes.
  int owned = 0;
  if (reply && sd_bus_message_read(reply, "b", &owned) < 0) owned = 0;
  sd_bus_message_unref(reply);
  return owned != 0;
}

// An executable file of that name in one of PATH's folders.
bool on_search_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // Empty entries are skipped: "/a::/b" tries only /a and /b.
    if (!folder.empty() && access((std::string(folder) + "/" + program).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

}  // namespace

std::optional<std::vector<std::string>> notification_settings_argv(
    const std::function<bool(const std::string& program)>& on_path) {
  // The first program found wins, so GNOME's settings are chosen when both are installed.
  if (on_path("gnome-control-center")) return std::vector<std::string>{"gnome-control-center", "notifications"};
  if (on_path("systemsettings")) return std::vector<std::string>{"systemsettings", "kcm_notifications"};
  return std::nullopt;
}

// What a post waiting for its reply needs: the caller's callback and the notifier to defer it on.
struct PostCall {
  FreedesktopNotifier* self;
  Notifier::Posted posted;
};

// Run by sd_bus_process on the serving thread, with the notifier's lock held: they only gather
// the callers' callbacks for run_deferred.
struct NotifierCallbacks {
  static int on_post_reply(sd_bus_message* reply, void* userdata, sd_bus_error*);
  static int on_action_invoked(sd_bus_message* signal, void* userdata, sd_bus_error*);
  static void free_post_call(void* userdata) { delete static_cast<PostCall*>(userdata); }
};

FreedesktopNotifier::FreedesktopNotifier(std::string icon) : icon_(std::move(icon)) {}

FreedesktopNotifier::~FreedesktopNotifier() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock and followed by a wake, so that serve() leaves its poll and sees it. The
    // join must come before the bus and the descriptor are closed, because the thread uses both.
    stopping_ = true;
  }
  wake();
  if (thread_.joinable()) thread_.join();
  sd_bus_flush_close_unref(bus_);
  if (wake_fd_ >= 0) close(wake_fd_);
}

bool FreedesktopNotifier::available() {
  QueryBus query;
  if (!query.bus) return false;
  if (name_has_owner(query)) return true;
  const auto names = read_strings(query.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                             "ListActivatableNames", "", nullptr));
  // A service that is not running still counts when the bus can start it on demand.
  return std::find(names.begin(), names.end(), kService) != names.end();
}

std::vector<std::string> FreedesktopNotifier::capabilities() {
  QueryBus query;
  return read_strings(query.call(kService, kPath, kInterface, "GetCapabilities", "", nullptr));
}

// This and request_permission answer at once with fixed values; the time limit is not used.
std::optional<int> FreedesktopNotifier::permission_status(std::chrono::milliseconds) { return 2; }

PermissionAnswer FreedesktopNotifier::request_permission(std::chrono::milliseconds) { return {true, std::nullopt}; }

void FreedesktopNotifier::open_settings() {
  if (auto argv = notification_settings_argv(on_search_path)) (void)spawn_detached(*argv);
}

// The caller holds mutex_. bus_ is set only after every step has succeeded, so a failed attempt
// leaves it null and the next call tries again from the start.
Status FreedesktopNotifier::connect_locked() {
  if (bus_) return {};
  if (stopping_) return fail("the notifier is shutting down");
  sd_bus* bus = nullptr;
  if (int result = sd_bus_open_user(&bus); result < 0) {
    return fail(std::string("couldn't reach the session bus: ") + std::strerror(-result));
  }
  // Naming the service as sender lets the bus drop signals from anyone else.
  if (int result = sd_bus_match_signal(bus, nullptr, kService, kPath, kInterface, "ActionInvoked",
                                       &NotifierCallbacks::on_action_invoked, this);
      result < 0) {
    sd_bus_flush_close_unref(bus);
    return fail(std::string("couldn't listen to the notification service: ") + std::strerror(-result));
  }
  // Non-blocking, so that the read at the end of serve() returns at once when the bus, and not a
  // wake, ended the poll.
  wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd_ < 0) {
    sd_bus_flush_close_unref(bus);
    return fail(std::string("couldn't make a wake-up descriptor: ") + std::strerror(errno));
  }
  bus_ = bus;
  // The new thread waits for mutex_ until the caller lets go of it, so a first notice is already
  // queued when serve() begins.
  thread_ = std::thread([this] { serve(); });
  return {};
}

void FreedesktopNotifier::post(const std::string& title, const std::string& body, Posted posted) {
  Status sent;
  {
    std::lock_guard lock(mutex_);
    sent = connect_locked();
    if (sent) {
      auto* call = new PostCall{this, std::move(posted)};
      sd_bus_slot* slot = nullptr;
      // The values follow the signature: application name, 0 for a new notice rather than a
      // replacement, icon, title and body. Then come an array of 2 strings (the action's key
      // "default" and its label), 0 hints, and -1 to leave the expiry to the service.
      const int result = sd_bus_call_method_async(
          bus_, &slot, kService, kPath, kInterface, "Notify", &NotifierCallbacks::on_post_reply, call,
          "susssasa{sv}i", "Quorvel", 0u, icon_.c_str(), title.c_str(), body.c_str(), 2, "default", "Open", 0, -1);
      if (result < 0) {
        // No slot owns `call` yet, so the callback is taken back for the report below and the
        // record is deleted by hand.
        posted = std::move(call->posted);
        delete call;
        sent = fail(std::string("couldn't send the notice: ") + std::strerror(-result));
      } else {
        // From here the slot owns `call` and deletes it when the slot itself goes, whether or not
        // a reply came.
        sd_bus_slot_set_destroy_callback(slot, &NotifierCallbacks::free_post_call);
        // A floating slot is kept alive by the bus. Without this, dropping our reference would
        // cancel the call and its reply.
        sd_bus_slot_set_floating(slot, 1);
        sd_bus_slot_unref(slot);
      }
    }
  }
  // A notice that could not be sent is reported on the caller's own thread, after the lock is
  // released; the others are reported from the serving thread.
  if (!sent) {
    posted(sent.error());
    return;
  }
  // wake() takes mutex_ itself, so it has to come after the locked block.
  wake();
}

void FreedesktopNotifier::on_click(Clicked clicked) {
  {
    std::lock_guard lock(mutex_);
    clicked_ = std::move(clicked);
    (void)connect_locked();  // without a bus no click can come; the handler waits for one
  }
  wake();
}

int NotifierCallbacks::on_post_reply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
  auto* call = static_cast<PostCall*>(userdata);
  FreedesktopNotifier& self = *call->self;
  NotifyReply decoded;
  decoded.is_error = sd_bus_message_is_method_error(reply, nullptr);
  if (decoded.is_error) {
    const sd_bus_error* error = sd_bus_message_get_error(reply);
    if (error && error->message) decoded.error_message = error->message;
  } else if (std::uint32_t id = 0; sd_bus_message_read(reply, "u", &id) >= 0) {
    decoded.id = id;
    // Kept so that on_action_invoked can hand it to clicked_notice beside the sender of a click.
    if (const char* sender = sd_bus_message_get_sender(reply)) self.server_ = sender;
  }
  // The outcome is worked out now, because `decoded` ends with this call. The callback is moved
  // out, and the slot later deletes the emptied record.
  self.deferred_.push_back([posted = std::move(call->posted), outcome = notice_outcome(decoded)] { posted(outcome); });
  return 0;
}

int NotifierCallbacks::on_action_invoked(sd_bus_message* signal, void* userdata, sd_bus_error*) {
  auto& self = *static_cast<FreedesktopNotifier*>(userdata);
  std::uint32_t id = 0;
  const char* action = nullptr;
  // A signal that doesn't hold an id and an action is dropped. `action` points into the message,
  // so only the id is carried into the closure.
  if (sd_bus_message_read(signal, "us", &id, &action) < 0 || !action) return 0;
  const char* sender = sd_bus_message_get_sender(signal);
  const auto clicked = clicked_notice(id, action, sender ? sender : "", self.server_);
  if (!clicked || !self.clicked_) return 0;
  // The handler is copied, since it serves further clicks and on_click() may replace it before the
  // closure runs.
  self.deferred_.push_back([clicked = self.clicked_, id = *clicked] { clicked(id); });
  return 0;
}

void FreedesktopNotifier::wake() {
  std::lock_guard lock(mutex_);
  // Before the connection is made there is no descriptor and no thread to wake. The count stays in
  // the descriptor, so a wake that comes just before the poll is not lost.
  if (wake_fd_ >= 0) (void)eventfd_write(wake_fd_, 1);
}

void FreedesktopNotifier::run_deferred() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    // The swap empties the list under the lock; what is added while the callbacks run waits for
    // the next round.
    ready.swap(deferred_);
  }
  for (auto& callback : ready) callback();
}

void FreedesktopNotifier::serve() {
  for (;;) {
    pollfd fds[2] = {};
    std::uint64_t timeout_usec = UINT64_MAX;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      int result = 0;
      // Repeated until sd-bus has nothing left to do, since a single call handles one step at
      // most.
      while ((result = sd_bus_process(bus_, nullptr)) > 0) {
      }
      if (result < 0) return;  // the bus went away: no more replies or clicks
      // The descriptor, events and timeout are read under the lock, but the poll runs without it.
      // A message queued in between makes them stale, and the wake from post() brings a new round.
      fds[0] = {sd_bus_get_fd(bus_), static_cast<short>(sd_bus_get_events(bus_)), 0};
      (void)sd_bus_get_timeout(bus_, &timeout_usec);
      fds[1] = {wake_fd_, POLLIN, 0};
    }
    run_deferred();
    int timeout_ms = -1;
    // UINT64_MAX means that sd-bus has no deadline, so the poll waits until a descriptor is ready.
    if (timeout_usec != UINT64_MAX) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const std::uint64_t now_usec = std::uint64_t(now.tv_sec) * 1'000'000 + std::uint64_t(now.tv_nsec) / 1000;
      // The deadline is a point on the monotonic clock in microseconds. Rounding up keeps the poll
      // from ending early and spinning: 1500 left gives (1500 + 999) / 1000 = 2 ms. The cap of
      // 60000 keeps the value within int, and waking before a later deadline only costs another
      // round.
      timeout_ms = timeout_usec <= now_usec ? 0 : int(std::min<std::uint64_t>((timeout_usec - now_usec + 999) / 1000, 60'000));
    }
    (void)poll(fds, 2, timeout_ms);
    // The read resets the count; otherwise the next poll would return at once. Several wakes are
    // drained together.
    eventfd_t drained = 0;
    (void)eventfd_read(fds[1].fd, &drained);
  }
}

}  // namespace quorvel
