// The error of a move whose file is no longer where it was: one sentence for every move of a file
// (organised, archived, an image's original), made here with its kind so callers tell it by kind.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace quorvel {

inline constexpr std::string_view kFileGoneText = "File no longer exists at its original location";

inline Error file_gone() { return Error{std::string(kFileGoneText), ErrorKind::gone}; }

}  // namespace quorvel
