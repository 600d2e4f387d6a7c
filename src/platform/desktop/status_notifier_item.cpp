/*
 * Publishes a tray icon and its menu as two D-Bus objects and answers the host's calls from the
 * state held in StatusNotifierItem. start() exports both objects, takes a bus name, hooks the
 * connection into the GLib loop and registers with the watcher. Incoming calls reach the static
 * callbacks through the vtables; those that lead to application code only queue a job in
 * deferred_, which run_deferred carries out once the bus has been drained. The setters change the
 * stored state first and then signal the host, which reads the new values back through the same
 * callbacks.
 */
#include "platform/desktop/status_notifier_item.h"

#include <glib.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstring>

#include "platform/desktop/sd_bus_source.h"
#include "platform/desktop/tray_icon_image.h"

namespace quorvel {
namespace {

// A watcher that is given just a bus name looks for the item at this path. The menu's path is
// found through the item's Menu property instead, so kMenuPath must be both exported and returned
// there.
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";

// `userdata` is the `this` that start() passes with the vtables, the match and the registration
// call.
StatusNotifierItem& self_of(void* userdata) { return *static_cast<StatusNotifierItem*>(userdata); }

// Returns the error code from the enclosing function when an sd-bus call fails.
#define TRY(call)            \
  do {                       \
    const int r_ = (call);   \
    if (r_ < 0) return r_;   \
  } while (false)

// Writes an array holding one (width, height, bytes) image. The pixels are produced on the first
// request and kept for later ones. As in the other append helpers, a failed step returns at once
// with containers still open, so the caller must give up the message.
int append_icon_pixmaps(sd_bus_message* m) {
  static const std::vector<std::uint8_t> pixels = tray_icon_argb();
  TRY(sd_bus_message_open_container(m, 'a', "(iiay)"));
  TRY(sd_bus_message_open_container(m, 'r', "iiay"));
  TRY(sd_bus_message_append(m, "ii", kTrayIconSize, kTrayIconSize));
  TRY(sd_bus_message_append_array(m, 'y', pixels.data(), pixels.size()));
  TRY(sd_bus_message_close_container(m));
  return sd_bus_message_close_container(m);
}

// Writes one {sv} dictionary entry, which is valid only inside an open a{sv} array.
int append_text_property(sd_bus_message* m, const char* name, const char* value) {
  TRY(sd_bus_message_open_container(m, 'e', "sv"));
  TRY(sd_bus_message_append(m, "s", name));
  TRY(sd_bus_message_append(m, "v", "s", value));
  return sd_bus_message_close_container(m);
}

int append_flag_property(sd_bus_message* m, const char* name, bool value) {
  TRY(sd_bus_message_open_container(m, 'e', "sv"));
  TRY(sd_bus_message_append(m, "s", name));
  // sd-bus reads a "b" argument from the variable arguments as an int, hence the conversion.
  TRY(sd_bus_message_append(m, "v", "b", int(value)));
  return sd_bus_message_close_container(m);
}

// The root carries no label or enabled flag, and a separator carries its type in their place. For
// example, an ordinary entry with children gets children-display, label and enabled, while a plain
// separator gets only type.
int append_entry_properties(sd_bus_message* m, const DbusMenuEntry& entry, bool root) {
  TRY(sd_bus_message_open_container(m, 'a', "{sv}"));
  if (root || !entry.children.empty()) TRY(append_text_property(m, "children-display", "submenu"));
  if (entry.separator) {
    TRY(append_text_property(m, "type", "separator"));
  } else if (!root) {
    TRY(append_text_property(m, "label", entry.label.c_str()));
    TRY(append_flag_property(m, "enabled", entry.enabled));
  }
  return sd_bus_message_close_container(m);
}

// One node of GetLayout's answer, (ia{sv}av), with its children down to `depth` (-1: all).
int append_layout(sd_bus_message* m, const std::vector<DbusMenuEntry>& entries, int id, int depth) {
  TRY(sd_bus_message_open_container(m, 'r', "ia{sv}av"));
  TRY(sd_bus_message_append(m, "i", id));
  TRY(append_entry_properties(m, entries[size_t(id)], id == 0));
  TRY(sd_bus_message_open_container(m, 'a', "v"));
  // At depth 0 the children array is still written, but empty, because the node's signature
  // requires it.
  if (depth != 0) {
    for (int child : entries[size_t(id)].children) {
      TRY(sd_bus_message_open_container(m, 'v', "(ia{sv}av)"));
      // Each level down uses up one step of depth, while a negative depth stays -1 and never runs
      // out. With depth 1 from the root, the root lists its direct children and each of those is
      // written with depth 0, so without children of its own.
      TRY(append_layout(m, entries, child, depth < 0 ? -1 : depth - 1));
      TRY(sd_bus_message_close_container(m));
    }
  }
  TRY(sd_bus_message_close_container(m));
  return sd_bus_message_close_container(m);
}

}  // namespace

// The bus's callbacks; they run inside sd_bus_process on the main thread and leave whatever
// calls back into the application to run_deferred.
struct ItemCallbacks {
  // One getter serves all the string properties of the item and picks the value by property name,
  // so a string property added to kItemVtable also needs a branch here. set_title changes what
  // XAyatanaLabel returns; Title stays fixed.
  static int text(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void* userdata,
                  sd_bus_error*) {
    StatusNotifierItem& self = self_of(userdata);
    const std::string_view name(property);
    const char* value = name == "Category"        ? "ApplicationStatus"
                        : name == "Id"            ? "com.quorvel.app"
                        : name == "Title"         ? "Quorvel"
                        : name == "Status"        ? "Active"
                        : name == "XAyatanaLabel" ? self.title_.c_str()
                                                  : "";
    return sd_bus_message_append(reply, "s", value);
  }
  // False tells the host that the item handles a primary click itself, so it sends Activate rather
  // than opening the menu.
  static int item_is_menu(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                          sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 0);
  }
  static int menu_path(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "o", kMenuPath);
  }
  static int icon_pixmap(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                         sd_bus_error*) {
    return append_icon_pixmaps(reply);
  }
  // The structure's fields are icon name, icon images, title and text; tooltip_ goes in the title
  // field. The image array has to be opened and closed even with nothing in it, to keep the reply
  // in step with its signature.
  static int tool_tip(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                      sd_bus_error*) {
    TRY(sd_bus_message_open_container(reply, 'r', "sa(iiay)ss"));
    TRY(sd_bus_message_append(reply, "s", ""));
    TRY(sd_bus_message_open_container(reply, 'a', "(iiay)"));
    TRY(sd_bus_message_close_container(reply));
    TRY(sd_bus_message_append(reply, "ss", self_of(userdata).tooltip_.c_str(), ""));
    return sd_bus_message_close_container(reply);
  }

  // Activate(x, y): the primary click, a left-button release at that point.
  static int activate(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return click(call, userdata, TrayIconEvent::Button::Left);
  }
  static int secondary_activate(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return click(call, userdata, TrayIconEvent::Button::Middle);
  }
  static int click(sd_bus_message* call, void* userdata, TrayIconEvent::Button button) {
    StatusNotifierItem& self = self_of(userdata);
    int x = 0, y = 0;
    TRY(sd_bus_message_read(call, "ii", &x, &y));
    TrayIconEvent event{TrayIconEvent::Kind::Click, button, TrayIconEvent::ButtonState::Released, double(x),
                        double(y), 0, 0};
    // The job holds its own copies of the handler and the event, so it depends on neither the
    // message nor handlers_ when it runs. The reply below is sent first, so the host doesn't wait
    // for the application.
    if (self.handlers_.on_icon_event) {
      self.deferred_.push_back([handler = self.handlers_.on_icon_event, event] { handler(event); });
    }
    return sd_bus_reply_method_return(call, "");
  }
  // The host draws the menu itself from /MenuBar; scrolling means nothing here.
  static int nothing(sd_bus_message* call, void*, sd_bus_error*) { return sd_bus_reply_method_return(call, ""); }

  static int menu_version(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                          sd_bus_error*) {
    return sd_bus_message_append(reply, "u", 3u);
  }
  static int menu_text(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void*,
                       sd_bus_error*) {
    return sd_bus_message_append(reply, "s", std::strcmp(property, "TextDirection") == 0 ? "ltr" : "normal");
  }
  // The 0 is the element count of the string array, which makes it empty.
  static int menu_theme_path(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                             sd_bus_error*) {
    return sd_bus_message_append(reply, "as", 0);
  }

  // The call's third argument, a list of property names, is not read: every node is sent with its
  // full property set.
  static int get_layout(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    StatusNotifierItem& self = self_of(userdata);
    int parent = 0, depth = -1;
    TRY(sd_bus_message_read(call, "ii", &parent, &depth));
    // The id comes from the host and may belong to an earlier menu, so it is checked before it
    // indexes entries_.
    if (!known_entry(self.entries_, parent)) {
      return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "There is no such menu entry.");
    }
    sd_bus_message* reply = nullptr;
    TRY(sd_bus_message_new_method_return(call, &reply));
    // From here errors are carried in `r` rather than returned through TRY, so that the reply is
    // always released. The revision goes out with the layout so the host can match it to a
    // LayoutUpdated signal.
    int r = sd_bus_message_append(reply, "u", self.revision_);
    if (r >= 0) r = append_layout(reply, self.entries_, parent, depth);
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
  }
  // Answers the properties of several entries in one call. Ids that aren't in the menu are left
  // out of the answer instead of failing the whole call.
  static int get_group_properties(sd_bus_message* call, void* userdata, sd_bus_error*) {
    StatusNotifierItem& self = self_of(userdata);
    const void* ids = nullptr;
    size_t size = 0;
    TRY(sd_bus_message_read_array(call, 'i', &ids, &size));
    // read_array gives a pointer into the message and a size in bytes, so 12 bytes make 3 ids.
    std::vector<int> wanted(static_cast<const int*>(ids), static_cast<const int*>(ids) + size / sizeof(int));
    sd_bus_message* reply = nullptr;
    TRY(sd_bus_message_new_method_return(call, &reply));
    int r = sd_bus_message_open_container(reply, 'a', "(ia{sv})");
    for (int id : wanted) {
      // After a failed append the remaining ids are passed over too, and the error reaches the
      // return below.
      if (r < 0 || !known_entry(self.entries_, id)) continue;
      r = sd_bus_message_open_container(reply, 'r', "ia{sv}");
      if (r >= 0) r = sd_bus_message_append(reply, "i", id);
      if (r >= 0) r = append_entry_properties(reply, self.entries_[size_t(id)], id == 0);
      if (r >= 0) r = sd_bus_message_close_container(reply);
    }
    if (r >= 0) r = sd_bus_message_close_container(reply);
    if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
  }
  // Offers just "enabled" and "label" one at a time; the other properties are sent with GetLayout
  // and GetGroupProperties.
  static int get_property(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    StatusNotifierItem& self = self_of(userdata);
    int id = 0;
    const char* name = nullptr;
    TRY(sd_bus_message_read(call, "is", &id, &name));
    if (!known_entry(self.entries_, id)) {
      return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "There is no such menu entry.");
    }
    const DbusMenuEntry& entry = self.entries_[size_t(id)];
    if (std::strcmp(name, "enabled") == 0) return sd_bus_reply_method_return(call, "v", "b", int(entry.enabled));
    if (std::strcmp(name, "label") == 0) return sd_bus_reply_method_return(call, "v", "s", entry.label.c_str());
    return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "The entry has no such property.");
  }
  // The chosen item's handler runs after this call returns.
  static void menu_event(StatusNotifierItem& self, int id, const char* event) {
    auto item = chosen_item(self.entries_, id, event);
    // chosen_item gives nothing when the event isn't a choice of an item, and then no job is
    // queued.
    if (!item || !self.handlers_.on_menu_choice) return;
    self.deferred_.push_back([handler = self.handlers_.on_menu_choice, item = std::move(*item)] { handler(item); });
  }
  static int event(sd_bus_message* call, void* userdata, sd_bus_error*) {
    int id = 0;
    const char* name = nullptr;
    TRY(sd_bus_message_read(call, "is", &id, &name));
    menu_event(self_of(userdata), id, name);
    return sd_bus_reply_method_return(call, "");
  }
  // Handles a batch of events in order, queueing a job for each choice just as a single Event call
  // would.
  static int event_group(sd_bus_message* call, void* userdata, sd_bus_error*) {
    TRY(sd_bus_message_enter_container(call, 'a', "(isvu)"));
    for (;;) {
      int r = sd_bus_message_enter_container(call, 'r', "isvu");
      if (r < 0) return r;
      // Zero means the array has no more elements, whereas a negative value is a read error.
      if (r == 0) break;
      int id = 0;
      const char* name = nullptr;
      TRY(sd_bus_message_read(call, "is", &id, &name));
      menu_event(self_of(userdata), id, name);
      // The event's data and timestamp aren't used, but sd-bus refuses to leave a structure that
      // still has unread fields.
      TRY(sd_bus_message_skip(call, "vu"));
      TRY(sd_bus_message_exit_container(call));
    }
    TRY(sd_bus_message_exit_container(call));
    return sd_bus_reply_method_return(call, "ai", 0);
  }
  // False says the menu needs no refresh before it opens, since set_menu announces changes as they
  // happen.
  static int about_to_show(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "b", 0);
  }
  static int about_to_show_group(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "aiai", 0, 0);
  }

  // Receives the answer to register_with_watcher. An error reply isn't fatal: the item stays
  // exported and registers again when a watcher appears.
  static int registered(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    StatusNotifierItem& self = self_of(userdata);
    if (!sd_bus_message_is_method_error(reply, nullptr)) {
      self.told_no_watcher_ = false;
      return 0;
    }
    // The line is logged once per run of failures. A successful registration clears the flag, so a
    // later failure is reported again.
    if (!self.told_no_watcher_ && self.handlers_.log) {
      self.told_no_watcher_ = true;
      self.deferred_.push_back([log = self.handlers_.log] {
        log("tray: the desktop shows no tray icons (no StatusNotifierWatcher); Quorvel runs without one");
      });
    }
    return 0;
  }
  // The match in start() lets through only changes of the watcher's own name. An unreadable signal
  // is ignored.
  static int watcher_owner_changed(sd_bus_message* signal, void* userdata, sd_bus_error*) {
    const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
    if (sd_bus_message_read(signal, "sss", &name, &old_owner, &new_owner) < 0) return 0;
    // An empty new owner means the watcher has gone. A non-empty one is a newly started or
    // replaced watcher that doesn't know this item yet, so it has to be told.
    if (new_owner && *new_owner) self_of(userdata).register_with_watcher();
    return 0;
  }
};

