/*
 * Puts a notification service on the bus through service_, whose thread runs the handlers in
 * FakeServerMethods. Notify stores a notice under the next id and replies at once or, while
 * answers are held, keeps the call for release_answers(). Handlers run with the service's mutex
 * held, and the test's side takes the same mutex to read notices, release answers or emit from the
 * service's connection.
 */
#include "support/fake_notification_server.h"

#include <systemd/sd-bus.h>

#include <cstring>

namespace quorvel::testing {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";


// sd_bus_message_read_strv hands over the list and its strings, so each is freed once copied. A
// failed read or an empty list gives an empty vector.
std::vector<std::string> read_strv(sd_bus_message* message) {
  std::vector<std::string> strings;
  char** list = nullptr;
  if (sd_bus_message_read_strv(message, &list) < 0 || !list) return strings;
  for (char** item = list; *item; ++item) {
    strings.emplace_back(*item);
    free(*item);
  }
  free(list);
  return strings;
}

}  // namespace

// The service's methods; they run inside sd_bus_process with the server's lock held.
struct FakeServerMethods {
  // Taking the service's mutex in here would deadlock: the loop already holds it, and std::mutex
  // isn't recursive.
  static int notify(sd_bus_message* call, void* userdata, sd_bus_error*) {
    auto& server = *static_cast<FakeNotificationServer*>(userdata);
    const char *app = nullptr, *icon = nullptr, *title = nullptr, *body = nullptr;
    std::uint32_t replaces = 0;
    // Reads the first five arguments and leaves the message positioned at the actions, which
    // read_strv takes next. The dictionary and the integer after them stay unread. The strings
    // point into the message, so the notice keeps copies.
    if (int r = sd_bus_message_read(call, "susss", &app, &replaces, &icon, &title, &body); r < 0) return r;
    FakeNotificationServer::Notice notice{app, title, body, read_strv(call), server.next_id_++};
    server.notices_.push_back(notice);
    if (server.holding_) {
      // The added reference keeps the call alive after the handler returns, until
      // release_answers() or the destructor drops it. Returning 1 tells sd-bus that the call is
      // handled, so it sends no reply of its own.
      server.held_.emplace_back(sd_bus_message_ref(call), notice.id);
      return 1;  // answered at release_answers()
    }
    return sd_bus_reply_method_return(call, "u", notice.id);
  }
  static int capabilities(sd_bus_message* call, void* userdata, sd_bus_error*) {
    auto& server = *static_cast<FakeNotificationServer*>(userdata);
    sd_bus_message* reply = nullptr;
    if (int r = sd_bus_message_new_method_return(call, &reply); r < 0) return r;
    std::vector<const char*> list;
    for (const auto& capability : server.capabilities_) list.push_back(capability.c_str());
    // sd-bus finds the list's end by this null. The other pointers borrow from capabilities_,
    // which is const and so stays put.
    list.push_back(nullptr);
    int r = sd_bus_message_append_strv(reply, const_cast<char**>(list.data()));
    // With a null bus, the reply goes out on the connection it was created for. The unref below
    // runs whether or not sending worked.
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
  }
};

namespace {

// sd-bus uses the table in place while the object is registered, so it needs static lifetime. The
// signatures must agree with what the handlers read and return.
const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", FakeServerMethods::notify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCapabilities", "", "as", FakeServerMethods::capabilities, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("ActionInvoked", "us", 0),
    SD_BUS_VTABLE_END};

}  // namespace

FakeNotificationServer::FakeNotificationServer(std::vector<std::string> capabilities)
    : capabilities_(std::move(capabilities)) {}

// The loop is still running here, since service_ stops only when the members are destroyed, so
// held_ needs the lock.
FakeNotificationServer::~FakeNotificationServer() {
  std::lock_guard lock(service_.mutex());
  for (auto& [call, id] : held_) sd_bus_message_unref(call);
}

Status FakeNotificationServer::start() { return service_.start(kPath, kInterface, kVtable, this, kService); }

void FakeNotificationServer::hold_answers() {
  std::lock_guard lock(service_.mutex());
  holding_ = true;
}

// Holding stays switched on, so later calls wait for the next release. An error doesn't stop the
// loop: the remaining calls are still answered and the first error is returned. The flush pushes
// the replies out without waiting for the serving thread.
Status FakeNotificationServer::release_answers() {
  std::lock_guard lock(service_.mutex());
  int result = 0;
  for (auto& [call, id] : held_) {
    if (int r = sd_bus_reply_method_return(call, "u", id); r < 0 && result == 0) result = r;
    sd_bus_message_unref(call);
  }
  held_.clear();
  (void)sd_bus_flush(service_.bus());
  if (result < 0) return bus_failure("couldn't answer a held notice", result);
  return {};
}

// Looks every 10 ms and sleeps without the lock, which the handlers need to add a notice. When
// time runs out the result may hold fewer than `count`, so callers must check its size; a limit of
// 0 returns what is there now.
std::vector<FakeNotificationServer::Notice> FakeNotificationServer::wait_for_notices(size_t count,
                                                                                   std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    {
      std::lock_guard lock(service_.mutex());
      if (notices_.size() >= count || std::chrono::steady_clock::now() >= deadline) return notices_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

Status FakeNotificationServer::invoke(std::uint32_t id, const std::string& action) {
  std::lock_guard lock(service_.mutex());
  // A bus connection isn't thread-safe, so the lock keeps this call and the serving loop from
  // using it together.
  if (int r = sd_bus_emit_signal(service_.bus(), kPath, kInterface, "ActionInvoked", "us", id, action.c_str()); r < 0) {
    return bus_failure("couldn't emit the signal", r);
  }
  (void)sd_bus_flush(service_.bus());
  return {};
}

// Path, interface and arguments match invoke(); only the sender differs. The connection is private
// to this call, so no lock is needed.
Status FakeNotificationServer::invoke_from_elsewhere(std::uint32_t id, const std::string& action) {
  sd_bus* other = nullptr;
  if (int r = sd_bus_open_user(&other); r < 0) return bus_failure("no session bus", r);
  const int r = sd_bus_emit_signal(other, kPath, kInterface, "ActionInvoked", "us", id, action.c_str());
  // Flushing before the close sends the queued signal. The result is checked afterwards so that
  // the connection is released on failure too.
  sd_bus_flush_close_unref(other);
  if (r < 0) return bus_failure("couldn't emit the signal", r);
  return {};
}

}  // namespace quorvel::testing
