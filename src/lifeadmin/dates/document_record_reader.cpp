#include "lifeadmin/dates/document_record_reader.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "entities/parties/bill_to.h"
#include "entities/parties/issuer.h"
#include "lifeadmin/dates/amount_due.h"
#include "lifeadmin/dates/payments.h"
#include "lifeadmin/dates/record_items.h"
#include "lifeadmin/dates/record_patterns.h"
#include "lifeadmin/dates/text_pieces.h"
#include "lifeadmin/iso_date.h"
#include "util/paths/file_name_text.h"
#include "util/regex.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr size_t kPhraseWindow = 80;
constexpr size_t kDateWindow = 40;

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Sentences end at a line end, or at ".", "!" or "?" followed by white space or the end.
std::vector<std::string_view> split_sentences(std::string_view line) {
  std::vector<std::string_view> sentences;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool ends = (c == '.' || c == '!' || c == '?') && (i + 1 == line.size() || line[i + 1] == ' ');
    if (!ends) continue;
    sentences.push_back(line.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < line.size()) sentences.push_back(line.substr(start));
  return sentences;
}

std::string currency_of(std::string_view written) {
  const std::string upper = upper_case(std::string(trim_white_space(written)));
  if (upper.empty()) return {};
  for (const auto& [form, currency] : kCurrencyForms) {
    if (upper == form) return std::string(currency);
  }
  return upper;
}

// Digits with their separators as cents: a last "." or "," followed by one or two digits is the
// decimal mark; every other separator groups.
std::optional<int64_t> cents_of(std::string_view number) {
  int64_t whole = 0;
  int64_t fraction = 0;
  size_t fraction_digits = 0;
  const size_t mark = number.find_last_of(".,");
  const bool decimal = mark != std::string_view::npos && number.size() - mark - 1 >= 1 && number.size() - mark - 1 <= 2;
  bool any = false;
  for (size_t i = 0; i < number.size(); ++i) {
    const char c = number[i];
    if (c < '0' || c > '9') continue;
    any = true;
    if (decimal && i > mark) {
      fraction = fraction * 10 + (c - '0');
      ++fraction_digits;
    } else if (whole < 1'000'000'000'000) {
      whole = whole * 10 + (c - '0');
    }
  }
  if (!any) return std::nullopt;
  if (fraction_digits == 1) fraction *= 10;
  return whole * 100 + fraction;
}

const Regex& amount_pattern() {
  static const Regex pattern(kAmountPattern);
  return pattern;
}

// What a figure is shown with when it names no currency of its own.
struct ShowingContext {
  std::optional<std::string_view> document_sign;
  std::optional<uint64_t> words_value;
};

struct AmountAt {
  RoledAmount amount;
  size_t length = 0;  // of its text in the window
};

// The amount at the start of `window`, with the role it takes there, how it is shown and how long
// it is written; none when no amount stands there or only a bare whole number (a year, a count).
std::optional<AmountAt> written_amount_at(std::string_view window, AmountRole role, const ShowingContext& showing) {
  const Regex& pattern = amount_pattern();
  const auto match = pattern.find(window);
  if (!match) return std::nullopt;
  const auto group = [&](std::string_view name) {
    const size_t number = pattern.group_number(name);
    return match->has(number) ? match->group(number) : std::string_view();
  };
  const std::string_view currency = !group("c1").empty() ? group("c1") : group("c2");
  const std::string_view number = group("num");
  const size_t mark = number.find_last_of(".,");
  const bool has_cents = mark != std::string_view::npos && number.size() - mark - 1 == 2;
  if (currency.empty() && !has_cents) return std::nullopt;
  const auto cents = cents_of(number);
  if (!cents) return std::nullopt;
  const Money money{*cents, currency_of(currency)};
  // "£25.00 CR" and "-£25.00" are credits: nothing owed, nothing shown as owed.
  if (!group("neg").empty() || !group("cr").empty()) return AmountAt{{AmountRole::credit, money, {}}, match->end()};
  const auto shown = shown_figure(window, showing.document_sign, showing.words_value);
  return AmountAt{{role, money, shown.value_or("")}, match->end()};
}

