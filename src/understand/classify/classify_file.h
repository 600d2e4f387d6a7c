// classify_file: decides what a file is about from its name, extension, text and content facts,
// through a fixed cascade of rules (name conventions, name keywords, text phrases, developer and
// secret files, image facts, a fallback by kind). Inspection calls it for every file; the tax
// pack and the dated-document scan call it on indexed files. Pure apart from reading the clock
// for date checks; safe from any thread.
#pragma once

#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "understand/classify/classification.h"
#include "understand/content_facts.h"

namespace quorvel {

// `stem` is the name without its extension, `extension` the lower-case extension without the dot
// (may be empty), `text` the document's text when one was read.
Classification classify_file(std::string_view stem, std::string_view extension, std::optional<std::string_view> text,
                             const std::optional<ContentFacts>& facts, const Clock& clock);

}  // namespace quorvel
