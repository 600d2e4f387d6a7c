// The tray menu numbered as com.canonical.dbusmenu wants it: entry 0 is the root, the menu's
// items follow from 1 in depth-first order, each with the ids of its children. Pure data, used
// by the StatusNotifierItem on the shell's main thread.
#pragma once

#include <string>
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

}  // namespace quorvel
