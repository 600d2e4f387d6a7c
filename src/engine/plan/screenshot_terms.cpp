/*
 * Supplies the two term lists for count_terms, each built on the first call and handed out by
 * reference afterwards. Entries must be lower case, as they are compared with lower-cased text. A
 * blank in an entry has it matched as a substring, not as a whole word.
 */
#include "engine/plan/screenshot_terms.h"

namespace quorvel {

const std::vector<std::string_view>& code_and_error_terms() {
  static const std::vector<std::string_view> terms = {
      "error",
      "exception",
      "traceback",
      "stack trace",
      "undefined",
      "uncaught",
      "failed",
      "warning",
      "npm",
      "yarn",
      "cargo",
      "git",
      "localhost",
      "console",
      "terminal",
      "syntax",
      "null",
      "404",
      "500",
      "sql",
      "query",
      "function",
      "const",
      "import",
      "return",
      "debug",
      "compile",
      "build",
      "server",
      "api",
      "http",
      "json",
  };
  return terms;
}

const std::vector<std::string_view>& payment_terms() {
  // Overlapping entries count separately: "payment successful" in a text scores two, for the
  // phrase and for "payment".
  static const std::vector<std::string_view> terms = {
      "upi",
      "paid",
      "payment successful",
      "payment",
      "transaction id",
      "transaction",
      "debited",
      "credited",
      "amount",
      "bank",
      "₹",
      "rs",
      "inr",
      "gpay",
      "phonepe",
      "paytm",
      "received",
  };
  return terms;
}

}  // namespace quorvel
