// A stretch of many PDF readings on one thread: while a PdfServerScope is open on a thread,
// pdf_text_in_process on that thread asks the scope's one PDF text server, started at the first
// reading, instead of starting and ending a server for each PDF. Each thread opens its own (the
// inspection pool's workers do, for their whole loop); scopes are never shared, so no lock.
#pragma once

#include "understand/extract/pdf_text_server.h"

namespace quorvel {

class PdfServerScope {
 public:
  // The server program is the installed recognition tool; `program` puts another in its place.
  PdfServerScope();
  explicit PdfServerScope(PdfTextServer::Program program);
  // Ends the server (see ~PdfTextServer); an enclosing scope of the thread is in force again.
  ~PdfServerScope();
  PdfServerScope(const PdfServerScope&) = delete;
  PdfServerScope& operator=(const PdfServerScope&) = delete;

  const PdfTextServer& server() const { return server_; }

 private:
  PdfTextServer server_;
  PdfTextServer* enclosing_;
};

// The server of the innermost scope open on the calling thread; none outside any scope.
PdfTextServer* pdf_server_of_this_thread();

}  // namespace quorvel
