// What a click on a tray menu item does: bring the main window forward and tell the page what to
// show, show, open or undo a recent move, undo the last batch, pause or resume, tidy up now, quit.
// Item ids are looked up again at click time, so an item of an older menu acts on today's data.
// Runs on the shell's main thread; takes the settings lock before the database lock and sends
// events and refreshes the tray only after releasing them. Every failure inside is ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_handle.h"

namespace quorvel {

void handle_tray_menu_event(AppHandle& app, const std::string& item_id);

// "Tidy up now": an organise pass over the watched folders (moves only once onboarded; the
// summary is dropped), then "quorvel://updated" and a tray refresh. The body of the tray's scan
// thread; waits for the database lock behind any running organise pass.
void run_tray_scan(AppHandle& app);

// The number of an item id: a signed 64-bit decimal, digits after at most one "+" or "-" and
// nothing else; none otherwise (an overflow included).
std::optional<std::int64_t> parse_item_number(std::string_view text);

}  // namespace quorvel
