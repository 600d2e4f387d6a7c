// The one way a file name splits into stem and extension, used wherever extensions are compared
// (inspection, classification, detection). Pure.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

struct FileNameParts {
  std::string stem;       // the name without its extension
  std::string extension;  // lower-cased, without the dot; empty when there is none
};

// Splits at the last dot unless that dot is the first character: ".env" has no extension,
// "Notes." has an empty one, "Report.final.PDF" gives "Report.final" and "pdf".
FileNameParts split_file_name(std::string_view name);

}  // namespace quorvel
