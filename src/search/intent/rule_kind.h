// The kind of file a word of a rule names ("videos", "PDFs", "forms", ".mp3"), written as a rule
// keeps it: blank-separated file-kind words and ".ext" endings. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// "video" for "videos", "pdf document image" for "forms", ".mp3" for ".mp3"; none for a word
// that names no kind of file ("invoices" is a sort of document the classifier guesses).
std::optional<std::string> rule_kind_of(std::string_view word);

}  // namespace quorvel
