// Fuzz target: the zip-document and iWork readers on an arbitrary archive held in memory.
#include <cstddef>
#include <cstdint>

#include "understand/extract/iwork_document.h"
#include "understand/extract/zip_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  const auto archive = ZipArchive::open_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!archive) return 0;
  for (const char* extension : {"docx", "pptx", "xlsx", "epub", "odt"}) (void)zip_document_text(*archive, extension);
  (void)iwork_document_text(*archive);
  return 0;
}
