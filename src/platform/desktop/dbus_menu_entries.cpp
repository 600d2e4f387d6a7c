/*
 * Flattens the tray menu into a vector in which an entry's index is its id, then uses that index
 * to check and resolve the desktop's calls.
 */
#include "platform/desktop/dbus_menu_entries.h"

namespace quorvel {
namespace {

std::string without_mnemonics(const std::string& label) {
  std::string escaped;
  for (char c : label) {
    escaped += c;
    if (c == '_') escaped += '_';
  }
  return escaped;
}

// Each item takes the next free index and its whole submenu follows before its next sibling: A
// with children B and C, then D, become 1, 2, 3 and 4, and the root lists 1 and 4.
void add_children(std::vector<DbusMenuEntry>& entries, size_t parent, const std::vector<TrayMenuItem>& items) {
  for (const TrayMenuItem& item : items) {
    const int id = static_cast<int>(entries.size());
    // The parent is reached by index because push_back may move the entries.
    entries[parent].children.push_back(id);
    entries.push_back({item.id, without_mnemonics(item.label), item.enabled, item.separator, {}});
    add_children(entries, static_cast<size_t>(id), item.children);
  }
}

}  // namespace

std::vector<DbusMenuEntry> number_menu(const TrayMenu& menu) {
  std::vector<DbusMenuEntry> entries(1);
  add_children(entries, 0, menu);
  return entries;
}

bool known_entry(const std::vector<DbusMenuEntry>& entries, int id) { return id >= 0 && size_t(id) < entries.size(); }

std::optional<std::string> chosen_item(const std::vector<DbusMenuEntry>& entries, int id, std::string_view event) {
  if (!known_entry(entries, id) || event != "clicked") return std::nullopt;
  const std::string& item_id = entries[size_t(id)].item_id;
  // The root and items without an id, such as separators, choose nothing.
  if (item_id.empty()) return std::nullopt;
  return item_id;
}

}  // namespace quorvel
