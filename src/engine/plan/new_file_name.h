// Clearer names for files: a descriptive name (date, who, what) for documents with generated
// names such as scan0003.pdf, or the same name with the right extension when the content shows
// the extension is wrong. Also the two name patterns the organise run uses to recognise copies
// and versions of a file. Pure; the patterns are compiled once and shared by every thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "understand/classify/classification.h"
#include "util/regex.h"

namespace quorvel {

struct NewName {
  std::optional<std::string> name;    // with extension
  std::optional<std::string> reason;  // added at the end of the plan's reasons
};

// `who` is the counterparty, company, person or vendor the document is about; `stem` and
// `extension` are the file's (extension lower-case, empty when there is none).
NewName suggest_new_name(const Classification& classification, const std::optional<std::string>& who,
                         std::string_view label, std::string_view stem, std::string_view extension, bool rename_files);

// The stem with white space trimmed, a dot and the fixed extension: the name that only fixes the
// extension.
std::string name_with_fixed_extension(std::string_view stem, std::string_view extension);

// The nine characters / \ : * ? " < > | become "-", then the white-space separated pieces are
// joined with "-" ("Acme Corp: EU" -> "Acme-Corp--EU").
std::string name_piece(std::string_view text);

// A stem ending in " (2)", " copy", " copy 3" or "- copy"; group `base` is the stem without it.
const Regex& copy_suffix_pattern();
// Version markers among a name's words (v2, rev 3, final, draft ...).
const Regex& version_words_pattern();

}  // namespace quorvel