std::optional<RoledAmount> amount_at(std::string_view window, AmountRole role, const ShowingContext& showing) {
  auto found = written_amount_at(window, role, showing);
  if (!found) return std::nullopt;
  return found->amount;
}

struct PhrasePattern {
  std::unique_ptr<Regex> regex;
  AmountRole role;
};

const std::vector<PhrasePattern>& phrase_patterns() {
  static const std::vector<PhrasePattern> patterns = [] {
    std::vector<PhrasePattern> built;
    for (const auto& [phrase, role] : kRoledAmountPhrases) {
      // A phrase stands on one line: "PAID\nAmount due" is a stamp and a phrase, not "paid amount".
      static constexpr std::string_view kSpaceOnLine = "[^\\S\\n\\r]";
      std::string on_one_line(phrase);
      for (size_t at = on_one_line.find("\\s"); at != std::string::npos;
           at = on_one_line.find("\\s", at + kSpaceOnLine.size())) {
        on_one_line.replace(at, 2, kSpaceOnLine);
      }
      built.push_back({std::make_unique<Regex>("(?i)\\b(?:" + on_one_line + ")\\b"), role});
    }
    return built;
  }();
  return patterns;
}

// Each amount the text states after a phrase, with the role of the most specific phrase before it.
std::vector<RoledAmount> roled_amounts(std::string_view text, const ShowingContext& showing) {
  static const Regex gap(kPhraseGapPattern);
  std::map<size_t, RoledAmount> by_place;
  std::set<size_t> claimed_phrases;
  for (const PhrasePattern& phrase : phrase_patterns()) {
    phrase.regex->for_each(text, [&](const RegexMatch& m) {
      if (claimed_phrases.contains(m.start())) return true;
      std::string_view window = text.substr(m.end(), kPhraseWindow);
      if (const auto skipped = gap.find(window)) window.remove_prefix(skipped->end());
      const size_t place = window.data() - text.data();
      if (by_place.contains(place)) return true;
      if (auto amount = amount_at(window, phrase.role, showing)) {
        by_place.emplace(place, *amount);
        for (size_t at = m.start(); at < m.end(); ++at) claimed_phrases.insert(at);
      }
      return true;
    });
  }
  std::vector<RoledAmount> amounts;
  for (const auto& [place, amount] : by_place) amounts.push_back(amount);
  return amounts;
}

bool stated_as_total_or_paid(const std::vector<RoledAmount>& amounts, const Money& money) {
  return std::any_of(amounts.begin(), amounts.end(), [&](const RoledAmount& amount) {
    return (amount.role == AmountRole::total || amount.role == AmountRole::item || amount.role == AmountRole::premium ||
            amount.role == AmountRole::paid) &&
           same_money(amount.money, money);
  });
}

// What a bill asks for: its first amount owed above zero; else the one total it states
// ("Total: £45.00").
std::optional<Money> stated_bill_amount(std::string_view text) {
  const std::vector<RoledAmount> amounts = roled_amounts(text, {});
  for (const RoledAmount& amount : amounts) {
    if (amount.role == AmountRole::owed_now && amount.money.cents > 0) return amount.money;
  }
  const RoledAmount* total = stated_total(amounts);
  return total ? std::optional(total->money) : std::nullopt;
}

void add_dates_after(std::string_view text, const Regex& pattern, DateRole role, const Clock& clock,
                     std::vector<RoledDate>& dates) {
  pattern.for_each(text, [&](const RegexMatch& m) {
    if (auto date = first_date_in_text(text.substr(m.end(), kDateWindow), clock)) dates.push_back({role, *date});
    return true;
  });
}

void add_reference(DocumentRecord& record, LabelledReference reference) {
  for (LabelledReference& known : record.references) {
    if (known.key != reference.key) continue;
    if (known.status == LineStatus::none) known.status = reference.status;
    return;
  }
  record.references.push_back(std::move(reference));
}

