/*
 * Each scope saves the thread's current server pointer and restores it when destroyed, so nested
 * scopes must close in reverse order, on the thread that opened them.
 */
#include "understand/extract/pdf_server_scope.h"

#include "understand/ocr/ocr_helper.h"

namespace quorvel {
namespace {

thread_local PdfTextServer* current_server = nullptr;

}  // namespace

PdfServerScope::PdfServerScope() : PdfServerScope(ocr_helper_path) {}

PdfServerScope::PdfServerScope(PdfTextServer::Program program)
    : server_(std::move(program)), enclosing_(current_server) {
  current_server = &server_;
}

PdfServerScope::~PdfServerScope() { current_server = enclosing_; }

PdfTextServer* pdf_server_of_this_thread() { return current_server; }

}  // namespace quorvel
