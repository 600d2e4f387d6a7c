// Sentences the organise run adds to proposals and skips.
#pragma once

#include <string_view>

namespace quorvel::run_texts {

inline constexpr std::string_view kCameBack =
    "Came back after Quorvel moved it — another app (an updater, for example) needs it here, so it stays";
// The {} is a format placeholder for the folder's name, so this text has to pass through a
// formatter; the other sentences here have none.
inline constexpr std::string_view kSortedOutOf = "Sorted out of the “{}” folder";
inline constexpr std::string_view kUndoneMoment = "You undid this a moment ago — Quorvel won't redo it on its own for a while";
inline constexpr std::string_view kUndoneEarlier = "You undid this earlier — Quorvel won't move it again on its own";
// A label for work done without asking, unlike the sentences above, which explain why a file is
// held.
inline constexpr std::string_view kAutoLabel = "Organized automatically";

}  // namespace quorvel::run_texts