// The references a line names: labelled ones, and bare numbers where the line states a status.
std::vector<LabelledReference> line_references(std::string_view line, bool with_bare) {
  static const Regex bare(kBareNumberPattern);
  std::vector<LabelledReference> references;
  for (const std::string& reference : document_references(line)) references.push_back(labelled_reference(reference));
  if (!with_bare) return references;
  bare.for_each(line, [&](const RegexMatch& m) {
    const std::string key = lower_case(m.group(0));
    const bool known = std::any_of(references.begin(), references.end(), [&](const LabelledReference& reference) {
      return reference.key.ends_with(key);
    });
    if (!known) references.push_back({key, false, false, LineStatus::none});
    return true;
  });
  return references;
}

// What a line says of the payment of what it names: a status it labels, else the status word it
// ends with when it names a reference.
LineStatus status_of(std::string_view line) {
  static const Regex status(kStatusPattern);
  static const Regex line_end(kLineEndStatusPattern);
  auto match = status.find(line);
  if (!match) {
    match = line_end.find(line);
    if (match && line_references(line, true).empty()) match.reset();
  }
  if (!match) return LineStatus::none;
  const std::string word = lower_case(match->group(1));
  const std::string listed = " " + std::string(kOpenStatusWords) + " ";
  return listed.find(" " + word + " ") != std::string::npos ? LineStatus::open : LineStatus::paid;
}

// The references, the statuses lines give them and the paid markers that refer to the document.
void read_lines(std::string_view text, DocumentRecord& record) {
  static const Regex stamp(kPaidStampLinePattern);
  static const Regex payment_words(kPaymentWordsPattern);
  static const Regex not_about_this(kNotAboutThisPattern);
  for (const std::string& reference : document_references(text)) add_reference(record, labelled_reference(reference));
  const auto own = std::find_if(record.references.begin(), record.references.end(),
                                [](const LabelledReference& reference) { return reference.own_number; });
  const std::optional<std::string> own_key = own == record.references.end() ? std::nullopt : std::optional(own->key);
  for (std::string_view line : split_lines(text)) {
    const LineStatus status = status_of(line);
    std::vector<LabelledReference> named = line_references(line, status != LineStatus::none);
    const bool about_other = std::any_of(named.begin(), named.end(), [&](const LabelledReference& reference) {
      return reference.key != own_key;
    });
    for (LabelledReference& reference : named) {
      reference.status = status;
      add_reference(record, std::move(reference));
    }
    if (stamp.search(trim_white_space(line))) record.paid_marker = record.paid_stamp = true;
    if (status == LineStatus::paid) {
      record.payment_words = true;
      if (!about_other) record.paid_marker = record.paid_stamp = true;
    }
    if (status == LineStatus::open && !about_other) record.owing_words = true;
    for (std::string_view sentence : split_sentences(line)) {
      if (!payment_words.search(sentence) || not_about_this.search(sentence)) continue;
      record.payment_words = true;
      if (!about_other) record.paid_marker = true;
    }
  }
}

DocumentType type_of(std::string_view text, const DocumentRecord& record, bool owes, bool has_due_date) {
  static const Regex reversal(kReversalPattern);
  static const Regex credit(kCreditPattern);
  static const Regex notice(kNoticePattern);
  static const Regex statement(kStatementPattern);
  static const Regex bill(kBillPattern);
  if (reversal.search(text)) return DocumentType::reversal;
  if (credit.search(text)) return DocumentType::credit_or_refund;
  if (notice.search(text)) return DocumentType::notice;
  if (statement.search(text)) return DocumentType::statement;
  if ((record.paid_marker || record.payment_words) && !owes) return DocumentType::payment_confirmation;
  if (has_due_date || owes || bill.search(text)) return DocumentType::bill;
  return DocumentType::other;
}

constexpr size_t kPlanWindow = 300;

