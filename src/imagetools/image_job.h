// Job: what the image commands are asked to do (which files, target format, size, quality, PNG
// options, where results go), and its reader from the commands' JSON argument. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/dispatcher/command_args.h"
#include "platform/result.h"
#include "imagetools/image_format.h"

namespace quorvel {

struct Resize {
  enum class Mode { width, height, fit, percent };
  Mode mode = Mode::width;
  uint32_t value = 0;   // width, height, percent
  uint32_t width = 0;   // fit
  uint32_t height = 0;  // fit
};

struct Output {
  enum class Kind { alongside, folder, replace };
  Kind kind = Kind::alongside;
  std::string path;  // folder only; absolute or "~…"
};

struct Job {
  std::vector<std::string> paths;
  ImageFormat format = ImageFormat::keep;
  std::optional<Resize> resize;
  bool noEnlarge = true;
  bool optimize = false;
  uint8_t quality = 0;
  Output output;
  bool pngSmall = false;
  bool onlySmaller = true;
};

// The job in `value`, or the reader's message: "missing field `{}`", "unknown variant `{}`,
// expected {}", the JSON type and value messages, and "folder paths must be absolute".
Result<Job> read_job(const nlohmann::ordered_json& value);

template <>
struct ArgReader<Job> {
  static Result<Job> read(nlohmann::ordered_json& value) { return read_job(value); }
};

}  // namespace quorvel
