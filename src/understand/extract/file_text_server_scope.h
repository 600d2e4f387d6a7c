// A stretch of many PDF readings on one thread: while a FileTextServerScope is open on a thread,
// pdf_text_in_process on that thread asks the scope's one file text server, started at the first
// reading, instead of starting and ending a server for each PDF. Each thread opens its own (the
// inspection pool's workers do, for their whole loop); scopes are never shared, so no lock.
#pragma once

#include "understand/extract/file_text_server.h"

namespace quorvel {

class FileTextServerScope {
 public:
  // The server program is the installed recognition tool; `program` puts another in its place.
  FileTextServerScope();
  explicit FileTextServerScope(FileTextServer::Program program);
  // Ends the server (see ~FileTextServer); an enclosing scope of the thread is in force again.
  ~FileTextServerScope();
  FileTextServerScope(const FileTextServerScope&) = delete;
  FileTextServerScope& operator=(const FileTextServerScope&) = delete;

  const FileTextServer& server() const { return server_; }

 private:
  FileTextServer server_;
  FileTextServer* enclosing_;
};

// The server of the innermost scope open on the calling thread; none outside any scope.
FileTextServer* file_text_server_of_this_thread();

}  // namespace quorvel
