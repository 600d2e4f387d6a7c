// The names discovery never offers: the known brands and the stock-photo sites whose names fill
// downloaded file names. Pure; safe from any thread.
#pragma once

#include <span>
#include <string_view>

#include "companies/company_candidates.h"

namespace quorvel {

// The match keys of the known brands' display names ("AWS" -> "aws") and the stock-photo sites.
// Built afresh on every call.
KeySet build_excluded_company_names();

// "unsplash", "pexels", ... in table order.
std::span<const std::string_view> stock_photo_sites();

}  // namespace quorvel
