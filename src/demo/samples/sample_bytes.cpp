/*
 * Appends integers byte by byte through shifts, so the output is the same on any machine. The
 * 32-bit writers call the 16-bit ones, high half first for big-endian: 0x1234 becomes 12 34 there
 * and 34 12 in little-endian.
 */
#include "demo/samples/sample_bytes.h"

namespace quorvel {

void put_be16(std::string& out, uint16_t value) {
  out.push_back(char(value >> 8));
  out.push_back(char(value & 0xFF));
}

void put_be32(std::string& out, uint32_t value) {
  put_be16(out, uint16_t(value >> 16));
  put_be16(out, uint16_t(value & 0xFFFF));
}

void put_le16(std::string& out, uint16_t value) {
  out.push_back(char(value & 0xFF));
  out.push_back(char(value >> 8));
}

void put_le32(std::string& out, uint32_t value) {
  put_le16(out, uint16_t(value & 0xFFFF));
  put_le16(out, uint16_t(value >> 16));
}

void append_tiff_entry(std::string& out, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
  put_be16(out, tag);
  put_be16(out, type);
  put_be32(out, count);
  put_be32(out, value);
}

}  // namespace quorvel
