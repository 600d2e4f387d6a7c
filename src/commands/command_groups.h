// One registration function per group of related commands (each in its own file); the module's
// register_commands calls them all.
#pragma once

#include "ai/model_client.h"
#include "app/app_handle.h"
#include "app/dispatcher/dispatcher.h"
#include "lifeadmin/refresh/refresh_on_change.h"
#include "platform/file_manager_actions.h"
#include "service/panel_state.h"

namespace quorvel {

// get_settings, legal_status, accept_terms, save_settings, complete_onboarding, set_paused.
void register_settings_commands(Dispatcher& dispatcher, AppHandle& app);
// app_info, capabilities, take_crash, get_autostart, set_autostart, quit_app, test_notification,
// storage_cancel, take_menu_images.
void register_app_commands(Dispatcher& dispatcher, AppHandle& app);
// reveal, open_file, preview_files, open_trash, demo_reveal.
void register_file_commands(Dispatcher& dispatcher, AppHandle& app);
// suggested_folders, archive_info.
void register_folder_commands(Dispatcher& dispatcher, AppHandle& app);
// panel_hide, panel_resize, panel_open_main; the panel's height and placement live in `panel`.
void register_panel_commands(Dispatcher& dispatcher, AppHandle& app, PanelState& panel);
// storage_scan, storage_overview, storage_folder, storage_clear, trash_archive.
void register_space_commands(Dispatcher& dispatcher, AppHandle& app);
// scan, scan_folder.
void register_organize_commands(Dispatcher& dispatcher, AppHandle& app);
// list_proposals, approve.
void register_review_commands(Dispatcher& dispatcher, AppHandle& app);
// correct, ignore, forget_ignored.
void register_correction_commands(Dispatcher& dispatcher, AppHandle& app);
// get_status.
void register_status_commands(Dispatcher& dispatcher, AppHandle& app);
// list_sessions, session_actions, week_summary, undo_action, undo_session, undo_all.
void register_history_commands(Dispatcher& dispatcher, AppHandle& app);
// ai_status, as `model` finds it.
void register_ai_commands(Dispatcher& dispatcher, ModelClient& model);
// set_finder_menu; the file-manager actions live under `data_home` (a test takes it away).
void register_finder_menu_commands(Dispatcher& dispatcher, AppHandle& app, DataHomeFn data_home);
// patterns, preferences, delete_preference, confirm_destination, dismiss_pattern, reset_learning,
// approval_counts.
void register_learning_commands(Dispatcher& dispatcher, AppHandle& app);
// never_list, habits, set_never, set_habits.
void register_never_habit_commands(Dispatcher& dispatcher, AppHandle& app);
// folder_suggestions, set_folder_choice, folder_choices.
void register_folder_choice_commands(Dispatcher& dispatcher, AppHandle& app);
// reorganize_session, gather_company, waiting, rules, add_rule, delete_rule.
void register_reorganize_commands(Dispatcher& dispatcher, AppHandle& app, ModelClient& model);
// import_calendar, calendar_events, clear_calendar.
void register_calendar_commands(Dispatcher& dispatcher, AppHandle& app);
// search_files, search_before_event, file_insight, ask.
void register_search_commands(Dispatcher& dispatcher, AppHandle& app);
// companies, company_suggestions, entity_details, add_company, remove_company, dismiss_company,
// set_company_aliases, set_business.
void register_company_commands(Dispatcher& dispatcher, AppHandle& app);
// life_admin, locate_date, relink_date, dated_documents, dismiss_date, restore_date, keep_open;
// life_admin refreshes through `refreshes`, the process's one.
void register_life_admin_commands(Dispatcher& dispatcher, AppHandle& app, RefreshOnChange& refreshes);
// tax_preview, make_tax_pack.
void register_tax_commands(Dispatcher& dispatcher, AppHandle& app);
// estimate_images, image_info, process_images.
void register_image_commands(Dispatcher& dispatcher, AppHandle& app);
// notification_permission, enable_notifications.
void register_notification_commands(Dispatcher& dispatcher, AppHandle& app);
// check_update, install_update, send_report.
void register_update_commands(Dispatcher& dispatcher, AppHandle& app);
// demo_reset, demo_apply, demo_undo.
void register_demo_commands(Dispatcher& dispatcher, AppHandle& app);

}  // namespace quorvel
