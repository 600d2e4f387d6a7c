/*
 * Turns the JSON argument of an image command into a Job, or into the message of the first problem
 * found. The fields present are read one by one in the order the object holds them, each by a
 * reader for its type, and nested readers pass their errors straight up. Only after that are
 * required fields checked for presence, so a bad value is reported ahead of a missing field.
 * Optional fields left out keep the defaults of Job.
 */
#include "imagetools/image_job.h"

#include <fmt/format.h>

#include <initializer_list>
#include <limits>

#include "app/dispatcher/command_args.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

Error missing(std::string_view key) { return fail(fmt::format("missing field `{}`", key)); }

// Quotes each allowed word in the order given, so callers decide how the list reads: `a`, `b` and
// so on after "one of".
Error unknown_variant(const std::string& given, std::initializer_list<const char*> words) {
  std::string expected = "one of ";
  bool first = true;
  for (const char* word : words) {
    expected += fmt::format("{}`{}`", first ? "" : ", ", word);
    first = false;
  }
  return fail(fmt::format("unknown variant `{}`, expected {}", given, expected));
}

Result<bool> read_bool(const ordered_json& value) {
  if (!value.is_boolean()) return fail(json_type_mismatch(value, "a boolean"));
  return value.get<bool>();
}

Result<std::string> read_text(const ordered_json& value) {
  if (!value.is_string()) return fail(json_type_mismatch(value, "a string"));
  return value.get<std::string>();
}

// A whole number within 0..max; `type` names it the way the JSON reader does ("u8", "u32").
Result<uint64_t> read_whole(const ordered_json& value, uint64_t max, const char* type) {
  if (value.is_number_unsigned() || value.is_number_integer()) {
    // Only a signed number is fetched as int64_t. An unsigned value above the signed range would
    // otherwise turn negative and be reported as the wrong number.
    const int64_t signed_value = value.is_number_unsigned() ? 0 : value.get<int64_t>();
    if (signed_value < 0) return fail(fmt::format("invalid value: integer `{}`, expected {}", signed_value, type));
    const uint64_t number = value.get<uint64_t>();
    // Checking against max here lets callers narrow the result without loss: 256 is refused for
    // "u8", where a cast would have made it 0.
    if (number > max) return fail(fmt::format("invalid value: integer `{}`, expected {}", number, type));
    return number;
  }
  // Fractions are refused by type, not by value, so 80.0 fails just as 80.5 does.
  if (value.is_number_float()) return fail(fmt::format("invalid type: floating point `{}`, expected {}", value.get<double>(), type));
  return fail(json_type_mismatch(value, type));
}

Result<uint32_t> read_u32(const ordered_json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return missing(key);
  auto number = read_whole(*found, std::numeric_limits<uint32_t>::max(), "u32");
  if (!number) return number.error();
  return uint32_t(*number);
}

Result<std::optional<Resize>> read_resize(const ordered_json& value) {
  // An explicit null means no resize and is a success, the same result as leaving the key out.
  if (value.is_null()) return std::optional<Resize>{};
  if (!value.is_object()) return fail(json_type_mismatch(value, "internally tagged enum Resize"));
  const auto mode = value.find("mode");
  if (mode == value.end()) return missing("mode");
  auto word = read_text(*mode);
  if (!word) return word.error();
  Resize resize;
  if (*word == "fit") {
    resize.mode = Resize::Mode::fit;
    // Width is read before height, so when both are missing the message names width. A "value" key
    // is ignored in this mode.
    auto width = read_u32(value, "width");
    if (!width) return width.error();
    auto height = read_u32(value, "height");
    if (!height) return height.error();
    resize.width = *width;
    resize.height = *height;
    return std::optional<Resize>{resize};
  }
  if (*word == "width") resize.mode = Resize::Mode::width;
  else if (*word == "height") resize.mode = Resize::Mode::height;
  else if (*word == "percent") resize.mode = Resize::Mode::percent;
  else return unknown_variant(*word, {"width", "height", "fit", "percent"});
  // The three other modes share this one field; its meaning, pixels or percent, depends on the
  // mode set above. No lower bound is checked, so 0 passes.
  auto number = read_u32(value, "value");
  if (!number) return number.error();
  resize.value = *number;
  return std::optional<Resize>{resize};
}

