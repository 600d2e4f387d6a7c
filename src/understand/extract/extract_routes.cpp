/*
 * Finds the reader for an extension by walking a constant table from the top and returning the
 * route of the first exact match. Extensions that are not listed, the empty one included, get
 * NotRead, which the caller turns into no text.
 */
#include "understand/extract/extract_routes.h"

#include <array>
#include <utility>

namespace quorvel {
namespace {

using R = ExtractRoute;

// The size must equal the number of rows. Too small a number does not compile, but too large a one
// leaves rows with an empty extension and the enum's first value, PlainText, so that files without
// an extension would be read as plain text.
constexpr std::array<std::pair<std::string_view, ExtractRoute>, 64> kRoutes = {{
    {"md", R::PlainText},
    {"markdown", R::PlainText},
    {"txt", R::PlainText},
    {"text", R::PlainText},
    {"csv", R::PlainText},
    {"tsv", R::PlainText},
    {"log", R::PlainText},
    {"json", R::PlainText},
    {"yaml", R::PlainText},
    {"yml", R::PlainText},
    {"ini", R::PlainText},
    {"cfg", R::PlainText},
    {"conf", R::PlainText},
    {"srt", R::PlainText},
    {"vtt", R::PlainText},
    {"tex", R::PlainText},
    {"rst", R::PlainText},
    {"org", R::PlainText},
    {"vcf", R::PlainText},
    {"ics", R::PlainText},
    {"sql", R::PlainText},
    {"htm", R::Markup},
    {"html", R::Markup},
    {"xhtml", R::Markup},
    {"xml", R::Markup},
    {"rtf", R::Rtf},
    {"eml", R::Mail},
    {"emlx", R::Mail},
    {"pdf", R::Pdf},
    {"docx", R::ZipDocument},
    {"docm", R::ZipDocument},
    {"dotx", R::ZipDocument},
    {"pptx", R::ZipDocument},
    {"pptm", R::ZipDocument},
    {"ppsx", R::ZipDocument},
    {"xlsx", R::ZipDocument},
    {"xlsm", R::ZipDocument},
    {"epub", R::ZipDocument},
    {"odt", R::ZipDocument},
    {"ods", R::ZipDocument},
    {"odp", R::ZipDocument},
    {"doc", R::CompoundDocument},
    {"dot", R::CompoundDocument},
    {"xls", R::CompoundDocument},
    {"xlt", R::CompoundDocument},
    {"ppt", R::CompoundDocument},
    {"pps", R::CompoundDocument},
    {"msg", R::CompoundDocument},
    {"pages", R::IworkDocument},
    {"numbers", R::IworkDocument},
    {"key", R::IworkDocument},
    {"png", R::Image},
    {"jpg", R::Image},
    {"jpe", R::Image},
    {"jpeg", R::Image},
    {"jfif", R::Image},
    {"tif", R::Image},
    {"tiff", R::Image},
    {"bmp", R::Image},
    {"gif", R::Image},
    {"heic", R::Image},
    {"heif", R::Image},
    {"avif", R::Image},
    {"webp", R::Image},
}};

}  // namespace

// Nothing is folded or trimmed here: "TXT" and ".txt" both miss the table, so callers must pass
// lower case without the dot.
ExtractRoute extract_route(std::string_view extension) {
  for (const auto& [known, route] : kRoutes) {
    if (extension == known) return route;
  }
  return ExtractRoute::NotRead;
}

}  // namespace quorvel
