/*
 * Stands in where there is no notification service: every question gets an empty or negative
 * answer and every post is refused.
 */
#include "platform/notifier.h"

namespace quorvel {
namespace {

class NoNotifier final : public Notifier {
 public:
  bool available() override { return false; }
  std::vector<std::string> capabilities() override { return {}; }
  void post(const std::string&, const std::string&, Posted posted) override {
    // Runs before `post` returns, on the caller's thread, so the caller must not hold a lock that
    // the callback takes.
    posted(fail("no notification service on the session bus"));
  }
  void on_click(Clicked) override {}
  std::optional<int> permission_status(std::chrono::milliseconds) override { return std::nullopt; }
  PermissionAnswer request_permission(std::chrono::milliseconds) override { return {}; }
  void open_settings() override {}
};

}  // namespace

Notifier& no_notifier() {
  // Made on the first call and shared by all callers; it holds no state.
  static NoNotifier notifier;
  return notifier;
}

}  // namespace quorvel
