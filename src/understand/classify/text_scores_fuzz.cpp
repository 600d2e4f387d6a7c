// Fuzz target: the classification scores and the dates read from document text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/fake_clock.h"
#include "understand/classify/text_scores.h"
#include "understand/words/dates.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  static const quorvel::testing::FakeClock clock;
  // Document text reaches these readers as valid UTF-8.
  const std::string text = utf8::lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto scores = score_text(text)) {
    (void)decide_from_text(*scores);
    for (DocCategory category : {DocCategory::Invoice, DocCategory::Receipt, DocCategory::Contract}) {
      if (!utf8::is_valid(first_hits(*scores, category, 3))) __builtin_trap();
      (void)text_supports(*scores, category);
    }
  }
  (void)first_date_in_text(text, clock);
  return 0;
}
