/*
 * Plays the tray's watcher on the session bus and, for the test, a host that questions the
 * registered item. start() serves the vtable through service_; register_item then adds each
 * registration to items_, under the service's mutex. The query methods take the first item without
 * waiting, so a test calls wait_for_item with a real limit beforehand. Each question goes through
 * ask_item, which opens a connection, makes one call, lets a reader copy what it wants from the
 * reply, and closes everything again.
 */
#include "support/fake_status_notifier_watcher.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <functional>

namespace quorvel::testing {
namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";


// A connection of the test's own for one question; `ask` reads the reply.
Status ask_item(const std::string& item, const char* path, const char* interface, const char* member,
                const std::function<int(sd_bus* bus, const char* destination, sd_bus_message** reply,
                                        sd_bus_error* error)>& call,
                const std::function<int(sd_bus_message*)>& read) {
  sd_bus* bus = nullptr;
  if (int r = sd_bus_open_user(&bus); r < 0) return bus_failure("no session bus", r);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  int r = call(bus, item.c_str(), &reply, &error);
  // The text is copied now because sd_bus_error_free releases it, and the failure message below
  // still needs it.
  std::string message = error.message ? error.message : "";
  // The reader runs only after a successful call, and its own negative result counts as a failure
  // as well. Strings it gets from sd-bus point into the reply, so it must copy them before the
  // unref below.
  if (r >= 0 && read) r = read(reply);
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_flush_close_unref(bus);
  // The bus's own error text is preferred. When only the reader failed there is none, and r, a
  // negative errno as usual in sd-bus, is turned into text instead.
  if (r < 0) return fail(std::string(interface) + "." + member + " at " + path + " failed: " +
                         (message.empty() ? std::strerror(-r) : message));
  return {};
}

Status get_property(const std::string& item, const char* path, const char* interface, const char* name,
                    const char* type, const std::function<int(sd_bus_message*)>& read) {
  return ask_item(
      item, path, interface, name,
      [&](sd_bus* bus, const char* destination, sd_bus_message** reply, sd_bus_error* error) {
        // sd-bus checks the property against `type` and opens the variant around it, so the reader
        // starts directly at the value.
        return sd_bus_get_property(bus, destination, path, interface, name, error, reply, type);
      },
      read);
}

// Reads one a{sv} dictionary into the entry. Keys that are absent leave the entry's defaults, so
// an item that sends no "enabled" counts as enabled.
int read_properties(sd_bus_message* m, MenuLayoutEntry& entry) {
  int r = sd_bus_message_enter_container(m, 'a', "{sv}");
  if (r < 0) return r;
  // Entering returns 1 for another pair, 0 at the end of the array and a negative errno on
  // failure, which is why r is checked again after the loop.
  while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
    const char* key = nullptr;
    if ((r = sd_bus_message_read(m, "s", &key)) < 0) return r;
    const char* contents = nullptr;
    // A variant can only be read with its signature stated, so the signature is peeked at first.
    // Types other than string and boolean are skipped whole, to leave the cursor at the end of the
    // pair for the exit below.
    if ((r = sd_bus_message_peek_type(m, nullptr, &contents)) < 0) return r;
    if (std::strcmp(contents, "s") == 0) {
      const char* text = nullptr;
      if ((r = sd_bus_message_read(m, "v", "s", &text)) < 0) return r;
      if (std::strcmp(key, "label") == 0) entry.label = text;
      if (std::strcmp(key, "type") == 0) entry.separator = std::strcmp(text, "separator") == 0;
    } else if (std::strcmp(contents, "b") == 0) {
      int flag = 0;
      if ((r = sd_bus_message_read(m, "v", "b", &flag)) < 0) return r;
      if (std::strcmp(key, "enabled") == 0) entry.enabled = flag != 0;
    } else if ((r = sd_bus_message_skip(m, "v")) < 0) {
      return r;
    }
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
  }
  if (r < 0) return r;
  return sd_bus_message_exit_container(m);
}

