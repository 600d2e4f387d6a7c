// The reading of one answer of the file text server (file_text_framing.h) from the bytes received
// so far, apart from the socket it arrives on: FileTextServer runs it after each receive. Pure
// functions, safe from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Where an answer stands: Whole once the bytes hold it all, Broken when they break the framing,
// run past the answer or state a text longer than the cap allows.
enum class AnswerProgress { Partial, Whole, Broken };

AnswerProgress answer_progress(std::string_view received, std::size_t cap);

// The text a Whole answer carries; none for an answer of no text.
std::optional<std::string> answer_text(std::string whole);

}  // namespace quorvel
