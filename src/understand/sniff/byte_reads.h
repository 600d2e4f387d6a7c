// Range-checked reads of fixed-width numbers and byte runs from untrusted bytes, shared by the
// file-type sniffer and the image readers. Nothing here reads past the end. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

enum class ByteOrder { Big, Little };

// The unsigned number of 2, 3, 4 or 8 bytes at `offset`; nothing when it does not fit in `bytes`.
std::optional<uint16_t> read_u16(std::string_view bytes, size_t offset, ByteOrder order);
std::optional<uint32_t> read_u24(std::string_view bytes, size_t offset, ByteOrder order);
std::optional<uint32_t> read_u32(std::string_view bytes, size_t offset, ByteOrder order);
std::optional<uint64_t> read_u64(std::string_view bytes, size_t offset, ByteOrder order);

// Whether `expected` lies in `bytes` at `offset`.
bool has_bytes_at(std::string_view bytes, size_t offset, std::string_view expected);

// The `length` bytes at `offset`; nothing when they do not all lie in `bytes`.
std::optional<std::string_view> bytes_at(std::string_view bytes, uint64_t offset, uint64_t length);

}  // namespace quorvel
