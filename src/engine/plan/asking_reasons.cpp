// The sentences that promise a question, one a line, as the planners write them (templates fill
// their "{}" placeholders).
#include "engine/plan/asking_reasons.h"

#include <algorithm>
#include <string_view>

#include "engine/folders/folder_plan_texts.h"
#include "engine/plan/plan_texts.h"

namespace quorvel {
namespace {

constexpr std::string_view kAskingReasons[] = {
    folder_texts::kGitChanges,
    folder_texts::kTerminalUse,
    folder_texts::kNoStackFolder,
    folder_texts::kKeysInSshConfig,
    folder_texts::kKeysUsedInTerminal,
    folder_texts::kMixed,
    folder_texts::kOnDesktop,
    folder_texts::kDifferentVersion,
    plan_texts::kChoseFolderOnce,
    plan_texts::kTurnedDown,
    plan_texts::kSshConfigPoints,
    plan_texts::kUsedFromTerminal,
};

// Whether the text is the template with its placeholders filled: the fixed pieces in order,
// the first at the start and the last at the end.
bool fills_template(std::string_view text, std::string_view pattern) {
  constexpr std::string_view kPlaceholder = "{}";
  size_t at = 0;
  bool first = true;
  while (true) {
    const size_t gap = pattern.find(kPlaceholder);
    const std::string_view piece = pattern.substr(0, gap);
    if (gap == std::string_view::npos) {
      return first ? text == piece : text.size() - at >= piece.size() && text.ends_with(piece);
    }
    if (first ? !text.starts_with(piece) : (at = text.find(piece, at)) == std::string_view::npos) return false;
    at += piece.size();
    pattern.remove_prefix(gap + kPlaceholder.size());
    first = false;
  }
}

}  // namespace

bool asks_before_moving(const std::vector<std::string>& reasons) {
  return std::any_of(reasons.begin(), reasons.end(), [](const std::string& reason) {
    return std::any_of(std::begin(kAskingReasons), std::end(kAskingReasons),
                       [&](std::string_view pattern) { return fills_template(reason, pattern); });
  });
}

}  // namespace quorvel
