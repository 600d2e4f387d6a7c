// The sentences applying and correcting proposals show the user: why a move did not happen, what a
// move had to rename, and why a proposal changed. Shared by the files of this folder.
#pragma once

#include <string_view>

#include "engine/fsops/file_gone.h"
#include "engine/ledger/item_replaced_text.h"
#include "engine/place/into_itself_text.h"

namespace quorvel::apply_texts {

inline constexpr std::string_view kFileGone = kFileGoneText;  // made by file_gone()
inline constexpr std::string_view kFolderGone = "Folder no longer exists at its original location";
inline constexpr std::string_view kFolderIntoItself = quorvel::kFolderIntoItself;
inline constexpr std::string_view kSourceReplaced = kItemReplaced;
inline constexpr std::string_view kDestinationProtected = "Destination is inside a protected folder";
inline constexpr std::string_view kCouldNotRename = "Could not rename";
inline constexpr std::string_view kRenamedFile = "Renamed to “{}” because “{}” already existed there";
inline constexpr std::string_view kRenamedFolder =
    "Renamed to “{}” because a folder “{}” already existed there — never merged";
inline constexpr std::string_view kIdenticalCopyIn = "An identical copy already exists in {}";
inline constexpr std::string_view kAlreadyFiled = "Already filed — moved to Cleanup as a duplicate";

inline constexpr std::string_view kProposalNotFound = "Proposal not found";
inline constexpr std::string_view kYouChose = "You chose this destination";

}  // namespace quorvel::apply_texts
