/*
 * Describes two windows that load the same page, both starting from page_window. Only the main
 * window is in the AppConfig list, which run_app hands to the shell; the panel has a function of
 * its own.
 */
#include "app/startup/app_config.h"

namespace quorvel {
namespace {

// A window showing the interface's page, titled "Quorvel".
WindowConfig page_window(std::string label, int width, int height) {
  WindowConfig window;
  window.label = std::move(label);
  window.page = "index.html";
  window.title = "Quorvel";
  window.width = width;
  window.height = height;
  return window;
}

}  // namespace

AppConfig build_app_config() {
  WindowConfig main_window = page_window("main", 1120, 740);
  main_window.min_width = 640;
  main_window.min_height = 520;
  main_window.centered = true;
  main_window.title_hidden = true;
  main_window.visible = true;
  // run_app gives the notifier this same identifier as a separate literal, so a change here
  // doesn't reach it.
  return AppConfig{"com.quorvel.app", {main_window}};
}

WindowConfig panel_window_config() {
  WindowConfig panel = page_window("panel", 380, 420);
  panel.resizable = false;
  panel.visible = false;
  panel.transparent = true;
  panel.decorations = false;
  panel.always_on_top = true;
  panel.focused = false;
  panel.all_workspaces = true;
  panel.shadow = false;
  return panel;
}

}  // namespace quorvel
