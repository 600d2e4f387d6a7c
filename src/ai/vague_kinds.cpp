// Kinds of document the model may name that say nothing about a document, one entry a line.
#include "ai/vague_kinds.h"

namespace quorvel {

const std::array<std::string_view, 38> kVagueKinds = {
    "document",
    "documents",
    "file",
    "files",
    "pdf",
    "pdf file",
    "pdf document",
    "text",
    "text file",
    "text document",
    "word document",
    "docx",
    "spreadsheet",
    "excel file",
    "excel spreadsheet",
    "presentation",
    "powerpoint",
    "slides",
    "image",
    "photo",
    "picture",
    "screenshot",
    "html",
    "html file",
    "web page",
    "webpage",
    "csv",
    "csv file",
    "json",
    "json file",
    "data",
    "data file",
    "archive",
    "zip file",
    "unknown",
    "other",
    "misc",
    "notes",
};

}  // namespace quorvel
