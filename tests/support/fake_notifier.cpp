/*
 * Plays a notifier from values a test sets beforehand, with one mutex around its state. post()
 * records the message and reports the outcome at once or keeps the callback for answer_held(),
 * while click() passes an id to the handler given to on_click(). Callbacks run after the lock is
 * dropped, so they can call this object again without a deadlock.
 */
#include "support/fake_notifier.h"

namespace quorvel::testing {

bool FakeNotifier::available() {
  std::lock_guard lock(mutex_);
  return available_;
}

std::vector<std::string> FakeNotifier::capabilities() {
  std::lock_guard lock(mutex_);
  return capabilities_;
}

void FakeNotifier::post(const std::string& title, const std::string& body, Notifier::Posted posted) {
  // Only a starting value; it is replaced below before posted() gets it.
  Result<std::uint32_t> outcome = fail("");
  {
    std::lock_guard lock(mutex_);
    posts_.push_back({title, body});
    if (answer_ == Answer::Never) {
      // The post is recorded but takes no id until answer_held() gives it one.
      held_.push_back(std::move(posted));
      return;
    }
    // Only a sent post uses up an id: if the next is 5, then sent, refused, sent gives 5, a
    // failure and 6.
    outcome = answer_ == Answer::Sent ? Result<std::uint32_t>(next_id_++) : Result<std::uint32_t>(fail(refusal_));
  }
  posted(std::move(outcome));
}

void FakeNotifier::on_click(Clicked clicked) {
  std::lock_guard lock(mutex_);
  clicked_ = std::move(clicked);
}

std::optional<int> FakeNotifier::permission_status(std::chrono::milliseconds) {
  std::lock_guard lock(mutex_);
  return status_;
}

PermissionAnswer FakeNotifier::request_permission(std::chrono::milliseconds) {
  std::lock_guard lock(mutex_);
  ++requests_;
  // From here on permission_status() reports the status set for after the request; asking again
  // leaves it the same.
  status_ = status_after_;
  return request_answer_;
}

void FakeNotifier::open_settings() {
  std::lock_guard lock(mutex_);
  ++settings_opened_;
}

void FakeNotifier::set_available(bool available) {
  std::lock_guard lock(mutex_);
  available_ = available;
}

void FakeNotifier::set_capabilities(std::vector<std::string> capabilities) {
  std::lock_guard lock(mutex_);
  capabilities_ = std::move(capabilities);
}

void FakeNotifier::set_answer(Answer answer, std::string refusal) {
  std::lock_guard lock(mutex_);
  answer_ = answer;
  refusal_ = std::move(refusal);
}

void FakeNotifier::set_permission(std::optional<int> status, PermissionAnswer answer, std::optional<int> status_after) {
  std::lock_guard lock(mutex_);
  status_ = status;
  request_answer_ = std::move(answer);
  status_after_ = status_after;
}

std::vector<std::uint32_t> FakeNotifier::answer_held() {
  std::vector<Notifier::Posted> held;
  std::vector<std::uint32_t> ids;
  {
    std::lock_guard lock(mutex_);
    // The swap empties held_ under the lock, so no callback runs twice, and a post held while
    // these run waits for the next call. Ids follow posting order: three held posts with 5 next
    // get 5, 6 and 7.
    held.swap(held_);
    for (size_t i = 0; i < held.size(); ++i) ids.push_back(next_id_++);
  }
  for (size_t i = 0; i < held.size(); ++i) held[i](ids[i]);
  return ids;
}

void FakeNotifier::click(std::uint32_t id) {
  Clicked clicked;
  {
    std::lock_guard lock(mutex_);
    clicked = clicked_;
  }
  // Without a handler the click does nothing.
  if (clicked) clicked(id);
}

std::vector<FakeNotifier::Posted> FakeNotifier::posts() const {
  std::lock_guard lock(mutex_);
  return posts_;
}

int FakeNotifier::permission_requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int FakeNotifier::settings_opened() const {
  std::lock_guard lock(mutex_);
  return settings_opened_;
}

}  // namespace quorvel::testing
