// Fuzz target: the reading of the desktop's menu events (Event and EventGroup calls) on a tray
// menu of the program's shape. The input is a run of events as their decoded values: a 4-byte
// little-endian entry id, then the event's name up to a zero byte. An event chooses at most the
// item id of the entry it names, and only when "clicked".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/desktop/dbus_menu_entries.h"

namespace {

quorvel::TrayMenu program_menu() {
  quorvel::TrayMenuItem move{"", "invoice_march.pdf  →  Finance"};
  move.children = {{"reveal:7", "Show in folder"}, {"undo:7", "Undo this move", false}};
  return {{"open", "Open Quorvel"}, {"", "", true, true}, move, {"pause", "Pause organising"}, {"quit", "Quit"}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  static const std::vector<DbusMenuEntry> entries = number_menu(program_menu());
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (rest.size() >= 4) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) bits |= uint32_t{static_cast<unsigned char>(rest[i])} << (8 * i);
    int id = 0;
    std::memcpy(&id, &bits, sizeof id);
    rest.remove_prefix(4);
    const std::string_view event = rest.substr(0, rest.find('\0'));
    rest.remove_prefix(std::min(rest.size(), event.size() + 1));

    const auto item = chosen_item(entries, id, event);
    if (!item) continue;
    if (event != "clicked" || !known_entry(entries, id) || item->empty() || *item != entries[size_t(id)].item_id)
      __builtin_trap();
  }
  return 0;
}