namespace {

// The signatures here must agree with what each callback reads and appends. CONST marks values
// that stay the same for the item's lifetime; ToolTip and XAyatanaLabel lack it because the
// setters change them and announce that with NewToolTip and XAyatanaNewLabel.
const sd_bus_vtable kItemVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Category", "s", ItemCallbacks::text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Id", "s", ItemCallbacks::text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Title", "s", ItemCallbacks::text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", ItemCallbacks::text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconName", "s", ItemCallbacks::text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", ItemCallbacks::icon_pixmap, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ItemIsMenu", "b", ItemCallbacks::item_is_menu, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Menu", "o", ItemCallbacks::menu_path, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", ItemCallbacks::tool_tip, 0, 0),
    SD_BUS_PROPERTY("XAyatanaLabel", "s", ItemCallbacks::text, 0, 0),
    SD_BUS_PROPERTY("XAyatanaLabelGuide", "s", ItemCallbacks::text, 0, 0),
    SD_BUS_METHOD("Activate", "ii", "", ItemCallbacks::activate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SecondaryActivate", "ii", "", ItemCallbacks::secondary_activate, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ContextMenu", "ii", "", ItemCallbacks::nothing, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Scroll", "is", "", ItemCallbacks::nothing, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("NewTitle", "", 0),
    SD_BUS_SIGNAL("NewIcon", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_SIGNAL("NewStatus", "s", 0),
    SD_BUS_SIGNAL("XAyatanaNewLabel", "ss", 0),
    SD_BUS_VTABLE_END};

// The menu's contents are not properties of this object: the host fetches them with GetLayout and
// learns of changes through LayoutUpdated.
const sd_bus_vtable kMenuVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Version", "u", ItemCallbacks::menu_version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("TextDirection", "s", ItemCallbacks::menu_text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", ItemCallbacks::menu_text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconThemePath", "as", ItemCallbacks::menu_theme_path, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", ItemCallbacks::get_layout, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", ItemCallbacks::get_group_properties,
                  SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetProperty", "is", "v", ItemCallbacks::get_property, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Event", "isvu", "", ItemCallbacks::event, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("EventGroup", "a(isvu)", "ai", ItemCallbacks::event_group, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AboutToShow", "i", "b", ItemCallbacks::about_to_show, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AboutToShowGroup", "ai", "aiai", ItemCallbacks::about_to_show_group, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
    SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
    SD_BUS_SIGNAL("ItemActivationRequested", "iu", 0),
    SD_BUS_VTABLE_END};

// sd-bus reports failure as a negative errno, so the sign is turned for strerror: -2 gives the
// text for error 2.
Status failed(const char* what, int result) { return fail(std::string(what) + ": " + std::strerror(-result)); }

}  // namespace

// Only stores state; nothing touches the bus until start(). number_menu puts each entry at the
// index equal to its id, with the root at 0, and the callbacks rely on that when they index
// entries_.
StatusNotifierItem::StatusNotifierItem(std::string tooltip, TrayMenu menu, Handlers handlers)
    : tooltip_(std::move(tooltip)), entries_(number_menu(menu)), handlers_(std::move(handlers)) {}

StatusNotifierItem::~StatusNotifierItem() {
  // The source goes first so that the loop can no longer dispatch into this object. Releasing it
  // also drops the source's own bus reference. It is null if start() didn't get as far as
  // attaching it.
  if (source_) {
    g_source_destroy(source_);
    g_source_unref(source_);
  }
  // Sends what is still queued before closing, and accepts null when the connection was never
  // opened.
  sd_bus_flush_close_unref(bus_);
}

// Each step relies on the ones before it, and the first failure ends the sequence. Whatever had
// been opened by then stays in the members for the destructor to release.
Status StatusNotifierItem::start() {
  if (int r = sd_bus_open_user(&bus_); r < 0) {
    // Keeps the setters and the destructor treating the item as unconnected.
    bus_ = nullptr;
    return failed("couldn't reach the session bus", r);
  }
  // The process id keeps the names of several running instances apart; process 4242 asks for
  // org.kde.StatusNotifierItem-4242-1.
  service_name_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
  // With no slot requested, the registration lasts as long as the connection. It keeps a raw
  // `this`, so the object must stay at the same address, which the deleted copy operations help to
  // ensure. Both objects are exported before the name is taken, so a host that finds the name also
  // finds them.
  if (int r = sd_bus_add_object_vtable(bus_, nullptr, kItemPath, kItemInterface, kItemVtable, this); r < 0) {
    return failed("couldn't export the tray icon", r);
  }
  if (int r = sd_bus_add_object_vtable(bus_, nullptr, kMenuPath, kMenuInterface, kMenuVtable, this); r < 0) {
    return failed("couldn't export the tray menu", r);
  }
  if (int r = sd_bus_request_name(bus_, service_name_.c_str(), 0); r < 0) return failed("couldn't take a bus name", r);
  const std::string match = std::string("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                                        "member='NameOwnerChanged',arg0='") + kWatcher + "'";
  // Watching begins before the first registration, so a watcher that starts in between isn't
  // missed.
  if (int r = sd_bus_add_match(bus_, nullptr, match.c_str(), &ItemCallbacks::watcher_owner_changed, this); r < 0) {
    return failed("couldn't watch for a tray host", r);
  }
  // The callback captures `this`, so the source must not outlive the item. Until it is attached,
  // nothing processes incoming calls or the reply to the registration.
  source_ = attach_sd_bus_source(bus_, [this] { run_deferred(); });
  if (!source_) return fail("couldn't serve the tray icon's bus connection");
  register_with_watcher();
  return {};
}

// Asynchronous so that a slow or absent watcher doesn't hold up the GTK loop; the outcome arrives
// in `registered` during a later dispatch. service_name_ must already be set.
void StatusNotifierItem::register_with_watcher() {
  (void)sd_bus_call_method_async(bus_, nullptr, kWatcher, kWatcherPath, kWatcher, "RegisterStatusNotifierItem",
                                 &ItemCallbacks::registered, this, "s", service_name_.c_str());
}

// For signals without arguments. Before start() it does nothing, but the setters have stored their
// values by then, and the getters serve those once the item is exported.
void StatusNotifierItem::emit(const char* path, const char* interface, const char* member) {
  if (bus_) (void)sd_bus_emit_signal(bus_, path, interface, member, "");
}

// Replaces the whole tree and numbers it anew, so an id the host still holds may now mean another
// entry or none.
void StatusNotifierItem::set_menu(const TrayMenu& menu) {
  entries_ = number_menu(menu);
  // Must rise before the signal so that the signal and the next GetLayout give the same number:
  // the first change announces 2, as the count starts at 1. The 0 in the signal names the root,
  // meaning the entire menu has changed.
  ++revision_;
  if (bus_) (void)sd_bus_emit_signal(bus_, kMenuPath, kMenuInterface, "LayoutUpdated", "ui", revision_, 0);
}

void StatusNotifierItem::set_tooltip(std::string tooltip) {
  tooltip_ = std::move(tooltip);
  emit(kItemPath, kItemInterface, "NewToolTip");
}

// This signal carries the new label itself, followed by its guide, so it can't go through emit,
// which sends no arguments.
void StatusNotifierItem::set_title(std::string title) {
  title_ = std::move(title);
  if (bus_) (void)sd_bus_emit_signal(bus_, kItemPath, kItemInterface, "XAyatanaNewLabel", "ss", title_.c_str(), "");
}

void StatusNotifierItem::run_deferred() {
  std::vector<std::function<void()>> ready;
  // Taking the list first leaves deferred_ empty, so a job that leads to more work being queued
  // can't disturb this loop; the new work waits for the next call.
  ready.swap(deferred_);
  for (auto& job : ready) job();
}

}  // namespace quorvel
