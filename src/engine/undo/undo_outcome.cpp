/*
 * Collects the results of single undos into one tally and turns that into JSON. Results keep the
 * order they are added in, so the paths and failures follow the order of the undo.
 */
#include "engine/undo/undo_outcome.h"

#include <iterator>

#include <nlohmann/json.hpp>

namespace quorvel {

void UndoOutcome::add(ActionUndo&& undone, bool from_trash) {
  if (auto* failure = std::get_if<NameReason>(&undone)) {
    failed.push_back(std::move(*failure));
    return;
  }
  ++restored;
  // An item from the Trash is counted but not listed, so restored can be larger than the number of
  // paths.
  if (!from_trash) restored_paths.push_back(std::get<std::string>(std::move(undone)));
}

void UndoOutcome::append(UndoOutcome&& other) {
  restored += other.restored;
  failed.insert(failed.end(), std::make_move_iterator(other.failed.begin()),
                std::make_move_iterator(other.failed.end()));
  restored_paths.insert(restored_paths.end(), std::make_move_iterator(other.restored_paths.begin()),
                        std::make_move_iterator(other.restored_paths.end()));
}

nlohmann::ordered_json undo_outcome_to_json(const UndoOutcome& outcome) {
  nlohmann::ordered_json failed = nlohmann::ordered_json::array();
  for (const auto& failure : outcome.failed) {
    failed.push_back(nlohmann::ordered_json{{"name", failure.name}, {"reason", failure.reason}});
  }
  // Leaves out restored_paths; ordered_json keeps the keys as written here.
  return nlohmann::ordered_json{{"restored", outcome.restored}, {"failed", std::move(failed)}};
}

}  // namespace quorvel
