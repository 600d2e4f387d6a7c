#include "entities/parties/bill_to_markers.h"

#include <array>

namespace quorvel {
namespace {

// Written reduced: "Bill To:", "BILL-TO" and "Bill\nTo" all read "billto".
constexpr std::array<std::string_view, 15> kBillToMarkers = {
    "buyerbillto",
    "billtoaddress",
    "billto",
    "billedto",
    "issuedto",
    "invoiceto",
    "invoicedto",
    "soldto",
    "shipto",
    "accountbilled",
    "customername",
    "customerdetails",
    "detailsofreceiver",
    "receiverdetails",
    "nameofcustomer",
};

}  // namespace

std::span<const std::string_view> bill_to_markers() { return kBillToMarkers; }

}  // namespace quorvel
