// What each kind of recorded file operation means to every part that handles one: how its intent
// names the item, how start-up settles it, how undo puts it back, and how it is counted and shown.
// One function per concern, each a switch over every kind with no default, so the build names the
// concern a new kind is missing from. Pure; safe from any thread.
#pragma once

// Every file that handles kinds includes this header: in each, a switch over an enumeration that
// misses a value is an error, not a warning.
#pragma GCC diagnostic error "-Wswitch"

#include "engine/ledger/ledger.h"
#include "engine/place/place_rule.h"

namespace quorvel {

// When the intent learns the item's identity.
enum class IntentIdentity {
  before_acting,  // the item exists: named before anything touches it
  once_written,   // a file the operation writes: named once it is complete under its temporary name
};
IntentIdentity intent_identity(ActionKind kind);

// How start-up finds the item of an operation a kill interrupted.
enum class SettleWay {
  written_output,  // our own file: removed while it is still under its temporary name
  trash_move,      // asked of the Trash, which knows where it put the item
  move,            // renamed into its folder, or copied there from another file system
};
SettleWay settle_way(ActionKind kind);

// How undo puts the item back.
enum class UndoWay {
  from_trash,        // back from its place in the Trash, the Trash's record forgotten
  set_aside_output,  // an output set aside in the archive, never deleted
  back_to_source,    // back where it came from; the records that name the file follow it
};
UndoWay undo_way(ActionKind kind);

// The place rule both ends of the operation, and of its undo, pass: a move to the Trash may take
// what lies in hidden folders (caches) and bring it back from the Trash's own hidden folder.
PlaceUse ends_place_use(ActionKind kind);

// What the user is told the operation did.
enum class ShownAs {
  organized,  // counted among the files organised and listed in the History
  set_aside,  // kept in the archive
  image,      // an image the image tools made
  in_trash,   // left out of the History and the counts: the storage page shows it
};
ShownAs shown_as(ActionKind kind);
bool is_in_trash(ActionKind kind);      // shown as in_trash
bool is_not_in_trash(ActionKind kind);  // any other

}  // namespace quorvel
