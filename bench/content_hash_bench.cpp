// Hashing speed of the engine's BLAKE3 file digest next to Debian's b3sum on one thread, in the
// same run: one 1 GiB file and 10,000 small files, written to a temporary folder and removed after.
// Goal: at least 0.95 of b3sum's throughput.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/fsops/identical_files.h"

// Passed to posix_spawnp so that b3sum runs with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr size_t kLargeBytes = size_t{1} << 30;
constexpr int kSmallFiles = 10'000;
// The middle of the size range, not a fixed size: small files run from 2,048 to 6,143 bytes.
constexpr size_t kSmallBytes = 4'096;

struct Fixture {
  fs::path root;
  fs::path large;
  std::vector<fs::path> small;
  size_t small_total = 0;

  Fixture() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string; afterwards it
    // holds the folder's real path.
    std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::string block(1 << 20, '\0');
    // Fills the block with varied bytes by taking bits 13 to 20 of each product: the first two
    // bytes are 0 and 187.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u) >> 13);
    large = root / "large.bin";
    std::ofstream out(large, std::ios::binary);
    for (size_t written = 0; written < kLargeBytes; written += block.size()) {
      // Block n flips the low bit of byte n, and earlier flips stay. The 1 MiB block divides the 1
      // GiB evenly, so 1,024 writes give exactly the size the throughput figures count.
      block[written / block.size() % block.size()] ^= 1;  // no two blocks alike
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    out.close();
    fs::create_directories(root / "small");
    for (int i = 0; i < kSmallFiles; ++i) {
      const size_t size = kSmallBytes / 2 + static_cast<size_t>(i) % kSmallBytes;
      small.push_back(root / "small" / (std::to_string(i) + ".txt"));
      std::ofstream file(small.back(), std::ios::binary);
      // Each file starts one byte further into the block, so contents differ. Offset plus size
      // must stay within the block's 1,048,576 bytes; the last file ends at 13,854.
      file.write(block.data() + i, static_cast<std::streamsize>(size));
      small_total += size;
    }
  }
  ~Fixture() { fs::remove_all(root); }
};

// Built on first use and shared, so both hashers read the same files. Benchmarks call it before
// their loop, which keeps the writing out of the timing. The folder is removed when the program
// exits normally.
Fixture& fixture() {
  static Fixture instance;
  return instance;
}

// Runs b3sum on one thread over the files, its output thrown away. state.range(0) = 1 adds
// --no-mmap (plain reads, which is b3sum's faster mode on this kind of machine).
void run_b3sum(const std::vector<fs::path>& files, benchmark::State& state) {
  std::vector<std::string> args = {"b3sum", "--num-threads", "1", "--no-names"};
  if (state.range(0) == 1) args.push_back("--no-mmap");
  // All paths go to a single process, so its start-up is paid once per iteration, not once per
  // file. The whole list has to fit the system's limit on argument size, or the spawn fails.
  for (const auto& file : files) args.push_back(file.string());
  // Filled only after `args` is complete: these pointers lead into its strings, and a later
  // push_back could move them.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "b3sum", &actions, nullptr, argv.data(), environ) != 0) {
    state.SkipWithError("b3sum could not be started");
  } else {
    int status = 0;
    // Waiting here puts the child's whole run, start-up included, inside the timed iteration.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("b3sum failed");
  }
  posix_spawn_file_actions_destroy(&actions);
}

void BM_Blake3LargeFile(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(quorvel::hash_file_blake3_hex(f.large));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeBytes));
}

void BM_B3sumLargeFile(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) run_b3sum({f.large}, state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeBytes));
}

void BM_Blake3SmallFiles(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    for (const auto& file : f.small) benchmark::DoNotOptimize(quorvel::hash_file_blake3_hex(file));
  }
  // Uses the summed sizes, about 38.9 MB an iteration, because the files differ in length.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.small_total));
  state.SetItemsProcessed(state.iterations() * kSmallFiles);
}

void BM_B3sumSmallFiles(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) run_b3sum(f.small, state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.small_total));
  state.SetItemsProcessed(state.iterations() * kSmallFiles);
}

BENCHMARK(BM_Blake3LargeFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
// Real time is needed because b3sum works in a child process, whose processor time is not counted
// as this one's. The arguments 0 and 1 become the state.range(0) that run_b3sum reads, so a b3sum
// benchmark cannot be registered without one.
BENCHMARK(BM_B3sumLargeFile)->ArgName("no_mmap")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Blake3SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_B3sumSmallFiles)->ArgName("no_mmap")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
