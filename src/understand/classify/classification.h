// Classification: what a file is about (category and kind), how sure the system is, the reasons
// shown to the user and the facts planning uses. Plain data, built by classify_file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "understand/kinds/doc_category.h"
#include "understand/words/dates.h"

namespace quorvel {

struct Classification {
  std::vector<std::string> reasons;          // in the order they were added, most important first
  std::optional<std::string> vendor;         // company or brand the document comes from
  std::optional<std::string> suggested_ext;  // the extension the content calls for
  std::optional<std::string> detail;         // tool, language, site or application (a subfolder word)
  std::optional<CalendarDate> doc_date;
  bool from_text = false;     // the category was decided by the text
  bool generic_name = false;  // scan, untitled, a bare number ...
  FileKind kind = FileKind::Other;
  DocCategory category = DocCategory::ByKind;
  uint8_t confidence = 0;     // 0 to 100
};

}  // namespace quorvel