// The amounts written in a line, wherever they stand, credits left out.
std::vector<RoledAmount> amounts_in_line(std::string_view line, const ShowingContext& showing) {
  std::vector<RoledAmount> amounts;
  size_t at = 0;
  while (at < line.size()) {
    const bool token_start = at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t' || line[at - 1] == '(';
    const auto found = token_start ? written_amount_at(line.substr(at), AmountRole::instalment, showing) : std::nullopt;
    if (!found) {
      ++at;
      continue;
    }
    if (found->amount.role != AmountRole::credit) amounts.push_back(found->amount);
    at += std::max<size_t>(found->length, 1);
  }
  return amounts;
}

// The date the document says it was issued on ("Invoice date: 10 January 2027"), when it states
// one and no other.
std::optional<CalendarDate> issue_date(std::string_view text, const Clock& clock) {
  static const Regex label(kIssueDatePattern);
  std::optional<CalendarDate> issued;
  bool several = false;
  label.for_each(text, [&](const RegexMatch& m) {
    std::string_view rest = text.substr(m.end());
    rest = rest.substr(0, rest.find_first_of("\r\n"));
    const bool date_first = !rest.empty() && (std::isdigit(static_cast<unsigned char>(rest.front())) ||
                                              month_from_name(rest.substr(0, rest.find_first_of(" .,"))));
    const auto date = date_first ? first_date_in_text(rest, clock) : std::nullopt;
    if (!date) return true;
    if (issued && *issued != *date) several = true;
    issued = date;
    return !several;
  });
  if (several) return std::nullopt;
  return issued;
}

bool is_month_word(std::string_view word) {
  const std::string lower = lower_case(word);
  return std::any_of(kMonthWords.begin(), kMonthWords.end(), [&](std::string_view month) {
    return lower.size() >= 3 && month.starts_with(lower);
  });
}

// A day and month written without a year ("1 March", "March 1st"), in the first year that puts it
// on or after `not_before`.
std::optional<CalendarDate> yearless_date(std::string_view piece, CalendarDate not_before) {
  static const Regex pattern(kYearlessDatePattern);
  static const size_t d1 = pattern.group_number("d1"), m1 = pattern.group_number("m1");
  static const size_t d2 = pattern.group_number("d2"), m2 = pattern.group_number("m2");
  std::optional<CalendarDate> found;
  pattern.for_each(piece, [&](const RegexMatch& m) {
    const bool day_first = m.has(d1);
    const std::string_view word = m.group(day_first ? m1 : m2);
    const auto day = read_ascii_number(m.group(day_first ? d1 : d2));
    if (!is_month_word(word) || !day) return true;
    const auto month = std::chrono::month(*month_from_name(word));
    for (int year = static_cast<int>(not_before.year()); year <= static_cast<int>(not_before.year()) + 1; ++year) {
      const CalendarDate date{std::chrono::year(year), month, std::chrono::day(static_cast<unsigned>(*day))};
      if (!date.ok()) break;
      if (date >= not_before) {
        found = date;
        break;
      }
    }
    return false;
  });
  return found;
}

// Where a plan's dates stand: the date the document was issued on, then each date read, so that a
// day and month without a year take the first year that keeps them in order after it.
struct PlanDates {
  const Clock& clock;
  std::optional<CalendarDate> not_before;  // none: a date without its year is not read

  std::optional<CalendarDate> read(std::string_view piece) {
    auto date = first_date_in_text(piece, clock);
    if (!date && not_before) date = yearless_date(piece, *not_before);
    if (date && not_before && *date > *not_before) not_before = date;
    return date;
  }
};

// A line of a plan's schedule: one date and one amount that no phrase gives another role than an
// instalment or an amount owed ("01/02/2027  £134.00", "Instalment 2: £133.00 due 1 Feb 2027").
std::optional<Instalment> schedule_line(std::string_view line, const ShowingContext& showing, PlanDates& plan_dates) {
  static const Regex dates(kDateWordsPattern);
  size_t date_count = 0;
  dates.for_each(line, [&](const RegexMatch&) { return ++date_count < 2; });
  if (date_count > 1) return std::nullopt;
  for (const RoledAmount& phrased : roled_amounts(line, showing)) {
    if (phrased.role != AmountRole::instalment && phrased.role != AmountRole::owed_now) return std::nullopt;
  }
  const std::vector<RoledAmount> amounts = amounts_in_line(line, showing);
  if (amounts.size() != 1 || amounts.front().money.cents <= 0) return std::nullopt;
  const auto date = plan_dates.read(line);
  if (!date) return std::nullopt;
  return Instalment{*date, amounts.front()};
}

std::optional<size_t> count_written(std::string_view written) {
  static constexpr std::array<std::string_view, 11> kWords = {"two", "three", "four", "five", "six", "seven",
                                                             "eight", "nine", "ten", "eleven", "twelve"};
  const std::string word = lower_case(written);
  for (size_t i = 0; i < kWords.size(); ++i) {
    if (word == kWords[i]) return i + 2;
  }
  size_t count = 0;
  for (char c : word) count = count * 10 + static_cast<size_t>(c - '0');
  return count;
}

// "3 instalments of £400.00 due on 1 Jan 2027, 1 Feb 2027 and 1 Mar 2027": the amount for each of
// as many dates as the count says, listed one after another.
std::vector<Instalment> counted_plan(std::string_view text, const ShowingContext& showing, PlanDates plan_dates) {
  static const Regex count_pattern(kInstalmentCountPattern);
  static const Regex separator(R"re(,\s|;|\n|\s(?:and|&)\s)re");
  std::vector<Instalment> plan;
  count_pattern.for_each(text, [&](const RegexMatch& m) {
    const auto found = written_amount_at(text.substr(m.end()), AmountRole::instalment, showing);
    const auto count = count_written(m.group(1));
    if (!found || found->amount.role != AmountRole::instalment || !count) return true;
    const std::string_view after = text.substr(m.end(), kPlanWindow);
    std::vector<Instalment> dated;
    size_t from = 0;
    while (from <= after.size() && dated.size() < *count) {
      const auto cut = separator.find(after, from);
      const size_t end = cut ? cut->start() : after.size();
      const auto date = plan_dates.read(after.substr(from, end - from));
      if (date) dated.push_back({*date, found->amount});
      if (!date && !dated.empty()) break;  // the list of dates has ended
      if (!cut) break;
      from = cut->end();
    }
    if (dated.size() == *count) plan = std::move(dated);
    return plan.empty();
  });
  return plan;
}

// Whether a line states an amount above zero that none of the roled amounts is ("You still owe
// £25.00" in words no phrase knows).
bool states_unexplained_amount(std::string_view text, const std::vector<RoledAmount>& roled,
                               const ShowingContext& showing) {
  for (std::string_view line : split_lines(text)) {
    for (const RoledAmount& amount : amounts_in_line(line, showing)) {
      if (amount.money.cents == 0) continue;
      const bool explained = std::any_of(roled.begin(), roled.end(),
                                         [&](const RoledAmount& known) { return same_money(known.money, amount.money); });
      if (!explained) return true;
    }
  }
  return false;
}

// A plan's instalments, each with its own date and amount, in date order: the lines of its schedule,
// else its count of equal instalments with their dates; none for anything but a plan of two or more.
std::vector<Instalment> read_instalments(std::string_view text, const ShowingContext& showing, const Clock& clock) {
  static const Regex plan_words(kInstalmentPlanPattern);
  if (!plan_words.search(text)) return {};
  const PlanDates from_issue{clock, issue_date(text, clock)};
  PlanDates schedule_dates = from_issue;
  std::vector<Instalment> plan;
  for (std::string_view line : split_lines(text)) {
    if (auto instalment = schedule_line(line, showing, schedule_dates)) plan.push_back(*instalment);
  }
  if (plan.size() < 2) plan = counted_plan(text, showing, from_issue);
  std::stable_sort(plan.begin(), plan.end(), [](const Instalment& a, const Instalment& b) { return a.date < b.date; });
  plan.erase(std::unique(plan.begin(), plan.end(), [](const Instalment& a, const Instalment& b) { return a.date == b.date; }),
             plan.end());
  if (plan.size() < 2) plan.clear();
  return plan;
}

std::vector<std::string> replaced_numbers(std::string_view text) {
  static const Regex pattern(kReplacedNumberPattern);
  const size_t number = pattern.group_number("num");
  std::vector<std::string> numbers;
  pattern.for_each(text, [&](const RegexMatch& m) {
    numbers.push_back(lower_case(m.group(number)));
    return true;
  });
  return numbers;
}

}  // namespace

