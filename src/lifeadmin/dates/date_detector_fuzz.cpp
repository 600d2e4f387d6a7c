// Fuzz target: the dated-document readers on arbitrary bytes made valid UTF-8, as the refresh
// feeds them any indexed text. Nothing may crash, hang or overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lifeadmin/dates/date_detector.h"
#include "lifeadmin/dates/document_record_reader.h"
#include "lifeadmin/dates/payments.h"
#include "support/fake_clock.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  static const quorvel::testing::FakeClock clock;
  const std::string text = utf8::lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<DetectedDate> items = detect_document_dates("/fuzz/Document 2026.pdf", text, clock);
  for (const DetectedDate& item : items) {
    if (!item.date.ok() || !utf8::is_valid(item.what)) __builtin_trap();
  }
  (void)read_document_record("/fuzz/Document 2026.pdf", text, items, clock);
  if (auto reference = document_reference(text); reference && !utf8::is_valid(*reference)) __builtin_trap();
  return 0;
}
