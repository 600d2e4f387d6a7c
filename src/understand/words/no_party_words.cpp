// The words of a document's state, copy or period, and the ordinary words a folder of one's own
// is named with ("Client Notes", "Untitled Folder"), one a line.
#include "understand/words/no_party_words.h"

#include <array>

namespace quorvel {
namespace {

// Months that are also first names ("May", "June") are left out: a person may bear them.
constexpr std::array<std::string_view, 76> kWords = {
    "draft",
    "final",
    "old",
    "new",
    "copy",
    "scan",
    "backup",
    "archive",
    "misc",
    "other",
    "temp",
    "test",
    "sample",
    "template",
    "note",
    "export",
    "version",
    "update",
    "edited",
    "signed",
    "review",
    "wip",
    "done",
    "pending",
    "current",
    "latest",
    "previous",
    "file",
    "document",
    "doc",
    "paper",
    "form",
    "scanned",
    "year",
    "month",
    "quarter",
    "week",
    "annual",
    "monthly",
    "quarterly",
    "weekly",
    "january",
    "february",
    "march",
    "july",
    "september",
    "october",
    "november",
    "december",
    "slip",
    "pay",
    "salary",
    "payroll",
    // "Bill" is a first name; "Bills" is no one's.
    "bills",
    "return",
    "folder",
    "untitled",
    "unsorted",
    "stuff",
    "thing",
    "client",
    "customer",
    "project",
    "work",
    "meeting",
    "minutes",
    "kid",
    "kids",
    "family",
    "personal",
    "private",
    "shared",
    "general",
    "important",
    "random",
    "various",
};

}  // namespace

std::span<const std::string_view> no_party_words() { return kWords; }

}  // namespace quorvel
