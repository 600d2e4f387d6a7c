/*
 * Builds the JSON of a report and offers it to the configured endpoints until one answers with a
 * 2xx status. send_report refuses blank input and an empty endpoint list first, then gathers the
 * install id and log, builds the body once and posts that same text to each address in turn. The
 * overload for the running application fills the context with the real endpoints, paths and HTTP
 * call, while tests can supply their own.
 */
#include "updates/problem_report.h"

#include <chrono>
#include <fstream>
#include <iterator>

#include "app/build_info.h"
#include "app/log/app_log.h"
#include "updates/http_post.h"
#include "updates/http_status_text.h"
#include "updates/text_lines.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

constexpr size_t kLogLines = 300;
constexpr size_t kDetailsChars = 20'000;
// Applies to each request, so with two silent endpoints a report can take 40 seconds to fail.
constexpr std::chrono::seconds kReportLimit{20};

Json text_or_null(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// The log's text; empty when it is missing, unreadable or not UTF-8.
std::string read_log(const std::optional<std::filesystem::path>& file) {
  if (!file) return {};
  std::ifstream in(*file, std::ios::binary);
  if (!in) return {};
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (in.bad() || !utf8::is_valid(text)) return {};
  return text;
}

std::optional<std::string> email_or_none(const std::optional<std::string>& email) {
  if (!email) return std::nullopt;
  const std::string_view trimmed = trim_white_space(*email);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

ReportFacts gather_facts(const ReportInput& input, const ReportContext& context) {
  ReportFacts facts;
  {
    // The inner block releases the database before the log is read and before anything is posted.
    DbGuard db = context.state.lock_db();
    facts.install_id = ensure_install_id(*db);
  }
  facts.os_version = context.os_version;
  // A log that was asked for but can't be read becomes an empty text; one not asked for stays
  // absent and is sent as null.
  if (input.includeLog) facts.log = log_extract(read_log(context.log_file), context.home.string());
  return facts;
}

// Posts to each report address in turn; the last failure when none accepted.
Status post_to_first_taker(const std::string& body, const ReportContext& context) {
  std::string last_failure;
  for (const auto& endpoint : context.endpoints) {
    auto status = context.post(report_address(endpoint), body);
    if (status && *status >= 200 && *status <= 299) return {};
    // Overwritten on each failure: after a 500 and then a 503 the message names the 503.
    last_failure = status ? "the server answered " + http_status_text(*status) : status.error().message;
  }
  return fail("Couldn't reach the report server (" + last_failure + ")");
}

}  // namespace

std::string report_address(std::string_view endpoint) {
  while (endpoint.ends_with("/ping")) endpoint.remove_suffix(5);
  return std::string(endpoint) + "/report";
}

std::string log_extract(std::string_view log_text, std::string_view home) {
  const auto all = lines(log_text);
  std::string extract;
  // With 1000 lines `first` is 700, so the extract begins at the 701st line; with 300 or fewer it
  // is 0.
  const size_t first = all.size() > kLogLines ? all.size() - kLogLines : 0;
  for (size_t i = first; i < all.size(); ++i) {
    if (i > first) extract += '\n';
    extract += all[i];
  }
  // A plain text replacement, so with the home "/home/ann" the path "/home/ann2" turns into "~2".
  // With "/" as home every slash would become "~", hence the exception.
  if (!home.empty() && home != "/") replace_all(extract, home, "~");
  return extract;
}

Json report_body(const ReportInput& input, const ReportFacts& facts) {
  const auto mood = normalised_mood(input.mood);
  // A blank message is replaced by the mood, as in "(love)", or by "(no message)"; any other text
  // is sent untrimmed.
  const std::string message =
      trim_white_space(input.message).empty() ? "(" + mood.value_or("no message") + ")" : input.message;
  std::optional<std::string> details;
  // Cut by characters, not bytes, so that no UTF-8 sequence is split.
  if (input.details) details = std::string(utf8::first_chars(*input.details, kDetailsChars));
  return Json{{"id", text_or_null(facts.install_id)},
              {"version", quorvel_version()},
              {"os", "linux"},
              {"osVersion", facts.os_version},
              {"arch", build_arch()},
              {"email", text_or_null(email_or_none(input.email))},
              {"message", message},
              {"log", text_or_null(facts.log)},
              {"kind", normalised_kind(input.kind)},
              {"mood", text_or_null(mood)},
              {"details", text_or_null(details)}};
}

Status send_report(const ReportInput& input, const ReportContext& context) {
  // Checked before gather_facts, so a refused report neither takes the database lock nor asks for
  // an install id.
  if (auto blank = blank_report_message(input)) return fail(*blank);
  if (context.endpoints.empty()) return fail("Couldn't send it: This copy of Quorvel can't send reports");
  // The user's text may hold invalid UTF-8, on which dump() would throw by default; here such
  // bytes are replaced.
  const std::string body =
      report_body(input, gather_facts(input, context)).dump(-1, ' ', false, Json::error_handler_t::replace);
  if (auto sent = post_to_first_taker(body, context); !sent) return wrap("Couldn't send it", sent.error());
  if (context.log) context.log("report sent");
  return {};
}

Status send_report(AppHandle& app, const ReportInput& input) {
  if (!app.state) return fail("Couldn't send it: Quorvel is still starting");
  const ReportContext context{*app.state,
                              usage_ping_endpoints(),
                              app_log_path(),
                              app.home,
                              read_os_version(),
                              [](const std::string& url, const std::string& body) {
                                return post_json(url, body, kReportLimit);
                              },
                              [](std::string_view line) { write_app_log(line); }};
  return send_report(input, context);
}

}  // namespace quorvel
