// FakeNotifier: a notifier that answers as the test scripts it: posts are sent (with ids 1, 2, …),
// refused with a reason, or never answered (until answer_held); clicks come from click(id). It
// records the notices posted, the permission requests and the opened settings. Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifier.h"

namespace quorvel::testing {

class FakeNotifier final : public Notifier {
 public:
  enum class Answer { Sent, Refused, Never };
  struct Posted {
    std::string title;
    std::string body;
  };

  bool available() override;
  std::vector<std::string> capabilities() override;
  void post(const std::string& title, const std::string& body, Notifier::Posted posted) override;
  void on_click(Clicked clicked) override;
  std::optional<int> permission_status(std::chrono::milliseconds bound) override;
  PermissionAnswer request_permission(std::chrono::milliseconds bound) override;
  void open_settings() override;

  // The script.
  void set_available(bool available);
  void set_capabilities(std::vector<std::string> capabilities);
  void set_answer(Answer answer, std::string refusal = {});
  // The permission state; the request's answer, after which the state becomes `status_after`.
  void set_permission(std::optional<int> status, PermissionAnswer answer = {true, std::nullopt},
                      std::optional<int> status_after = 2);

  // Answers the posts held back by Answer::Never, as sent; their ids.
  std::vector<std::uint32_t> answer_held();
  // The user clicks the notice with this id.
  void click(std::uint32_t id);

  std::vector<Posted> posts() const;
  int permission_requests() const;
  int settings_opened() const;

 private:
  mutable std::mutex mutex_;
  bool available_ = true;
  std::vector<std::string> capabilities_;
  Answer answer_ = Answer::Sent;
  std::string refusal_;
  std::optional<int> status_ = 2;
  PermissionAnswer request_answer_{true, std::nullopt};
  std::optional<int> status_after_ = 2;
  std::uint32_t next_id_ = 1;
  std::vector<Posted> posts_;
  std::vector<Notifier::Posted> held_;
  Clicked clicked_;
  int requests_ = 0;
  int settings_opened_ = 0;
};

}  // namespace quorvel::testing
