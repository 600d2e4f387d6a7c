/*
 * Moves one cursor from marker to marker and returns each length-carrying segment as a view into
 * the caller's bytes. The end of the bytes doubles as the finished state: the constructor starts
 * there when the opening marker is absent, and next() parks there once it stops, so further calls
 * keep returning nothing.
 */
#include "understand/image/jpeg_segments.h"

#include <algorithm>

#include "understand/sniff/byte_reads.h"

namespace quorvel {
namespace {

constexpr unsigned char kMarkerPrefix = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kTemporary = 0x01;

// Markers that stand alone, without a length.
bool is_standalone(uint8_t marker) {
  return marker == kStartOfImage || marker == kTemporary || (marker >= 0xD0 && marker <= 0xD7);
}

}  // namespace

JpegSegments::JpegSegments(std::string_view bytes) : bytes_(bytes), pos_(bytes.size()) {
  if (has_bytes_at(bytes, 0, "\xFF\xD8")) pos_ = 2;
}

std::optional<JpegSegment> JpegSegments::next() {
  while (pos_ < bytes_.size()) {
    if (static_cast<unsigned char>(bytes_[pos_]) != kMarkerPrefix) break;
    while (pos_ < bytes_.size() && static_cast<unsigned char>(bytes_[pos_]) == kMarkerPrefix) ++pos_;  // fill bytes
    if (pos_ >= bytes_.size()) break;
    const auto marker = static_cast<uint8_t>(bytes_[pos_++]);
    if (is_standalone(marker)) continue;
    const auto length = read_u16(bytes_, pos_, ByteOrder::Big);
    if (marker == 0 || marker == kEndOfImage || marker == kStartOfScan || !length || *length < 2) break;
    // The length counts its own two bytes: 16 means 14 bytes of body.
    const size_t body_start = pos_ + 2;
    const size_t body_end = std::min(bytes_.size(), pos_ + *length);
    // This may pass the end for a cut segment; the loop condition then ends the next call.
    pos_ += *length;
    return JpegSegment{marker, bytes_.substr(body_start, body_end - body_start)};
  }
  pos_ = bytes_.size();
  return std::nullopt;
}

}  // namespace quorvel
