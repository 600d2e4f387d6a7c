// The tray icon's menu, tooltip and title, rebuilt whole after every change of state: the dated
// documents that need attention, how much waits for review, the last moves (each a submenu to
// show, open or undo it) and the fixed commands. The menu is plain data; its item ids carry what a
// click needs (handle_tray_menu_event looks them up again). Any thread; each call takes the
// settings lock, then the database lock for its reads only, so never call it holding the database.
#pragma once

#include <filesystem>
#include <string>

#include "app/app_handle.h"
#include "platform/result.h"
#include "platform/shell.h"

namespace quorvel {

// The complete menu. Failed reads show as nothing (no dates, no count, no undo, no moves), so
// it always succeeds; the Result is the tray hook's shape.
Result<TrayMenu> build_tray_menu(AppHandle& app);

// Sets a new menu, the tooltip ("Quorvel — N to review" or "Quorvel — paused") and the title (the
// count when above 0) on the tray icon; nothing without one. Shell failures are ignored.
void refresh_tray(AppHandle& app);

// The folder that holds `path`, relative to home when inside it, its last two parts joined with
// " › ": "Finance › Invoices"; empty for a file directly in home.
std::string short_folder_display(const std::filesystem::path& path, const std::filesystem::path& home);

}  // namespace quorvel
