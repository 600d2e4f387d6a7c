// Fuzz target: the mail reader on arbitrary message bytes; its finished text must be valid UTF-8.
#include <cstddef>
#include <cstdint>

#include "understand/extract/extract.h"
#include "understand/extract/mail.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  if (size > kRtfAndMailReadLimit) return 0;
  const auto text = mail_message_text(std::string(reinterpret_cast<const char*>(data), size));
  if (!text || utf8::check(*text).kind != utf8::Check::Kind::Valid) __builtin_trap();
  (void)finish_text(text);
  return 0;
}
