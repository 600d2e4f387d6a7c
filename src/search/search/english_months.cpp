/*
 * Defines two parallel month tables, where the entry for month m (1 to 12) sits at index m - 1 in
 * both, so their orders must stay aligned.
 */
#include "search/search/english_months.h"

namespace quorvel {

const std::array<std::string_view, 12> kEnglishMonthNames = {
    "January",
    "February",
    "March",
    "April",
    "May",
    "June",
    "July",
    "August",
    "September",
    "October",
    "November",
    "December",
};

const std::array<std::string_view, 12> kEnglishMonthAbbreviations = {
    "Jan",
    "Feb",
    "Mar",
    "Apr",
    "May",
    "Jun",
    "Jul",
    "Aug",
    "Sep",
    "Oct",
    "Nov",
    "Dec",
};

}  // namespace quorvel
