// Containment for the PDF library: a reading runs in a child process forked from a short-lived
// thread named "quorvel-pdf" (whose failures the crash record leaves alone), which waits for the
// answer at most a given time and then kills and reaps the child. Called by pdf_text_in_process;
// any thread, no lock needed.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "understand/extract/pdf_text.h"

namespace quorvel {

// Runs in the child: the text of `source`, at most `cap` bytes, or none.
using PdfReader = std::optional<std::string> (*)(const PdfSource& source, std::size_t cap);

// The answer of `reader` run on `source` in a child process; none when the child fails, crashes,
// answers nothing or has not answered within `wait`, or when no thread or child can be started.
std::optional<std::string> read_pdf_in_child(const PdfSource& source, PdfReader reader, std::chrono::milliseconds wait,
                                             std::size_t cap);

}  // namespace quorvel
