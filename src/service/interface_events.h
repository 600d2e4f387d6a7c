// The small events the tray's items and clicked notices send to the page: a page or tab word, a
// dated document to show, or the report dialog to open. Any thread; never with the settings or database lock held.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_handle.h"
#include "platform/result.h"

namespace quorvel {

// The named event ("quorvel://navigate", "quorvel://preferences", …) with the text as a JSON string.
Status emit_text_event(AppHandle& app, std::string_view event, const std::string& text);

// "quorvel://show-date" with the dated document's id as a JSON number.
Status emit_show_date_event(AppHandle& app, std::int64_t id);

// Which report dialog the page opens: "problem" or "feedback".
struct ReportRequest {
  std::string kind;
};

// "quorvel://report" with {"kind": …}.
Status emit_report_event(AppHandle& app, const ReportRequest& request);

}  // namespace quorvel
