/*
 * Reads the bills paid since the stored time, moves that time to now, then logs and sends one
 * notice for them all. The time is stamped before the notice goes out, so the next pass looks only
 * at later payments.
 */
#include "service/paid_bill_notices.h"

#include <fmt/format.h>

#include "app/log/app_log.h"
#include "app/services.h"
#include "app/settings/markers.h"

namespace quorvel {

Notice paid_bills_notice(const std::vector<PaidBill>& bills) {
  if (bills.size() == 1) {
    const PaidBill& bill = bills.front();
    // "Payment from Zentrova" reads as received, "Water bill" as paid.
    const char* verb = bill.what.starts_with("Payment from ") ? "received" : "paid";
    const std::string amount = bill.amount ? fmt::format(" · {}", *bill.amount) : std::string();
    return {fmt::format("Marked {}: {}{}", verb, bill.what, amount),
            fmt::format("A paid copy arrived ({}), so there are no more reminders for it. Click to see it.", bill.paid_by),
            NoticeAction::ShowDate{bill.id}};
  }
  return {fmt::format("Marked {} bills paid", bills.size()),
          "Paid copies of them arrived, so there are no more reminders for those. Click to see them.",
          NoticeAction::Navigate{"bills"}};
}

void announce_paid_bills(AppHandle& app, const Database& db, const Clock& clock) {
  auto bills = bills_paid_since(db, settings_integer(db, "paid_notice_last"));
  // Returns before the stamp, so after a failed query the next pass covers the same span again.
  if (!bills || bills->empty()) return;
  (void)save_setting_value(db, "paid_notice_last", std::to_string(clock.now_unix()));
  Notice notice = paid_bills_notice(*bills);
  // Must come before the send below, which moves the title away.
  write_app_log(bills->size() == 1 ? "settled: " + notice.title : fmt::format("settled {} bills", bills->size()));
  services().send_notice(app, std::move(notice.title), std::move(notice.body), std::move(notice.action));
}

}  // namespace quorvel