// One (ia{sv}av) node and everything below it; the root itself is not listed.
int read_node(sd_bus_message* m, int depth, std::vector<MenuLayoutEntry>& entries) {
  int r = sd_bus_message_enter_container(m, 'r', "ia{sv}av");
  if (r < 0) return r;
  MenuLayoutEntry entry;
  entry.depth = depth;
  if ((r = sd_bus_message_read(m, "i", &entry.id)) < 0) return r;
  if ((r = read_properties(m, entry)) < 0) return r;
  // Adding the node before its children gives depth-first order. A root holding entry 1 (with
  // child 2) and entry 3 yields ids 1, 2, 3 at depths 1, 2, 1.
  if (depth > 0) entries.push_back(entry);
  if ((r = sd_bus_message_enter_container(m, 'a', "v")) < 0) return r;
  // Each child is a node wrapped in a variant, since a D-Bus signature cannot refer to itself. The
  // variant must be left again before the next child can be entered.
  while ((r = sd_bus_message_enter_container(m, 'v', "(ia{sv}av)")) > 0) {
    if ((r = read_node(m, depth + 1, entries)) < 0) return r;
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
  }
  if (r < 0) return r;
  if ((r = sd_bus_message_exit_container(m)) < 0) return r;
  return sd_bus_message_exit_container(m);
}

}  // namespace

// The watcher's methods; they run inside sd_bus_process with the watcher's lock held.
struct FakeWatcherMethods {
  // A registration names the item's bus name (or an object path on the caller's connection).
  static int register_item(sd_bus_message* call, void* userdata, sd_bus_error*) {
    auto& watcher = *static_cast<FakeStatusNotifierWatcher*>(userdata);
    const char* service = nullptr;
    if (int r = sd_bus_message_read(call, "s", &service); r < 0) return r;
    const char* sender = sd_bus_message_get_sender(call);
    // A registration by path is stored as the sender's unique name: "/Some/Path" sent from ":1.42"
    // becomes ":1.42". The path itself is dropped, and the queries use the fixed kItemPath and
    // kMenuPath. Registering twice adds two entries.
    watcher.items_.push_back(service[0] == '/' && sender ? sender : service);
    return sd_bus_reply_method_return(call, "");
  }
  static int host_registered(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                             sd_bus_error*) {
    // Always true, so an item that looks for a host before showing itself finds one.
    return sd_bus_message_append(reply, "b", 1);
  }
};

