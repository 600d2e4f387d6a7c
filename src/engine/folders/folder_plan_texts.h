// The sentences folder analysis shows: why a folder stays, and why it goes where it goes.
#pragma once

#include <string_view>

namespace quorvel::folder_texts {

// Given for a bare name as well as for a root, whose parent is itself.
inline constexpr std::string_view kNoParent = "No parent folder";
inline constexpr std::string_view kLibraryFolder = "Folders inside your library folders are your own structure";
inline constexpr std::string_view kProjectFolder = "This is one of your project folders";
inline constexpr std::string_view kDownloading = "Something inside is still downloading";
inline constexpr std::string_view kEmpty = "Empty folder";
// Takes the quiet time from the settings, not the folder's real age: with 2 days set, a folder
// used an hour ago still reads "the last 2 days".
inline constexpr std::string_view kRecentlyUsed = "Used in the last {} days — left where it is";
// Follows the branch's own reasons; a Desktop sentence may come after it.
inline constexpr std::string_view kFileCount = "{} files, moved as one folder — nothing inside is rearranged";
inline constexpr std::string_view kNamedAfter = "Named after “{}” — kept together inside its folder";
inline constexpr std::string_view kStackProject = "A {} project";
inline constexpr std::string_view kGitChanges = "Has uncommitted git changes — asking before moving it";
inline constexpr std::string_view kTerminalUse = "You've worked in it from the Terminal at this location — asking before moving it";
inline constexpr std::string_view kNoStackFolder = "No folder for this stack in your workspace yet — asking first";
// Filled in order: the stack's label, then the name of the folder found for it.
inline constexpr std::string_view kStackFolder = "Your {} projects live in “{}”";
inline constexpr std::string_view kKeysInSshConfig =
    "Your SSH config points to keys in here — moving them would break logins, so asking first";
inline constexpr std::string_view kKeysUsedInTerminal =
    "You've used keys from this folder in the Terminal — moving it would break those commands, so asking first";
// Takes the rounded percentage first, then the plural from the kind table, as in "90% of its files
// are images".
inline constexpr std::string_view kKindShare = "{}% of its files are {}";
inline constexpr std::string_view kMixed = "Mixed contents — asking where it should go";
inline constexpr std::string_view kNever = "You asked Quorvel never to move folders like this";
// Used from two filings on, so "times" fits the number.
inline constexpr std::string_view kFiledSimilar = "You filed similar folders here {} times";
inline constexpr std::string_view kOnDesktop = "On your Desktop — asking first";
inline constexpr std::string_view kAlreadyThere = "Already in the right place";
// The folder's name comes first, then the destination that holds the copy, not the archive.
inline constexpr std::string_view kExactCopy = "Exact copy of the “{}” folder already in {}";
inline constexpr std::string_view kArchivedNotDeleted = "Archived, not deleted — restorable from History";
// Put in front of the other reasons, so it is read first unless a habit adds its own sentence
// before it.
inline constexpr std::string_view kDifferentVersion =
    "A different version of “{}” is already there — asking before adding a second copy";
inline constexpr std::string_view kAlways = "You asked Quorvel to always handle these automatically";
// Shows the confidence after every adjustment, not the branch's first value.
inline constexpr std::string_view kLowConfidence = "Low confidence ({}%)";

}  // namespace quorvel::folder_texts
