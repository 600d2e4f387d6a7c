// Fuzz target: reading a ".trashinfo" record. The input becomes the record of an item in a
// trash folder of a temporary home, which is then located for a fixed original path.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/trash.h"
#include "support/temp_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const quorvel::testing::TempHome home;
  static const std::filesystem::path trash = home.path(".local/share/Trash");
  static const bool made = std::filesystem::create_directories(trash / "files") &&
                           std::filesystem::create_directories(trash / "info");
  (void)made;
  {
    std::ofstream record(trash / "info" / "item.pdf.trashinfo", std::ios::binary | std::ios::trunc);
    record.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const quorvel::FreedesktopTrash reader;
  (void)reader.locate(trash / "files" / "item.pdf", home.path("Documents/item.pdf"));
  return 0;
}
