// Which reader handles a file, by its lower-case extension. The table lives in its own file so
// it can be compared line by line with the list of supported types.
#pragma once

#include <string_view>

namespace quorvel {

enum class ExtractRoute {
  PlainText,
  Markup,
  Rtf,
  Mail,
  Pdf,
  ZipDocument,
  CompoundDocument,
  IworkDocument,
  Image,
  NotRead,
};

// The route for `extension` (lower case, no dot), compared exactly; NotRead for anything else.
ExtractRoute extract_route(std::string_view extension);

}  // namespace quorvel
