// The sentence of an operation refused because its item is not the one it was decided on (see
// engine/ledger/journalled_operation.h).
#pragma once

#include <string_view>

namespace quorvel {

inline constexpr std::string_view kItemReplaced =
    "It isn't the item that was planned any more (it or its folder was changed or swapped for a shortcut), so "
    "nothing was moved";

}  // namespace quorvel