namespace {

// sd-bus keeps a pointer to this table rather than a copy, so it must outlive the service; static
// storage sees to that.
const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("RegisterStatusNotifierItem", "s", "", FakeWatcherMethods::register_item, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("IsStatusNotifierHostRegistered", "b", FakeWatcherMethods::host_registered, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

}  // namespace

Status FakeStatusNotifierWatcher::start() {
  // `this` comes back to register_item as userdata and is cast to this exact class, so the object
  // must stay where it is while the service runs.
  return service_.start(kWatcherPath, kWatcher, kVtable, this, kWatcher);
}

std::optional<std::string> FakeStatusNotifierWatcher::wait_for_item(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    {
      // The lock covers only the look at items_. Held through the sleep, it would keep
      // register_item from running and the wait could not succeed.
      std::lock_guard lock(service_.mutex());
      if (!items_.empty()) return items_.front();
    }
    // Checked after the look, so a limit of 0 still looks once and returns without sleeping.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Result<std::string> FakeStatusNotifierWatcher::text_property(const std::string& name) {
  const auto item = wait_for_item(std::chrono::milliseconds(0));
  if (!item) return fail("no item registered");
  std::string text;
  auto read = get_property(*item, kItemPath, kItemInterface, name.c_str(), "s", [&](sd_bus_message* m) {
    const char* value = nullptr;
    const int r = sd_bus_message_read(m, "s", &value);
    if (r >= 0) text = value;
    return r;
  });
  if (!read) return read.error();
  return text;
}

Result<std::string> FakeStatusNotifierWatcher::tooltip() {
  const auto item = wait_for_item(std::chrono::milliseconds(0));
  if (!item) return fail("no item registered");
  std::string title;
  auto read = get_property(*item, kItemPath, kItemInterface, "ToolTip", "(sa(iiay)ss)", [&](sd_bus_message* m) {
    const char *icon = nullptr, *text = nullptr, *body = nullptr;
    // The fields must be read in order, so the icon name is read and the pixmaps skipped to reach
    // the title. The struct is not exited, as nothing more is read from this reply.
    int r = sd_bus_message_enter_container(m, 'r', "sa(iiay)ss");
    if (r >= 0) r = sd_bus_message_read(m, "s", &icon);
    if (r >= 0) r = sd_bus_message_skip(m, "a(iiay)");
    if (r >= 0) r = sd_bus_message_read(m, "ss", &text, &body);
    if (r >= 0) title = text;
    return r;
  });
  if (!read) return read.error();
  return title;
}

Result<bool> FakeStatusNotifierWatcher::item_is_menu() {
  const auto item = wait_for_item(std::chrono::milliseconds(0));
  if (!item) return fail("no item registered");
  // sd-bus writes a boolean through an int pointer; a bool here would be too small for it.
  int flag = 0;
  auto read = get_property(*item, kItemPath, kItemInterface, "ItemIsMenu", "b",
                           [&](sd_bus_message* m) { return sd_bus_message_read(m, "b", &flag); });
  if (!read) return read.error();
  return flag != 0;
}

Result<std::vector<int>> FakeStatusNotifierWatcher::icon_size() {
  const auto item = wait_for_item(std::chrono::milliseconds(0));
  if (!item) return fail("no item registered");
  std::vector<int> size;
  auto read = get_property(*item, kItemPath, kItemInterface, "IconPixmap", "a(iiay)", [&](sd_bus_message* m) {
    int width = 0, height = 0;
    const void* bytes = nullptr;
    size_t count = 0;
    int r = sd_bus_message_enter_container(m, 'a', "(iiay)");
    if (r >= 0) r = sd_bus_message_enter_container(m, 'r', "iiay");
    if (r >= 0) r = sd_bus_message_read(m, "ii", &width, &height);
    if (r >= 0) r = sd_bus_message_read_array(m, 'y', &bytes, &count);
    // For a 22 by 22 icon with four bytes a pixel this gives {22, 22, 1936}. Only the byte count
    // is kept, as the bytes belong to the reply.
    if (r >= 0) size = {width, height, int(count)};
    return r;
  });
  if (!read) return read.error();
  return size;
}

Result<std::vector<MenuLayoutEntry>> FakeStatusNotifierWatcher::menu_layout() {
  const auto item = wait_for_item(std::chrono::milliseconds(0));
  if (!item) return fail("no item registered");
  std::vector<MenuLayoutEntry> entries;
  auto read = ask_item(
      *item, kMenuPath, kMenuInterface, "GetLayout",
      [](sd_bus* bus, const char* destination, sd_bus_message** reply, sd_bus_error* error) {
        // The arguments are the parent id 0 (the root), depth -1 (no limit) and an array of 0
        // property names, which asks for all properties.
        return sd_bus_call_method(bus, destination, kMenuPath, kMenuInterface, "GetLayout", error, reply, "iias", 0,
                                  -1, 0);
      },
      [&](sd_bus_message* m) {
        unsigned revision = 0;
        // The revision comes before the layout in the reply and must be consumed before read_node
        // can enter the root.
        const int r = sd_bus_message_read(m, "u", &revision);
        return r < 0 ? r : read_node(m, 0, entries);
      });
  if (!read) return read.error();
  return entries;
}

Status FakeStatusNotifierWatcher::activate(int x, int y) {
  const auto item = wait_for_item(std::chrono::milliseconds(0));
  if (!item) return fail("no item registered");
  return ask_item(
      *item, kItemPath, kItemInterface, "Activate",
      [x, y](sd_bus* bus, const char* destination, sd_bus_message** reply, sd_bus_error* error) {
        return sd_bus_call_method(bus, destination, kItemPath, kItemInterface, "Activate", error, reply, "ii", x, y);
      },
      nullptr);
}

Status FakeStatusNotifierWatcher::click_menu_entry(int id) {
  const auto item = wait_for_item(std::chrono::milliseconds(0));
  if (!item) return fail("no item registered");
  return ask_item(
      *item, kMenuPath, kMenuInterface, "Event",
      [id](sd_bus* bus, const char* destination, sd_bus_message** reply, sd_bus_error* error) {
        // The id is one that menu_layout() reported. The variant "v" takes two arguments, its
        // signature and its value, and the last argument is the timestamp.
        return sd_bus_call_method(bus, destination, kMenuPath, kMenuInterface, "Event", error, reply, "isvu", id,
                                  "clicked", "s", "", 0u);
      },
      nullptr);
}

}  // namespace quorvel::testing
