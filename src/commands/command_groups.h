// One registration function per group of related commands (each in its own file); the module's
// register_commands calls them all.
#pragma once

#include "app/app_handle.h"
#include "app/dispatcher/dispatcher.h"

namespace quorvel {

// get_settings, legal_status, accept_terms.
void register_settings_commands(Dispatcher& dispatcher, AppHandle& app);
// app_info, capabilities, take_crash, get_autostart, set_autostart, quit_app, test_notification,
// storage_cancel, take_menu_images.
void register_app_commands(Dispatcher& dispatcher, AppHandle& app);
// reveal, open_file, preview_files, open_trash, demo_reveal.
void register_file_commands(Dispatcher& dispatcher, AppHandle& app);
// suggested_folders, archive_info.
void register_folder_commands(Dispatcher& dispatcher, AppHandle& app);
// panel_hide, panel_resize, panel_open_main.
void register_panel_commands(Dispatcher& dispatcher, AppHandle& app);
void register_space_commands(Dispatcher& dispatcher, AppHandle& app);
// notification_permission, enable_notifications.
void register_notification_commands(Dispatcher& dispatcher, AppHandle& app);
// check_update, install_update.
void register_update_commands(Dispatcher& dispatcher, AppHandle& app);

}  // namespace quorvel
