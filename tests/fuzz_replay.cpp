// Runs a libFuzzer target without libFuzzer: every regular file under the given files and folders
// (seeds and kept reproducers) is fed once to LLVMFuzzerTestOneInput, in name order. Built with the
// normal compiler for every *_fuzz.cpp, so a target that stops compiling or a reproducer that
// crashes again fails `make test`. An input that makes the reader ask for more than
// kLargestAllocation at once fails it too: readers allocate by what a file holds, never by what
// its length fields claim.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/allocation_meter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// Above what any seed or kept finding needs (the most: 320 MiB, the PDF library's table for a
// cross-reference section that claims 8 million entries, in the text server's child), far below
// the gigabytes a length field can claim.
constexpr size_t kLargestAllocation = size_t{512} << 20;

std::vector<fs::path> inputs_under(const fs::path& root) {
  std::vector<fs::path> files;
  if (fs::is_regular_file(root)) return {root};
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  size_t replayed = 0;
  std::vector<std::string> greedy;
  for (int i = 1; i < argc; ++i) {
    for (const fs::path& file : inputs_under(argv[i])) {
      std::printf("replaying %s\n", file.c_str());
      std::fflush(stdout);
      std::ifstream in(file, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const size_t largest = quorvel::testing::largest_allocation_during(
          [&] { LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); });
      if (largest > kLargestAllocation)
        greedy.push_back(file.string() + " made the reader ask for " + std::to_string(largest) + " bytes at once");
      ++replayed;
    }
  }
  std::printf("%zu inputs replayed\n", replayed);
  for (const auto& line : greedy) std::printf("FAILED: %s\n", line.c_str());
  // No input at all means a seed folder went missing: that must not pass silently.
  return replayed == 0 || !greedy.empty() ? 1 : 0;
}
