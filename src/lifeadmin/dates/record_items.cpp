#include "lifeadmin/dates/record_items.h"

#include <algorithm>

namespace quorvel {
namespace {

bool deducts(AmountRole role) {
  return role == AmountRole::deposit || role == AmountRole::paid || role == AmountRole::credit;
}

// The owed figure a document ends on: the first amount owed, replaced by a later one after a
// deduction ("Less deposit received £1,000.00 … Balance due: £1,400.00") or after a zero; a zero
// means nothing owed. `unnetted` when a deduction follows it with no owed figure after: what is
// left cannot be told with certainty.
struct OwedFigure {
  const RoledAmount* amount = nullptr;
  bool unnetted = false;
};

OwedFigure owed_figure(const std::vector<RoledAmount>& amounts) {
  OwedFigure figure;
  for (const RoledAmount& amount : amounts) {
    if (deducts(amount.role)) figure.unnetted = !!figure.amount;
    if (amount.role != AmountRole::owed_now) continue;
    if (figure.amount && !figure.unnetted && figure.amount->money.cents > 0) continue;
    figure = {&amount, false};
  }
  return figure;
}

// What is owed now: the owed figure above zero; else the instalment due.
std::optional<std::string> owed_now(const std::vector<RoledAmount>& amounts) {
  const OwedFigure figure = owed_figure(amounts);
  if (figure.amount) {
    const bool shown = !figure.unnetted && figure.amount->money.cents > 0 && !figure.amount->shown.empty();
    return shown ? std::optional(figure.amount->shown) : std::nullopt;
  }
  // A plan's single due date: its instalment.
  for (const RoledAmount& amount : amounts) {
    if (amount.role == AmountRole::instalment && amount.money.cents > 0 && !amount.shown.empty()) return amount.shown;
  }
  return std::nullopt;
}

// The one total a bill states when it says nothing of what is owed nor of anything taken off it.
std::optional<std::string> one_total(const std::vector<RoledAmount>& amounts) {
  for (const RoledAmount& amount : amounts) {
    if (amount.role == AmountRole::owed_now || deducts(amount.role)) return std::nullopt;
  }
  const RoledAmount* total = stated_total(amounts);
  if (!total || total->shown.empty()) return std::nullopt;
  return total->shown;
}

std::optional<std::string> premium(const std::vector<RoledAmount>& amounts) {
  for (const RoledAmount& amount : amounts) {
    if (amount.role == AmountRole::premium && !amount.shown.empty()) return amount.shown;
  }
  return std::nullopt;
}

}  // namespace

bool owes_nothing(const DocumentRecord& record) {
  if (record.owing_words || !record.instalments.empty()) return false;
  const OwedFigure figure = owed_figure(record.amounts);
  if (figure.amount && !figure.unnetted) return figure.amount->money.cents == 0;
  return record.nothing_owed_words;
}

const RoledAmount* stated_total(const std::vector<RoledAmount>& amounts) {
  const auto agreed = [&](AmountRole role) -> std::pair<const RoledAmount*, bool> {
    const RoledAmount* first = nullptr;
    for (const RoledAmount& amount : amounts) {
      if (amount.role != role) continue;
      if (first && !same_money(first->money, amount.money)) return {nullptr, true};
      if (!first) first = &amount;
    }
    return {first, false};
  };
  const auto [total, totals_differ] = agreed(AmountRole::total);
  if (totals_differ) return nullptr;
  if (!total) return agreed(AmountRole::item).first;
  // A total below one of its items is no total of them.
  const bool above_items = std::none_of(amounts.begin(), amounts.end(), [&](const RoledAmount& amount) {
    return amount.role == AmountRole::item && amount.money.currency == total->money.currency &&
           amount.money.cents > total->money.cents;
  });
  return above_items ? total : nullptr;
}

std::optional<std::string> shown_amount(const DocumentRecord& record, DateKind kind) {
  if (record.amount_in_words) return record.amount_in_words;
  if (kind == DateKind::renewal) {
    if (auto stated = premium(record.amounts)) return stated;
  }
  if (auto owed = owed_now(record.amounts)) return owed;
  // A policy's premium beside a plain due date is what that date asks for.
  if (auto stated = premium(record.amounts)) return stated;
  return one_total(record.amounts);
}

void apply_record_to_items(const DocumentRecord& record, std::vector<DetectedDate>& items) {
  if (owes_nothing(record)) {
    std::erase_if(items, [](const DetectedDate& item) { return item.kind == DateKind::due; });
  }
  for (DetectedDate& item : items) {
    if (item.kind == DateKind::due || item.kind == DateKind::renewal) item.amount = shown_amount(record, item.kind);
  }
  if (record.instalments.empty()) return;
  const auto due = std::find_if(items.begin(), items.end(), [](const DetectedDate& item) { return item.kind == DateKind::due; });
  const std::string what = due == items.end() ? "Bill" : due->what;
  std::erase_if(items, [](const DetectedDate& item) { return item.kind == DateKind::due; });
  for (const Instalment& instalment : record.instalments) {
    const std::string& shown = instalment.amount.shown;
    items.push_back({what, shown.empty() ? std::nullopt : std::optional(shown), instalment.date, DateKind::due});
  }
}

}  // namespace quorvel
