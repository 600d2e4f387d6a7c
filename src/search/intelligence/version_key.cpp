/*
 * Cuts the version marks off the end of a file name's stem and joins the lower-cased parts into a
 * key.
 */
#include "search/intelligence/version_key.h"

#include "util/regex.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

const Regex& version_suffix_pattern() {
  static const Regex pattern(
      R"((?i)(?:[ _-]+v(?:ersion)?[ _-]*\d+(?:\.\d+)*|[ _-]+(?:draft|final|revised)|\s*\(\d+\))+$)");
  return pattern;
}

}  // namespace

std::string version_key(std::string_view name) {
  const std::string text = utf8::lossy(name);
  const size_t dot = text.rfind('.');
  const bool has_extension = dot != std::string::npos && dot != 0;
  std::string stem = has_extension ? text.substr(0, dot) : text;
  const std::string extension = has_extension ? text.substr(dot + 1) : std::string();
  // A stem that is nothing but a mark becomes empty: "(1).pdf" gives ".pdf".
  if (const auto mark = version_suffix_pattern().find(stem)) stem.erase(mark->start(), mark->end() - mark->start());
  // The dot is added even without an extension, so "README" gives "readme.".
  return lower_case(stem) + "." + lower_case(extension);
}

}  // namespace quorvel
