/*
 * Reads a lower-cased query in passes, each removing what it understood from the text so that
 * later passes do not see it again. Fixed date phrases come first, then "last N days", then a
 * month name if no window is set yet. The words left over become filters, are dropped as stop
 * words or short numbers, or stay as search terms. Labels are added along the way, so they follow
 * the order of the passes.
 */
#include "search/search/search_interpretation.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "search/search/date_phrases.h"
#include "search/search/local_dates.h"
#include "search/search/search_words.h"
#include "util/regex.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// The static is compiled on the first call and shared by later ones; its initialisation is
// thread-safe.
const Regex& last_days_pattern() {
  static const Regex pattern(R"(\b(?:last|past)\s+(\d{1,3})\s+days?\b)");
  return pattern;
}

// The word boundaries admit whole words only, so "marching" does not match, and "sept" is found
// although "sep" is listed before it.
const Regex& month_pattern() {
  static const Regex pattern(
      R"(\b(january|february|march|april|may|june|july|august|september|october|november|december|jan|feb|mar|apr|jun|jul|aug|sep|sept|oct|nov|dec)\b(?:\s+(\d{4}))?)");
  return pattern;
}

// Replaces every occurrence of `phrase` in `text` by one space.
void blank_out(std::string& text, std::string_view phrase) {
  // An empty phrase is found at every position without moving `from`, so the loop would never end.
  if (phrase.empty()) return;
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, from)) {
    // The space keeps the words on either side from running together.
    out.append(text, from, at - from).push_back(' ');
    from = at + phrase.size();
  }
  out.append(text, from);
  text = std::move(out);
}

// The whole text must be one number that fits an int; empty, overflowing or partly numeric input
// gives nothing.
std::optional<int> ascii_number(std::string_view digits) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

CalendarDate date_of(const std::tm& local) {
  return CalendarDate{std::chrono::year(local.tm_year + 1900), std::chrono::month(local.tm_mon + 1),
                      std::chrono::day(local.tm_mday)};
}

// Each phrase found adds its label but replaces the window, so with several the one latest in the
// table decides.
void apply_date_phrases(std::string& text, CalendarDate today, SearchInterpretation& out) {
  for (const DatePhrase& phrase : kDatePhrases) {
    if (text.find(phrase.phrase) == std::string::npos) continue;
    blank_out(text, phrase.phrase);
    const DateSpan span = phrase.span(today);
    out.from = local_midnight_timestamp(span.from);
    out.to = local_midnight_timestamp(span.to);
    out.labels.emplace_back(phrase.phrase);
  }
}

void apply_last_days(std::string& text, CalendarDate today, SearchInterpretation& out) {
  const auto match = last_days_pattern().find(text);
  if (!match) return;
  const auto count = ascii_number(match->group(1));
  if (!count) return;  // digits of another script
  const std::string whole(match->group(0));
  // On 13 March, "last 10 days" starts at midnight on 3 March.
  out.from = local_midnight_timestamp(CalendarDate{std::chrono::sys_days(today) - std::chrono::days(*count)});
  // Clears an end left by a date phrase, as this window is open towards the present.
  out.to.reset();
  out.labels.push_back(fmt::format("last {} days", *count));
  blank_out(text, whole);
}

void apply_month(std::string& text, CalendarDate today, const Clock& clock, SearchInterpretation& out) {
  const auto match = month_pattern().find(text);
  if (!match) return;
  const std::string_view name = match->group(1);
  const std::optional<int> year = match->has(2) ? ascii_number(match->group(2)) : std::nullopt;
  if (name == "may" && !match->has(2)) return;  // "may" alone is an ordinary word
  // Full and short month names go through the general date reader by being placed in a complete
  // date; only the month of the result is used.
  const auto read = first_date_in_text(fmt::format("1 {} 2000", name), clock);
  const unsigned month = read ? static_cast<unsigned>(read->month()) : 1;
  const int this_year = static_cast<int>(today.year());
  // Without a year, the latest such month that has begun is chosen: in March 2024, "march" means
  // 2024 and "november" means 2023.
  const int chosen_year = year ? *year : (month <= static_cast<unsigned>(today.month()) ? this_year : this_year - 1);
  const CalendarDate first = first_of_month(chosen_year, month);
  out.from = local_midnight_timestamp(first);
  // Adding a month to the 1st is always a real date, and December rolls over into January of the
  // next year.
  out.to = local_midnight_timestamp(first + std::chrono::months(1));
  out.labels.push_back(month_year_label(first));
  blank_out(text, std::string(match->group(0)));
}

// Drops numbers of one or two digits, such as a stray "12", while "2024" remains a term.
bool is_short_number(std::string_view word) {
  return word.size() < 3 && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A filter without a category must have a kind, which is read unchecked. A repeated filter returns
// early, so it adds no second label.
void apply_filter(const SearchFilterWords& filter, SearchInterpretation& out) {
  if (filter.category) {
    if (std::find(out.categories.begin(), out.categories.end(), *filter.category) != out.categories.end()) return;
    out.categories.emplace_back(*filter.category);
    out.labels.push_back(fmt::format("{}s", *filter.category));
  } else {
    if (std::find(out.kinds.begin(), out.kinds.end(), *filter.kind) != out.kinds.end()) return;
    out.kinds.push_back(*filter.kind);
    out.labels.push_back(fmt::format("{}s", file_kind_label(*filter.kind)));
  }
}

std::string join(const std::vector<std::string>& words) {
  std::string joined;
  for (const auto& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

}  // namespace

SearchInterpretation interpret_query(std::string_view query, const Clock& clock) {
  SearchInterpretation out;
  std::string text = lower_case(utf8::lossy(query));
  const CalendarDate today = date_of(local_time(clock.now_unix()));

  apply_date_phrases(text, today, out);
  apply_last_days(text, today, out);
  // When a window is already set, the month name stays in the text and is treated like any other
  // word.
  if (!out.from) apply_month(text, today, clock, out);

  for (auto& word : alphanumeric_words(text)) {
    // Filters are looked up before stop words, so a word in both lists acts as a filter.
    if (const SearchFilterWords* filter = find_search_filter(word)) {
      apply_filter(*filter, out);
    } else if (!is_search_stop_word(word) && !is_short_number(word)) {
      out.terms.push_back(std::move(word));
    }
  }
  if (!out.terms.empty()) out.labels.push_back("\u201c" + join(out.terms) + "\u201d");
  return out;
}

}  // namespace quorvel