std::optional<Money> read_money(std::string_view written) {
  written = trim_white_space(written);
  const size_t first_digit = written.find_first_of("0123456789");
  if (first_digit == std::string_view::npos) return std::nullopt;
  const size_t last_digit = written.find_last_of("0123456789");
  const std::string_view number = written.substr(first_digit, last_digit + 1 - first_digit);
  std::string currency(trim_white_space(written.substr(0, first_digit)));
  if (currency.empty()) currency = trim_white_space(written.substr(last_digit + 1));
  const auto cents = cents_of(number);
  if (!cents) return std::nullopt;
  return Money{*cents, currency_of(currency)};
}

LabelledReference labelled_reference(std::string_view reference) {
  std::string key = lower_case(reference);
  std::erase(key, ' ');
  return {std::move(key), is_own_number_reference(reference), true, LineStatus::none};
}

DocumentRecord read_document_record(std::string_view path, std::string_view text,
                                    const std::vector<DetectedDate>& items, const Clock& clock) {
  DocumentRecord record;
  read_lines(text, record);
  // Figures whose digits came apart in extraction ("₹ 4 5, 0 0 0") are read joined.
  const std::string joined = join_split_digits(text);
  const ShowingContext showing{document_currency_sign(joined), amount_in_words(flatten_text(joined))};
  record.amounts = roled_amounts(joined, showing);
  record.amount_in_words = amount_in_words_shown(text);
  // An amount in words confirmed by figures is what a bill asks for, unless it is its total or paid.
  if (record.amount_in_words) {
    auto money = read_money(*record.amount_in_words);
    if (money && !stated_as_total_or_paid(record.amounts, *money)) {
      record.amounts.push_back({AmountRole::owed_now, *money, *record.amount_in_words});
    }
  }
  bool has_due_date = false;
  for (const DetectedDate& item : items) {
    if (item.kind != DateKind::due) continue;
    has_due_date = true;
    record.dates.push_back({DateRole::due, item.date});
  }
  // What such an amount is cannot be told: beside a due date it may be owed.
  record.unexplained_amount = has_due_date && states_unexplained_amount(joined, record.amounts, showing);
  static const Regex paid_on(kPaidOnPattern);
  static const Regex collected_on(kCollectedOnPattern);
  static const Regex owing(kOwingPattern);
  static const Regex correction(kCorrectionPattern);
  add_dates_after(text, paid_on, DateRole::paid_on, clock, record.dates);
  add_dates_after(text, collected_on, DateRole::collected_on, clock, record.dates);
  record.owing_words = record.owing_words || owing.search(text);
  static const Regex nothing_owed(kNothingOwedPattern);
  record.nothing_owed_words = nothing_owed.search(text);
  record.correction = correction.search(text);
  record.replaced_numbers = replaced_numbers(text);
  record.instalments = read_instalments(joined, showing, clock);
  record.months = named_months(text);
  if (auto issuer = guess_document_issuer(find_bill_to_marker(text))) record.issuer = lower_case(*issuer);
  record.name_key = bill_name_key(file_name_text(std::filesystem::path(std::string(path))));
  record.type = type_of(text, record, owes_amount(record), has_due_date);
  return record;
}

BillFacts bill_facts(const StoredBillFields& fields) {
  BillFacts facts;
  if (fields.reference) facts.reference = labelled_reference(*fields.reference);
  if (fields.amount) facts.amount = read_money(*fields.amount);
  // A bill in words the amount-due reader does not know ("Zu zahlen", "Te betalen"), or with only
  // its total, still states what it asks for in its excerpt.
  if (!facts.amount && fields.details) facts.amount = stated_bill_amount(*fields.details);
  facts.date = fields.date;
  if (fields.party) facts.party = lower_case(*fields.party);
  facts.name_key = bill_name_key(fields.file_name);
  if (fields.details) facts.months = named_months(*fields.details);
  return facts;
}

}  // namespace quorvel
