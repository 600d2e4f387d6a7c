/*
 * Holds the expected treatment of each kind in one table and compares the functions with it row by
 * row. The table must follow the order of all_action_kinds, since both are walked with the same
 * index. Further tests cover a value outside the enumeration and the lists of kinds used in
 * queries.
 */
#include "engine/ledger/action_kinds.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// The word is the name that must convert to the kind and back; it also labels a failing row.
struct KindRules {
  ActionKind kind;
  std::string word;
  IntentIdentity identity;
  SettleWay settle;
  UndoWay undo;
  ShownAs shown;
};

// One row per kind: what every concern does with it.
const std::vector<KindRules> kRules = {
    {ActionKind::move, "move", IntentIdentity::before_acting, SettleWay::move, UndoWay::back_to_source, ShownAs::organized},
    {ActionKind::move_rename, "move_rename", IntentIdentity::before_acting, SettleWay::move, UndoWay::back_to_source,
     ShownAs::organized},
    {ActionKind::move_folder, "move_folder", IntentIdentity::before_acting, SettleWay::move, UndoWay::back_to_source,
     ShownAs::organized},
    // Set aside in the archive: undone by moving it back like any move.
    {ActionKind::archive, "archive", IntentIdentity::before_acting, SettleWay::move, UndoWay::back_to_source,
     ShownAs::set_aside},
    {ActionKind::trash, "trash", IntentIdentity::before_acting, SettleWay::trash_move, UndoWay::from_trash,
     ShownAs::in_trash},
    // Written by us: named only once complete, and never put back onto its source.
    {ActionKind::image_output, "image_output", IntentIdentity::once_written, SettleWay::written_output,
     UndoWay::set_aside_output, ShownAs::image},
};

TEST(ActionKinds, EveryKindIsHandledByEveryConcern) {
  const std::vector<ActionKind> kinds = all_action_kinds();
  // Stops the test on a mismatch, because the loop below indexes the table by the position in
  // kinds and could run past its end.
  ASSERT_EQ(kinds.size(), kRules.size()) << "a kind without its row in this table";
  for (size_t i = 0; i < kinds.size(); ++i) {
    const KindRules& rules = kRules[i];
    // Also an assertion that stops: with the rows out of step, the comparisons after it would
    // blame the wrong kind.
    ASSERT_EQ(kinds[i], rules.kind) << rules.word;
    EXPECT_EQ(action_kind_word(rules.kind), rules.word);
    EXPECT_EQ(action_kind_of_word(rules.word), rules.kind);
    EXPECT_EQ(intent_identity(rules.kind), rules.identity) << rules.word;
    EXPECT_EQ(settle_way(rules.kind), rules.settle) << rules.word;
    EXPECT_EQ(undo_way(rules.kind), rules.undo) << rules.word;
    EXPECT_EQ(shown_as(rules.kind), rules.shown) << rules.word;
  }
}

TEST(ActionKinds, AKindNoConcernKnowsIsAFaultNotAMove) {
  // The table has six rows, so this is the value 6; the test counts on no kind having that number.
  const auto fake = static_cast<ActionKind>(kRules.size());
  EXPECT_THROW(intent_identity(fake), std::logic_error);
  EXPECT_THROW(settle_way(fake), std::logic_error);
  EXPECT_THROW(undo_way(fake), std::logic_error);
  EXPECT_THROW(shown_as(fake), std::logic_error);
  // An unknown word gives an empty result instead of throwing, so code that reads stored rows can
  // decide what to do with it.
  EXPECT_FALSE(action_kind_of_word("copy"));
}

TEST(ActionKinds, StoredListsNameTheKindsThatPass) {
  // The quotes, commas and parentheses are part of the expected text, because it is placed
  // directly after IN in a query.
  EXPECT_EQ(stored_action_kinds(is_in_trash), "('trash')");
  EXPECT_EQ(stored_action_kinds(is_not_in_trash), "('move', 'move_rename', 'move_folder', 'archive', 'image_output')");
}

}  // namespace
}  // namespace quorvel
