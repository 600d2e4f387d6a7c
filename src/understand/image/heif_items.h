// The items of a HEIF or AVIF image (its pictures, EXIF block ...) as its "meta" box describes
// them: which one is the primary picture, which properties each has, and where each item's bytes
// lie. Used by the image-size and EXIF readers; only what lies within the bytes given is found.
// Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

// The id of the primary item ("pitm").
std::optional<uint32_t> heif_primary_item(std::string_view meta);

// The id of the first item of a type ("Exif", "hvc1" ...), from the item information ("iinf").
std::optional<uint32_t> heif_item_of_type(std::string_view meta, std::string_view type);

// The type of the item ("grid", "hvc1" ...); none when the item information does not list it.
std::optional<std::string_view> heif_item_type(std::string_view meta, uint32_t item);

// The body of the first property box of `type` associated with the item ("ipma" into "ipco").
std::optional<std::string_view> heif_item_property(std::string_view meta, uint32_t item, std::string_view type);

// The item's bytes when they are stored in the file itself or in the meta box's "idat" (from
// "iloc"; cut by the end of the bytes); nothing when they are kept elsewhere or begin beyond them.
std::optional<std::string_view> heif_item_data(std::string_view file, std::string_view meta, uint32_t item);

}  // namespace quorvel