// A folder path must be absolute or start with "~": a relative one would land wherever the process runs.
Result<Output> read_output(const ordered_json& value) {
  if (!value.is_object()) return fail(json_type_mismatch(value, "internally tagged enum Output"));
  const auto kind = value.find("kind");
  if (kind == value.end()) return missing("kind");
  auto word = read_text(*kind);
  if (!word) return word.error();
  Output output;
  if (*word == "alongside") output.kind = Output::Kind::alongside;
  else if (*word == "replace") output.kind = Output::Kind::replace;
  else if (*word == "folder") {
    output.kind = Output::Kind::folder;
    const auto path = value.find("path");
    if (path == value.end()) return missing("path");
    auto text = read_text(*path);
    if (!text) return text.error();
    // Emptiness is tested first because the next tests read the first character. Only that
    // character is looked at: "/out" and "~/Out" pass, "out" does not.
    if (text->empty() || ((*text)[0] != '/' && (*text)[0] != '~')) return fail(std::string(kRelativeFolderPaths));
    output.path = std::move(*text);
  } else {
    return unknown_variant(*word, {"alongside", "folder", "replace"});
  }
  return output;
}

// The images are named as sent: absolute, as every path a command reads.
Result<std::vector<std::string>> read_paths(const ordered_json& value) {
  if (!value.is_array()) return fail(json_type_mismatch(value, "a sequence"));
  std::vector<std::string> paths;
  for (const auto& item : value) {
    auto text = read_text(item);
    if (!text) return text.error();
    // One unacceptable path refuses the whole list, so a job is never read with some of its images
    // silently dropped.
    if (auto fault = absolute_path_fault(*text)) return fail(std::move(*fault));
    paths.push_back(std::move(*text));
  }
  return paths;
}

// Reads one known key into the job; false for keys the job does not have.
Status read_key(const std::string& key, const ordered_json& value, Job& job) {
  // Stores a reader's value in its field, or passes the error on and leaves the field as it was.
  auto take = [](auto result, auto& into) -> Status {
    if (!result) return result.error();
    into = std::move(*result);
    return {};
  };
  if (key == "paths") return take(read_paths(value), job.paths);
  if (key == "format") {
    auto word = read_text(value);
    if (!word) return word.error();
    auto format = image_format_from_word(*word);
    if (!format) return unknown_variant(*word, {"keep", "jpeg", "png", "webp", "gif", "bmp", "tiff", "ico"});
    job.format = *format;
    return {};
  }
  if (key == "resize") return take(read_resize(value), job.resize);
  if (key == "noEnlarge") return take(read_bool(value), job.noEnlarge);
  if (key == "optimize") return take(read_bool(value), job.optimize);
  if (key == "quality") {
    // The limit is that of uint8_t, so values above 100 are accepted here.
    auto number = read_whole(value, 255, "u8");
    if (!number) return number.error();
    job.quality = uint8_t(*number);
    return {};
  }
  if (key == "output") return take(read_output(value), job.output);
  if (key == "pngSmall") return take(read_bool(value), job.pngSmall);
  if (key == "onlySmaller") return take(read_bool(value), job.onlySmaller);
  // A key that matches nothing counts as success, so extra fields are ignored and do not stop the
  // job.
  return {};
}

}  // namespace

Result<Job> read_job(const ordered_json& value) {
  if (!value.is_object()) return fail(json_type_mismatch(value, "struct Job"));
  Job job;
  // Stops at the first value that cannot be read; the partly filled job is discarded with the
  // return.
  for (const auto& [key, item] : value.items())
    if (auto read = read_key(key, item, job); !read) return read.error();
  // The order of this list decides which field is named when several are missing. With format and
  // quality both absent, format is reported.
  for (const char* required : {"paths", "format", "optimize", "quality", "output"})
    if (!value.contains(required)) return missing(required);
  return job;
}

}  // namespace quorvel
