/*
 * Gets a file's digest from the first line that the b3sum command prints, read through a pipe.
 */
#include "support/b3sum.h"

#include <array>
#include <cstdio>
#include <memory>

namespace quorvel::testing {

std::string b3sum_hex(const std::filesystem::path& file) {
  const std::string command = "b3sum --no-names '" + file.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::array<char, 128> line{};
  if (!pipe || !fgets(line.data(), line.size(), pipe.get())) return "";
  // fgets keeps the newline, which would make a comparison with a bare digest fail.
  std::string out(line.data());
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace quorvel::testing
