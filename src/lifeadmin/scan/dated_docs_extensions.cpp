// The extensions of the documents the dated-documents scan reads, one a line.
#include "lifeadmin/scan/dated_docs_extensions.h"

#include <algorithm>
#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 17> kDatedDocsExtensions = {
    "pdf",
    "doc",
    "docx",
    "odt",
    "rtf",
    "txt",
    "pages",
    "eml",
    "msg",
    "xls",
    "xlsx",
    "jpg",
    "jpeg",
    "png",
    "heic",
    "tif",
    "tiff",
};

}  // namespace

bool is_dated_docs_extension(std::string_view extension) {
  return std::find(kDatedDocsExtensions.begin(), kDatedDocsExtensions.end(), extension) != kDatedDocsExtensions.end();
}

}  // namespace quorvel
