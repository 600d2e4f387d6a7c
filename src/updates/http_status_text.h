// The way an HTTP answer's status is shown to the user: its code and the standard reason phrase,
// as in "503 Service Unavailable". Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The standard reason phrase of the code; empty for a code the table does not hold.
std::string_view http_reason_phrase(long status);

// "{code} {phrase}", or only the code when it has no standard phrase.
std::string http_status_text(long status);

}  // namespace quorvel
