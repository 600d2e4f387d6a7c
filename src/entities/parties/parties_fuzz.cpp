// Fuzz target: the party readers on document text: the bill-to marker, the issuer and the
// counterparty of an invoice. Names they answer are valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "entities/parties/bill_to.h"
#include "entities/parties/counterparty.h"
#include "entities/parties/issuer.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  const std::string text = utf8::lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  const BillToMatch match = find_bill_to_marker(text);
  (void)text_before_bill_to(match);
  if (auto issuer = guess_document_issuer(match); issuer && !utf8::is_valid(*issuer)) __builtin_trap();
  if (auto party = find_invoice_counterparty(text, "northstarltd", std::string_view("North Star"));
      party && party->party && !utf8::is_valid(*party->party)) {
    __builtin_trap();
  }
  return 0;
}
