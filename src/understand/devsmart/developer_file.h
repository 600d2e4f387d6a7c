// Recognises files that are not documents (keys, environment files, connection profiles, API
// collections, logs, dumps, builds, configuration, code, design files, stock photos, design
// exports, mockups, logos, icons) from their name and extension. Classification and folder
// analysis call it. Pure; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "understand/devsmart/secret_kind.h"
#include "understand/kinds/doc_category.h"

namespace quorvel {

struct DeveloperMatch {
  std::string reason;
  std::optional<std::string> detail;  // application, language, site or area; a subfolder word
  DocCategory category;
  uint8_t confidence;
};

// The first rule that applies to the stem, the lower-case extension and a sniffed secret kind;
// none when the file looks like none of these.
std::optional<DeveloperMatch> detect_developer_file(std::string_view stem, std::string_view extension,
                                                    std::optional<SecretKind> secret);

}  // namespace quorvel
