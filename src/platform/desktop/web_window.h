// WebWindow: one top-level GTK window with a WebKit view of the bridge's page, built from its
// WindowConfig. The view stays on the page's origin: links elsewhere go to `open_elsewhere`,
// and requests for new windows are refused. Closing only asks (CloseRequested); focus changes
// are reported. Lives on the desktop shell's main thread.
#pragma once

#include <functional>
#include <string>

#include "platform/shell.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebContext WebKitWebContext;

namespace quorvel {

struct WebWindowHooks {
  std::function<void(WindowEvent event)> on_event;
  std::function<void(const std::string& uri)> open_elsewhere;
  // The launch address has been answered (followed to the page, or refused): the next window
  // may ask for its own.
  std::function<void()> on_launched;
};

class WebWindow {
 public:
  WebWindow(const WindowConfig& config, WebKitWebContext* context, WebWindowHooks hooks);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  // Opens the single-use launch address; the page's origin is taken from it.
  void launch(const std::string& url);
  void show();
  void hide();
  bool visible() const;
  void focus();
  void set_size(double width, double height);
  // Top-left corner in physical pixels.
  void move_to(int x, int y);

 private:
  friend struct WebWindowSignals;

  bool on_origin(const std::string& uri) const;

  WebWindowHooks hooks_;
  bool resizable_;
  GtkWidget* window_ = nullptr;
  GtkWidget* view_ = nullptr;
  std::string origin_;
  bool launching_ = false;
};

}  // namespace quorvel
