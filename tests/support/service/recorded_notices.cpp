/*
 * Keeps each post with an id and looks its action up in the process's pending list only when the
 * test reads it. This checks the link from id to action as well as the text. Posts may come from
 * other threads, so take() and the destructor first wait for posting to finish.
 */
#include "support/service/recorded_notices.h"

#include <atomic>
#include <utility>

#include "service/pending_notices.h"
#include "support/live_threads.h"

namespace quorvel::testing {
namespace {

struct ActionText {
  std::string operator()(const NoticeAction::Reveal& a) const { return "reveal " + a.path; }
  std::string operator()(const NoticeAction::Navigate& a) const { return "navigate " + a.page; }
  std::string operator()(const NoticeAction::ShowDate& a) const { return "show-date " + std::to_string(a.id); }
  std::string operator()(const NoticeAction::Preferences& a) const { return "preferences " + a.tab; }
  std::string operator()(const NoticeAction::Resume&) const { return "resume"; }
  std::string operator()(const NoticeAction::Update&) const { return "update"; }
};

// Far above the ids the scripted notifiers count from 1, which share the process's pending list.
std::uint32_t next_post_id() {
  // Shared by every recorder in the process, so two of them never hand out the same id; atomic
  // because posts can come from several threads.
  static std::atomic<std::uint32_t> next{1'000'000'000};
  return next++;
}

}  // namespace

std::string notice_text(const std::string& title, const std::string& body, const NoticeAction& action) {
  return title + " | " + body + " | " + std::visit(ActionText{}, action.kind);
}

// A thread still posting would use the mutex and list after they are gone, so wait for it here.
RecordedNotices::~RecordedNotices() { settle(); }

void RecordedNotices::post(const std::string& title, const std::string& body, Posted posted) {
  const std::uint32_t id = next_post_id();
  // Called without holding mutex_, so the callback may take locks of its own.
  posted(id);  // links the id to the notice's action before the post can be read
  std::lock_guard lock(mutex_);
  posts_.push_back({title, body, id});
}

std::vector<std::string> RecordedNotices::take() {
  // Without this wait, a notice still on its way would be missing now and turn up in a later call.
  settle();
  std::vector<Post> posts;
  {
    std::lock_guard lock(mutex_);
    // Swapped out under the lock, so the look-ups below don't hold up post().
    posts.swap(posts_);
  }
  std::vector<std::string> texts;
  for (const Post& post : posts) {
    // Two steps, post id to request and request to action; if either finds nothing the text ends
    // in "lost", which makes a broken link show up in the comparison.
    const auto request = pending_notices().request_of(post.id);
    const auto action = request ? pending_notices().find(*request) : std::nullopt;
    texts.push_back(action ? notice_text(post.title, post.body, *action) : post.title + " | " + post.body + " | lost");
  }
  return texts;
}

void RecordedNotices::settle() const { wait_for_threads_to_end("quorvel-notice", "a notice was still being posted"); }

}  // namespace quorvel::testing
