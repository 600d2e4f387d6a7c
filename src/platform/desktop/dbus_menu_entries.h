// The tray menu numbered as com.canonical.dbusmenu wants it: entry 0 is the root, the menu's
// items follow from 1 in depth-first order, each with the ids of its children; and the reading of
// the desktop's calls about it, from their decoded values. Pure, used by the StatusNotifierItem on
// the shell's main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell.h"

namespace quorvel {

struct DbusMenuEntry {
  std::string item_id;  // the TrayMenuItem's id; empty for the root
  std::string label;    // with "_" doubled, since a single one marks a mnemonic
  bool enabled = true;
  bool separator = false;
  std::vector<int> children;
};

// Index i holds the entry with dbusmenu id i.
std::vector<DbusMenuEntry> number_menu(const TrayMenu& menu);

// Whether a call's entry id names an entry of the menu.
bool known_entry(const std::vector<DbusMenuEntry>& entries, int id);

// The item an Event call chooses: "clicked" on an entry with an item id; none for any other
// event or entry.
std::optional<std::string> chosen_item(const std::vector<DbusMenuEntry>& entries, int id, std::string_view event);

}  // namespace quorvel
