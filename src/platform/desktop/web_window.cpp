/*
 * Builds a GTK window around one WebKit view and turns toolkit signals into calls of the hooks.
 * The constructor connects the static functions of WebWindowSignals with `this` as their data.
 * launch() records the page's origin and raises launching_ before it loads the address. From then
 * on decide_policy measures navigations against that origin, and the first redirect, commit or
 * failure lowers launching_ and calls on_launched. Until launch() has run the origin is empty, so
 * on_origin refuses every address.
 */
#include "platform/desktop/web_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>

namespace quorvel {
namespace {

WebWindow& self_of(gpointer data) { return *static_cast<WebWindow*>(data); }

// "scheme://host:port" of an absolute address; empty when it has none.
std::string origin_of(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  return url.substr(0, url.find('/', scheme + 3));
}

// The schemes handed to the outside; decide_policy drops any other address that is off the origin.
bool opens_elsewhere(const std::string& uri) {
  return uri.starts_with("https://") || uri.starts_with("http://") || uri.starts_with("mailto:");
}

// Undecorated windows over a compositor get an alpha channel, so the page's corners can be clear.
void use_alpha_visual(GtkWidget* window) {
  GdkScreen* screen = gtk_widget_get_screen(window);
  GdkVisual* visual = gdk_screen_get_rgba_visual(screen);
  // Without an RGBA visual or a compositor the window keeps its default visual and is opaque.
  if (!visual || !gdk_screen_is_composited(screen)) return;
  // GTK takes a new visual only before the widget is realized, so this has to run before the
  // window is first shown.
  gtk_widget_set_visual(window, visual);
  gtk_widget_set_app_paintable(window, TRUE);
}

}  // namespace

struct WebWindowSignals {
  static gboolean delete_event(GtkWidget*, GdkEvent*, gpointer data) {
    self_of(data).hooks_.on_event(WindowEvent::CloseRequested);
    return TRUE;  // the handlers decide; the window is never destroyed here
  }
  static gboolean focus_in(GtkWidget*, GdkEvent*, gpointer data) {
    self_of(data).hooks_.on_event(WindowEvent::Focused);
    return FALSE;
  }
  static gboolean focus_out(GtkWidget*, GdkEvent*, gpointer data) {
    self_of(data).hooks_.on_event(WindowEvent::Unfocused);
    return FALSE;
  }
  static gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                gpointer data) {
    // A response decision is not a navigation decision, so the cast below would not hold for it.
    // FALSE leaves it to WebKit's default.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebWindow& self = self_of(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string target = uri ? uri : "";
    // A request for a new window fails this test even when its target is on the origin, so it
    // falls through to the ignore below.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && self.on_origin(target)) {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    if (!self.on_origin(target) && opens_elsewhere(target)) self.hooks_.open_elsewhere(target);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  static void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_REDIRECTED || event == WEBKIT_LOAD_COMMITTED) launched(self_of(data));
  }
  static gboolean load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) {
    launched(self_of(data));
    // FALSE lets WebKit carry on with its own handling of the failure.
    return FALSE;
  }
  static void launched(WebWindow& self) {
    // A redirect is followed by a commit, so this can run twice for one launch; the flag lets only
    // the first call through. It is lowered before the hook runs, so a launch() made from the hook
    // keeps its own flag.
    if (!self.launching_) return;
    self.launching_ = false;
    self.hooks_.on_launched();
  }
};

WebWindow::WebWindow(const WindowConfig& config, WebKitWebContext* context, WebWindowHooks hooks)
    : hooks_(std::move(hooks)), resizable_(config.resizable) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // A reference of our own keeps window_ valid until the destructor's unref, even after the widget
  // has been destroyed.
  g_object_ref_sink(window_);
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_role(window, config.label.c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_focus_on_map(window, config.focused);
  if (config.centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  if (config.min_width > 0 || config.min_height > 0) {
    GdkGeometry hints{};
    hints.min_width = config.min_width;
    hints.min_height = config.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (config.all_workspaces) gtk_window_stick(window);
  if (!config.decorations) {
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
  }
  if (config.transparent) use_alpha_visual(window_);

  view_ = webkit_web_view_new_with_context(context);
  if (config.transparent) {
    // The view paints an opaque background of its own, so it must be cleared as well as the
    // window.
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view_), &clear);
  }
  // GTK sizes a window that can't be resized by its content's request, not by the default size, so
  // the view has to carry the size.
  if (!config.resizable) gtk_widget_set_size_request(view_, config.width, config.height);
  gtk_container_add(GTK_CONTAINER(window_), view_);
  gtk_widget_show(view_);

  g_signal_connect(window_, "delete-event", G_CALLBACK(WebWindowSignals::delete_event), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(WebWindowSignals::focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(WebWindowSignals::focus_out), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(WebWindowSignals::decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(WebWindowSignals::load_changed), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(WebWindowSignals::load_failed), this);
}

WebWindow::~WebWindow() {
  // Handlers go first, because destroying the window can still emit signals. The view belongs to
  // the window, so its handlers must also go before the destroy.
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  gtk_widget_destroy(window_);
  g_object_unref(window_);
}

void WebWindow::launch(const std::string& url) {
  // Set before the load starts, because decide_policy already checks this first navigation against
  // it.
  origin_ = origin_of(url);
  launching_ = true;
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), url.c_str());
}

bool WebWindow::on_origin(const std::string& uri) const {
  return !origin_.empty() && (uri == origin_ || uri.starts_with(origin_ + "/"));
}

void WebWindow::show() {
  gtk_window_deiconify(GTK_WINDOW(window_));
  gtk_window_present(GTK_WINDOW(window_));
}

void WebWindow::hide() { gtk_widget_hide(window_); }

bool WebWindow::visible() const { return gtk_widget_get_visible(window_); }

void WebWindow::focus() {
  gtk_window_present(GTK_WINDOW(window_));
  gtk_widget_grab_focus(view_);
}

void WebWindow::set_size(double width, double height) {
  if (!resizable_) gtk_widget_set_size_request(view_, int(width), int(height));
  gtk_window_resize(GTK_WINDOW(window_), int(width), int(height));
}

void WebWindow::move_to(int x, int y) {
  // GTK moves windows in logical pixels: at scale 2 a physical x of 301 becomes 150.
  const int scale = std::max(gtk_widget_get_scale_factor(window_), 1);
  gtk_window_move(GTK_WINDOW(window_), x / scale, y / scale);
}

}  // namespace quorvel
