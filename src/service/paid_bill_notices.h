// The notice that bills were settled: rows of `deadlines` that a paid copy marked paid since the
// last announcement ("paid_notice_last"). Part of the dated-documents pass, on the background
// loop's thread; the caller holds the database lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/app_handle.h"
#include "app/db/sqlite.h"
#include "lifeadmin/deadline_store.h"
#include "platform/clock.h"
#include "service/notices.h"

namespace quorvel {

// "Marked paid: …" (or "received" for a payment to the user) for one bill, "Marked N bills paid" for more.
Notice paid_bills_notice(const std::vector<PaidBill>& bills);

// Announces the bills paid since the last announcement and stamps it now; a failed query is dropped.
void announce_paid_bills(AppHandle& app, const Database& db, const Clock& clock);

}  // namespace quorvel
