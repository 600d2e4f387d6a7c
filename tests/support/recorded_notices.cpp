/*
 * Replaces the application's service hooks with lambdas that record into this object under its
 * mutex. Notices are turned into text as they arrive, so take() just hands over the list.
 */
#include "support/recorded_notices.h"

#include <utility>

namespace quorvel::testing {
namespace {

// Visitor for the action variant; std::visit won't compile if an alternative has no overload here.
struct ActionText {
  std::string operator()(const NoticeAction::Reveal& a) const { return "reveal " + a.path; }
  std::string operator()(const NoticeAction::Navigate& a) const { return "navigate " + a.page; }
  std::string operator()(const NoticeAction::ShowDate& a) const { return "show-date " + std::to_string(a.id); }
  std::string operator()(const NoticeAction::Preferences& a) const { return "preferences " + a.tab; }
  std::string operator()(const NoticeAction::Resume&) const { return "resume"; }
  std::string operator()(const NoticeAction::Update&) const { return "update"; }
};

}  // namespace

std::string notice_text(const std::string& title, const std::string& body, const NoticeAction& action) {
  return title + " | " + body + " | " + std::visit(ActionText{}, action.kind);
}

RecordedNotices::RecordedNotices() {
  Services hooks;
  // The hooks capture `this`, so the object must stay in place while they are installed; the
  // destructor swaps in an empty set.
  hooks.send_notice = [this](AppHandle&, std::string title, std::string body, NoticeAction action) {
    std::lock_guard lock(mutex_);
    sent_.push_back(notice_text(title, body, action));
  };
  hooks.refresh_tray = [this](AppHandle&) {
    std::lock_guard lock(mutex_);
    ++tray_refreshes_;
  };
  set_services(std::move(hooks));
}

RecordedNotices::~RecordedNotices() { set_services(Services{}); }

std::vector<std::string> RecordedNotices::take() {
  std::lock_guard lock(mutex_);
  // Leaves an empty list behind, so a second call in a row answers nothing. The tray count is not
  // reset.
  return std::exchange(sent_, {});
}

int RecordedNotices::tray_refreshes() const {
  std::lock_guard lock(mutex_);
  return tray_refreshes_;
}

}  // namespace quorvel::testing
