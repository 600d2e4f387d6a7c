// Reads tagged values from the image file directories of a TIFF structure: a TIFF file itself, or
// the EXIF block carried by a JPEG, PNG, WebP or HEIF image. Used by the image-size and EXIF
// readers. Every read is range-checked against the block; directories are looked up one at a
// time by offset and no chain of directories is followed, so no input can make a reader loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "understand/sniff/byte_reads.h"

namespace quorvel {

class TiffBlock {
 public:
  // The block when it opens with a TIFF header ("II*\0" or "MM\0*").
  static std::optional<TiffBlock> open(std::string_view bytes);

  ByteOrder order() const { return order_; }
  // Offset of the first directory (IFD0), as the header gives it.
  uint32_t first_directory() const;
  // The first value of a SHORT or LONG field of the directory at `directory`.
  std::optional<uint32_t> number(uint32_t directory, uint16_t tag) const;
  // The raw bytes of a BYTE, ASCII or UNDEFINED field; nothing when they do not lie in the block.
  std::optional<std::string_view> bytes(uint32_t directory, uint16_t tag) const;

 private:
  struct Field {
    uint16_t type = 0;
    uint32_t count = 0;
    uint64_t value_at = 0;  // where the values lie: in the entry itself when they fit in 4 bytes
  };

  TiffBlock(std::string_view bytes, ByteOrder order) : bytes_(bytes), order_(order) {}
  std::optional<Field> find(uint32_t directory, uint16_t tag) const;

  std::string_view bytes_;
  ByteOrder order_;
};

}  // namespace quorvel
