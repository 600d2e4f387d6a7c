/*
 * Finds dates by wording: the text is flattened, then each cue's pattern runs over it in table
 * order, and the first match directly followed by a valid date gives that cue's item. A match with
 * no usable date is passed over and the search goes on to the next one. The items already kept
 * affect the later cues, both in skipping warranty wording and in dropping a repeated date, so the
 * cue order is part of the result. Labels come from the keyword table, else from the kind of date.
 * The only lasting state is the compiled patterns, built on first use.
 */
#include "lifeadmin/dates/date_detector.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "lifeadmin/dates/date_cues.h"
#include "lifeadmin/dates/text_pieces.h"
#include "understand/classify/classify_file.h"
#include "understand/kinds/file_name_parts.h"
#include "util/paths/file_name_text.h"
#include "util/regex.h"
#include "util/text/ascii_text.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kLabelTextChars = 2000;
constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2100;
constexpr std::string_view kWarrantyBefore = "warranty ";
// Must stay identical to its keyword in kDocumentKinds; names_keyword compares the two, and a
// mismatch would stop "driving licence" from being found.
constexpr std::string_view kRunOnKeyword = "driving licen";

const std::array<Regex, 4>& cue_patterns() {
  static const std::array<Regex, 4> patterns = {
      Regex(fill_placeholders(kDateCueTemplate, {kDateCues[0].alternation})),
      Regex(fill_placeholders(kDateCueTemplate, {kDateCues[1].alternation})),
      Regex(fill_placeholders(kDateCueTemplate, {kDateCues[2].alternation})),
      Regex(fill_placeholders(kDateCueTemplate, {kDateCues[3].alternation})),
  };
  return patterns;
}

// A calendar date within the years dated documents may carry.
std::optional<CalendarDate> make_document_date(std::optional<uint64_t> year, std::optional<uint64_t> month,
                                               std::optional<uint64_t> day) {
  // The ranges are checked before the casts below, because chrono's month and day hold only small
  // values. Both end years are accepted. A zero day or month passes here and is caught by ok(), as
  // is 31 February.
  if (!year || !month || !day || *year < kFirstYear || *year > kLastYear || *month > 12 || *day > 31) {
    return std::nullopt;
  }
  const CalendarDate date{std::chrono::year(static_cast<int>(*year)), std::chrono::month(static_cast<unsigned>(*month)),
                          std::chrono::day(static_cast<unsigned>(*day))};
  if (!date.ok()) return std::nullopt;
  return date;
}

std::optional<uint64_t> month_number(std::string_view word) {
  if (auto month = month_from_name(word)) return *month;
  return std::nullopt;
}

// The date written at the start of `after`; groups in digits of other scripts make the form fail.
std::optional<CalendarDate> date_at_start(std::string_view after) {
  static const Regex pattern(kDatePattern);
  const auto m = pattern.find(after);  // anchored: `after` is a subject of its own
  if (!m) return std::nullopt;
  const auto number = [&](size_t group) { return read_ascii_number(m->group(group)); };
  if (m->has(1)) {
    auto day = number(1);
    auto month = number(2);
    // Day first is the default, so 05/06/2026 is 5 June. The two are swapped only when that cannot
    // be right and the reverse can: 08/15/2026 becomes 15 August. With 15/15 nothing is swapped
    // and the date is refused.
    if (day && month && *month >= 13 && *day < 13) std::swap(day, month);
    auto year = number(3);
    // Two-digit years all fall in this century: 30 becomes 2030 and 99 becomes 2099.
    if (year && *year < 100) *year += 2000;
    return make_document_date(year, month, day);
  }
  if (m->has(4)) return make_document_date(number(4), number(5), number(6));
  if (m->has(7)) return make_document_date(number(9), month_number(m->group(8)), number(7));
  return make_document_date(number(12), month_number(m->group(10)), number(11));
}

bool ends_with_warranty(std::string_view before) {
  // The size check must come first: for a shorter text the subtraction would wrap around and
  // substr would throw.
  return before.size() >= kWarrantyBefore.size() &&
         equals_ascii_ci(before.substr(before.size() - kWarrantyBefore.size()), kWarrantyBefore);
}

