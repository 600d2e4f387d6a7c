/*
 * Answers, for a kind of recorded operation, how each concern treats it. The groupings differ from
 * one function to the next: an archive is settled and undone like a move but shown differently, so
 * a new kind has to be placed in each switch on its own merits. A value that matches no case
 * leaves the switch and throws.
 */
#include "engine/ledger/action_kinds.h"

#include <stdexcept>

namespace quorvel {
namespace {

// Only a value cast from outside the enumeration gets here.
[[noreturn]] void unknown_kind() { throw std::logic_error("not a kind of action"); }

}  // namespace

IntentIdentity intent_identity(ActionKind kind) {
  switch (kind) {
    case ActionKind::move:
    case ActionKind::move_rename:
    case ActionKind::move_folder:
    case ActionKind::archive:
    case ActionKind::trash: return IntentIdentity::before_acting;
    case ActionKind::image_output: return IntentIdentity::once_written;
  }
  // The call never returns, which is why the function needs no value after the switch.
  unknown_kind();
}

SettleWay settle_way(ActionKind kind) {
  switch (kind) {
    case ActionKind::move:
    case ActionKind::move_rename:
    case ActionKind::move_folder:
    case ActionKind::archive: return SettleWay::move;
    case ActionKind::trash: return SettleWay::trash_move;
    case ActionKind::image_output: return SettleWay::written_output;
  }
  unknown_kind();
}

UndoWay undo_way(ActionKind kind) {
  switch (kind) {
    case ActionKind::move:
    case ActionKind::move_rename:
    case ActionKind::move_folder:
    case ActionKind::archive: return UndoWay::back_to_source;
    case ActionKind::trash: return UndoWay::from_trash;
    case ActionKind::image_output: return UndoWay::set_aside_output;
  }
  unknown_kind();
}

// An image output shares the rule of the ordinary moves here, although its identity, settling and
// undo differ from theirs.
PlaceUse ends_place_use(ActionKind kind) {
  switch (kind) {
    case ActionKind::move:
    case ActionKind::move_rename:
    case ActionKind::move_folder:
    case ActionKind::archive:
    case ActionKind::image_output: return PlaceUse::organize;
    case ActionKind::trash: return PlaceUse::trash;
  }
  unknown_kind();
}

ShownAs shown_as(ActionKind kind) {
  switch (kind) {
    case ActionKind::move:
    case ActionKind::move_rename:
    case ActionKind::move_folder: return ShownAs::organized;
    case ActionKind::archive: return ShownAs::set_aside;
    case ActionKind::image_output: return ShownAs::image;
    case ActionKind::trash: return ShownAs::in_trash;
  }
  unknown_kind();
}

// Derived from shown_as, so a kind added there as in_trash is picked up by the queries built on
// this test.
bool is_in_trash(ActionKind kind) { return shown_as(kind) == ShownAs::in_trash; }

// A function of its own because stored_action_kinds takes a predicate; as the exact complement, it
// puts each kind in just one of the two lists.
bool is_not_in_trash(ActionKind kind) { return !is_in_trash(kind); }

}  // namespace quorvel
