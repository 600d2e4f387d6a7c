// The --pdf form of quorvel-ocr: a PDF's own text from its first three pages when that text is
// meaningful, else the recognised text of its first two pages.
#pragma once

#include <optional>
#include <string>

namespace quorvel_ocr {

// The text to print (possibly empty); none when the PDF cannot be opened or stays locked with the
// empty password.
std::optional<std::string> pdf_text(const char* path);

// True when at least 30 characters of `utf8` are letters, marks or numbers.
bool meaningful(const std::string& utf8);

}  // namespace quorvel_ocr
