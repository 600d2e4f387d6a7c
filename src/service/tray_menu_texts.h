// The tray menu's texts, its marks and the icon's tooltips, one a line (the menu builder and its
// tests read them from here). "{}" is filled with a count.
#pragma once

#include <string_view>

namespace quorvel::tray_text {

// Used when there are more dates than the menu lists. The count is filled in at run time, so the
// compiler does not check the placeholder: keep exactly one "{}" in this text and the other
// counted ones.
inline constexpr std::string_view kAllBillsDue = "All {} bills & renewals due…";
// Used when all the dates already fit in the menu.
inline constexpr std::string_view kBillsAndRenewals = "Bills & renewals…";
inline constexpr std::string_view kNothingToReview = "Nothing to review";
inline constexpr std::string_view kOneItemToReview = "1 item to review…";
// For any count but 0 and 1, which have texts of their own.
inline constexpr std::string_view kItemsToReview = "{} items to review…";
inline constexpr std::string_view kRecentlyMoved = "Recently moved";
// Brings its own spaces, as the file name and folder are joined to it directly.
inline constexpr std::string_view kMovedTo = "  →  ";
inline constexpr std::string_view kShowInFolder = "Show in folder";
inline constexpr std::string_view kOpen = "Open";
inline constexpr std::string_view kUndoThisMove = "Undo this move";
// The leading spaces belong to the label and set it in under the heading.
inline constexpr std::string_view kNothingYet = "   Nothing yet";
inline constexpr std::string_view kAllRecentMoves = "All recent moves…";
inline constexpr std::string_view kOpenQuorvel = "Open Quorvel";
inline constexpr std::string_view kTidyUpNow = "Tidy up now";
inline constexpr std::string_view kPauseOrganizing = "Pause organizing";
inline constexpr std::string_view kResumeOrganizing = "Resume organizing";
inline constexpr std::string_view kUndoLastBatch = "Undo last batch";
inline constexpr std::string_view kSendFeedback = "Send feedback…";
inline constexpr std::string_view kReportAProblem = "Report a problem…";
inline constexpr std::string_view kQuitQuorvel = "Quit Quorvel";

// The marks hold no space after them; dated_label adds it.
inline constexpr std::string_view kOverdueMark = "⚠︎";
inline constexpr std::string_view kUpcomingMark = "•";
inline constexpr std::string_view kAmountSeparator = " · ";
inline constexpr std::string_view kTooltipPaused = "Quorvel — paused";
// Also used for a count of zero: "Quorvel — 0 to review".
inline constexpr std::string_view kTooltipToReview = "Quorvel — {} to review";

}  // namespace quorvel::tray_text