// The first date after a match of the cue, or none.
std::optional<CalendarDate> first_cued_date(const Regex& cue, std::string_view flat, bool skip_after_warranty) {
  // The callback returns true to go on to the next match and false to stop. "Due date 31/02/2026.
  // Revised due date 10/03/2026" therefore gives 10 March.
  std::optional<CalendarDate> found;
  cue.for_each(flat, [&](const RegexMatch& m) {
    if (skip_after_warranty && ends_with_warranty(flat.substr(0, m.start()))) return true;
    found = date_at_start(flat.substr(m.end()));
    return !found;
  });
  return found;
}

bool stands_alone(std::string_view text, size_t at, size_t length, bool letter_may_follow) {
  if (at > 0) {
    // Decodes the whole character before the keyword, not its last byte, so that an accented
    // letter such as "É" also counts as a letter.
    size_t before = utf8::last_char_start(text.substr(0, at));
    if (is_letter_or_digit(utf8::decode_next(text, before))) return false;
  }
  size_t after = at + length;
  if (after >= text.size()) return true;
  const char32_t next = utf8::decode_next(text, after);
  return !is_letter_or_digit(next) || (letter_may_follow && is_letter(next));
}

bool names_keyword(std::string_view text, std::string_view keyword) {
  // A hit inside a longer word does not end the search: in "mypassport passport" the second one
  // counts.
  for (size_t at = text.find(keyword); at != std::string_view::npos; at = text.find(keyword, at + 1)) {
    if (stands_alone(text, at, keyword.size(), keyword == kRunOnKeyword)) return true;
  }
  return false;
}

std::string_view default_label(DateKind kind, bool identity_document) {
  switch (kind) {
    case DateKind::renewal:
      return "Policy";
    case DateKind::warranty:
      return "Warranty";
    case DateKind::due:
      return "Bill";
    case DateKind::expiry:
      break;
  }
  return identity_document ? "ID document" : "Document";
}

}  // namespace

std::optional<std::string_view> document_kind_label(std::string_view file_name, std::string_view text) {
  // Name and text are searched as one, so table order outranks place: a passport named in the text
  // wins over "car insurance" in the file name. The label returned points into the table, not into
  // this local string.
  const std::string search = lower_case(std::string(file_name) + " " + std::string(utf8::first_chars(text, kLabelTextChars)));
  for (const DocumentKind& kind : kDocumentKinds) {
    if (names_keyword(search, kind.keyword)) return kind.label;
  }
  return std::nullopt;
}

std::vector<DetectedDate> detect_document_dates(std::string_view path, std::string_view text, const Clock& clock) {
  const std::string name = file_name_text(std::filesystem::path(std::string(path)));
  const std::string flat = flatten_text(text);
  std::vector<DetectedDate> found;
  std::optional<std::optional<std::string_view>> keyword_label;  // looked up once, when a date is found
  for (size_t i = 0; i < kDateCues.size(); ++i) {
    const DateKind kind = kDateCues[i].kind;
    // In "Warranty valid till 10/10/2027. Due date 01/09/2026" the expiry cue would otherwise
    // report the warranty's end again, since the last item kept is then the due date. With nothing
    // found yet, the wording may still give an expiry.
    const bool skip_after_warranty = kind == DateKind::expiry && !found.empty();
    const auto date = first_cued_date(cue_patterns()[i], flat, skip_after_warranty);
    // Only the last item kept is compared, so a date can appear twice when another item stands
    // between.
    if (!date || (!found.empty() && found.back().date == *date)) continue;
    if (!keyword_label) keyword_label = document_kind_label(name, text);
    DetectedDate item{.what = {}, .amount = std::nullopt, .date = *date, .kind = kind};
    if (*keyword_label) {
      item.what = **keyword_label;
    } else {
      // Classification is costly and only the default label of an expiry date needs it.
      bool identity = false;
      if (kind == DateKind::expiry) {
        const FileNameParts parts = split_file_name(name);
        identity = classify_file(parts.stem, parts.extension, text, std::nullopt, clock).category ==
                   DocCategory::IdDocument;
      }
      item.what = default_label(kind, identity);
    }
    found.push_back(std::move(item));
  }
  return found;
}

}  // namespace quorvel
