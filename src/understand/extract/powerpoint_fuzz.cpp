// Fuzz target: a PowerPoint file's text, the way extraction reads a .ppt. The bytes are the
// "PowerPoint Document" stream: read by the record reader alone, then inside a compound file (in
// the mini stream when short, in sectors of 512 or 4096 bytes when long), through the old-Office
// reader with its fall-back scan for text runs, and through the last steps every text takes.
// The container must hand the reader the stream as it is: where the records give readable text,
// the file gives the same text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "support/compound_file_writer.h"
#include "understand/cfb/compound_file.h"
#include "understand/extract/compound_document.h"
#include "understand/extract/finish_text.h"
#include "understand/extract/powerpoint.h"
#include "understand/extract/text_runs.h"
#include "util/utf8.h"

namespace {

bool valid(const std::string& text) { return quorvel::utf8::check(text).kind == quorvel::utf8::Check::Kind::Valid; }

// A .ppt holding `stream`, in sectors of 4096 bytes when the stream's length is odd; empty when
// the test writer cannot lay it out.
std::string file_holding(std::string_view stream) {
  using quorvel::testing::CompoundFileSpec;
  try {
    return quorvel::testing::write_compound_file(CompoundFileSpec{
        {{"PowerPoint Document", std::string(stream)}}, {}, static_cast<uint16_t>(stream.size() % 2 ? 12 : 9)});
  } catch (const std::runtime_error&) {
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  if (size > (1 << 20)) return 0;
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  const std::string records = powerpoint_text(stream);
  if (!valid(records)) __builtin_trap();

  std::string file = file_holding(stream);
  if (file.empty()) return 0;
  const auto opened = open_compound_file(std::move(file));
  if (!opened) __builtin_trap();  // the writer's files are well formed
  const auto text = compound_file_text(*opened, "ppt");
  if (text && !valid(*text)) __builtin_trap();
  if (has_letter_or_digit(records) && text != records) __builtin_trap();
  const ExtractOutcome finished = finish_text(text);
  if (finished.has_text() != !finished.text.empty() || !valid(finished.text)) __builtin_trap();
  return 0;
}
