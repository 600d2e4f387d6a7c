// The disk-space scan over a generated home (200,000 files in 20,000 folders, with hard links and
// symbolic links), warm cache, next to du -sx, gdu -npsx and ncdu -0 -x in the same run; a peer
// that is not installed is skipped. BM_ScanOverFastestPeer reports the ratio to the fastest peer.
// Goal: at most 1.2.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "space/disk_scan.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 20'000;
constexpr int kFilesPerFolder = 10;
constexpr int kFanOut = 20;  // folders per parent, so the tree is a few levels deep

struct GeneratedHome {
  fs::path root;

  GeneratedHome() {
    std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::vector<fs::path> folders{root};
    const std::string content(3'000, 'x');
    for (int i = 1; i < kFolders; ++i) {
      folders.push_back(folders[static_cast<size_t>((i - 1) / kFanOut)] / ("folder" + std::to_string(i)));
      fs::create_directory(folders.back());
    }
    for (int i = 0; i < kFolders; ++i) {
      const fs::path& folder = folders[static_cast<size_t>(i)];
      for (int f = 0; f < kFilesPerFolder; ++f) {
        const fs::path file = folder / ("file" + std::to_string(f) + ".txt");
        if (f == 0 && i > 0) {
          fs::create_hard_link(folders[static_cast<size_t>(i - 1)] / "file1.txt", file);
        } else if (f == 1 && i % 100 == 0) {
          fs::create_symlink(folders[0], folder / "link-to-top");
          std::ofstream(file, std::ios::binary) << content;
        } else {
          std::ofstream(file, std::ios::binary).write(content.data(), 100 + (i * 7 + f * 131) % 3'000);
        }
      }
    }
  }
  ~GeneratedHome() { fs::remove_all(root); }
};

GeneratedHome& generated() {
  static GeneratedHome home;
  return home;
}

double scan_seconds() {
  quorvel::KeptScan kept;
  const auto started = std::chrono::steady_clock::now();
  auto report = quorvel::scan_home_storage(
      quorvel::DiskScanRequest{quorvel::WalkPlaces{generated().root, generated().root / "Archive",
                                                   generated().root / ".local/share/Trash", {}, {}},
                               quorvel::Clock::system(), kept});
  if (!report.ok()) std::abort();
  benchmark::DoNotOptimize(report->home_bytes);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Runs a peer with its output thrown away; seconds taken, or a negative value when it cannot run.
double peer_seconds(std::vector<std::string> args) {
  args.push_back(generated().root.string());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

const std::vector<std::vector<std::string>>& peers() {
  static const std::vector<std::vector<std::string>> list = {
      {"du", "-sx"}, {"gdu", "-npsx"}, {"ncdu", "-0", "-x", "-o", "/dev/null"}};
  return list;
}

void BM_ScanHomeStorage(benchmark::State& state) {
  scan_seconds();  // warms the cache
  for (auto _ : state) state.SetIterationTime(scan_seconds());
}

void BM_Peer(benchmark::State& state) {
  const auto& peer = peers()[static_cast<size_t>(state.range(0))];
  state.SetLabel(peer[0]);
  if (peer_seconds(peer) < 0) {
    state.SkipWithError((peer[0] + " is not available").c_str());
    return;
  }
  for (auto _ : state) state.SetIterationTime(peer_seconds(peer));
}

// Each round times the scan and every available peer once; the ratio is of the sums.
void BM_ScanOverFastestPeer(benchmark::State& state) {
  double scan = 0;
  std::vector<double> peer_totals(peers().size(), 0);
  for (auto _ : state) {
    scan += scan_seconds();
    for (size_t i = 0; i < peers().size(); ++i) {
      const double seconds = peer_totals[i] < 0 ? -1 : peer_seconds(peers()[i]);
      peer_totals[i] = seconds < 0 ? -1 : peer_totals[i] + seconds;
    }
  }
  double fastest = std::numeric_limits<double>::infinity();
  for (double total : peer_totals) {
    if (total > 0) fastest = std::min(fastest, total);
  }
  if (fastest == std::numeric_limits<double>::infinity()) {
    state.SkipWithError("no peer is available");
    return;
  }
  state.counters["ratio"] = scan / fastest;
}

BENCHMARK(BM_ScanHomeStorage)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Peer)->ArgName("peer")->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ScanOverFastestPeer)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
