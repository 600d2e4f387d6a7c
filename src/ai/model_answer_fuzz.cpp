// Fuzz target: the local model server's JSON answers. The bytes are read as the body of a chat
// reply and, so the fuzzer need not wrap every try in one, as the answer it carries; each answer
// is read as a file's hint and as a rule over a fixed list of folders. They are also read as the
// server's model list. What is accepted must keep the promises its callers rely on: a folder from
// the list, a member given twice never read, a kind and a keyword in their normal form, a chosen
// model from the list and no embedding model.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/hint_answer.h"
#include "ai/model_client.h"
#include "ai/rule_suggestion.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace {

const std::vector<std::string> kFolders{"Documents/Finance/Invoices", "Documents/Work/Clients", "Pictures/Trips/2024",
                                        "Documents/Tax"};

bool offered(const std::string& folder) { return std::find(kFolders.begin(), kFolders.end(), folder) != kFolders.end(); }

void check_hint(const quorvel::ModelAnswer& answer) {
  using namespace quorvel;
  const auto hint = read_hint_answer(answer);
  if (!hint) return;
  if (answer.value.is_object() && answer.repeated.contains("folder")) __builtin_trap();
  const auto accepted = accept_hint(*hint, kFolders);
  if (!accepted) return;
  if (!offered(accepted->folder) || accepted->what.empty() || accepted->what != lower_case(accepted->what) ||
      accepted->what.ends_with('.')) {
    __builtin_trap();
  }
  if (!utf8::is_valid(hint_outcome_text(accepted))) __builtin_trap();
}

void check_rule(const quorvel::ModelAnswer& answer) {
  using namespace quorvel;
  auto rule = read_rule_answer(answer);
  if (!rule) return;
  if (answer.value.is_object() && (answer.repeated.contains("folder") || answer.repeated.contains("keyword"))) {
    __builtin_trap();
  }
  const auto accepted = accept_rule_answer(std::move(*rule), kFolders);
  if (accepted && (!offered(accepted->folder) || accepted->keyword != lower_case(trim_white_space(accepted->keyword)))) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  if (size > (1 << 16)) return 0;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  for (const auto& answer : {chat_answer(body), parse_model_answer(body)}) {
    if (!answer) continue;
    check_hint(*answer);
    check_rule(*answer);
  }
  const auto names = listed_models(body);
  const auto chosen = choose_model(names);
  if (chosen && (std::find(names.begin(), names.end(), *chosen) == names.end() ||
                 chosen->find("embed") != std::string::npos)) {
    __builtin_trap();
  }
  return 0;
}
