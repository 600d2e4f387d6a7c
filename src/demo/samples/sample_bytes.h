// Byte writers the sample makers share: big- and little-endian integers appended to a buffer and
// one TIFF directory entry. Pure; no lock.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

void put_be16(std::string& out, uint16_t value);
void put_be32(std::string& out, uint32_t value);
void put_le16(std::string& out, uint16_t value);
void put_le32(std::string& out, uint32_t value);

// The 12 bytes of a big-endian TIFF directory entry: tag, type, count, value or offset.
void append_tiff_entry(std::string& out, uint16_t tag, uint16_t type, uint32_t count, uint32_t value);

}  // namespace quorvel
