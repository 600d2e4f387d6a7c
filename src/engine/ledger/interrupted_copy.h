// A move to another file system copies the item into its folder (under a temporary
// ".quorvel-{uuid}.partial" name, then its own) before the source goes, and the copy has an inode
// of its own: a kill can leave a partial or finished copy beside a source still in place, or the
// finished copy alone. A copy is known as ours by what it keeps of the item (size, modification
// time to the nanosecond) and by its inode having changed after the intent was written; an intent
// that recorded none of these (written by an earlier version) finds nothing. Called by the
// start-up settle (engine/ledger/intent_settle.h); file-system work only, no lock.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/ledger/intent_journal.h"

namespace quorvel {

// The source is still in place: removes from intent.folder the partial copies made for the
// intent and the finished ones whose bytes are the source's; nothing else is touched.
void remove_copies_made_for(const FileIntent& intent);

// The source is gone: the finished copy of the item in intent.folder; none when there is none.
std::optional<std::filesystem::path> find_finished_copy(const FileIntent& intent);

}  // namespace quorvel
