// The version key of a file name: the stem without a trailing version mark (" v2", "_final",
// " (1)" …), lower-cased, a dot and the lower-cased extension, so that versions of one document
// share a key. Used by file insight; pure; the pattern is compiled once and shared by all threads.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// "Report v2.PDF", "report_final.pdf" and "Report (1).pdf" give "report.pdf";
// "Report 2024.pdf" gives "report 2024.pdf".
std::string version_key(std::string_view name);

}  // namespace quorvel
