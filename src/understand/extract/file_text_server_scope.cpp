/*
 * Tracks the innermost open scope's server in a thread-local pointer; each scope saves the pointer
 * it found and restores it, so nested scopes must close in reverse order of opening.
 */
#include "understand/extract/file_text_server_scope.h"

#include "understand/ocr/ocr_helper.h"

namespace quorvel {
namespace {

thread_local FileTextServer* current_server = nullptr;

}  // namespace

FileTextServerScope::FileTextServerScope() : FileTextServerScope(ocr_helper_path) {}

FileTextServerScope::FileTextServerScope(FileTextServer::Program program)
    : server_(std::move(program)), enclosing_(current_server) {
  current_server = &server_;
}

FileTextServerScope::~FileTextServerScope() { current_server = enclosing_; }

FileTextServer* file_text_server_of_this_thread() { return current_server; }

}  // namespace quorvel
