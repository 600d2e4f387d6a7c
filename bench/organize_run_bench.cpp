// The organise pass over a generated Downloads, inspected by 1, 2 and 4 workers: a first pass over
// 2,000 documents (text, mail, Word, text PDFs, CSV, saved web pages), the same pass with the sure
// moves carried out as a user who handed the folder over sees it, and a mixed pass of 300 files
// where every third is a picture with text that the recognition tool really reads, twelve of them
// 12-megapixel camera photos. Each iteration starts from a fresh home and database, so every file is
// read, planned and recorded. Reported per pass: wall time, CPU time of the program and the child
// processes it waited for, cores busy (CPU over wall), files per minute, the speed-up over one worker
// in the same run, the program's peak memory during the pass and, for the documents, the speed
// against a desktop indexer (recollindex, from Debian's recollcmd) indexing the same files in the same
// run (above 1: the pass is faster).
// Run: build/bench/organize_run_bench   (pinned to two cores: taskset -c 0,1 build/bench/organize_run_bench)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <utime.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>

#include "platform/bounded_child.h"

#include "engine/run/organize_run.h"
#include "support/pdf_maker.h"
#include "support/test_database.h"
#include "support/text_image.h"
#include "support/zip_writer.h"
#include "understand/ocr/ocr_helper.h"

namespace quorvel {
namespace {

constexpr int kDocuments = 2000;
constexpr int kMixed = 300;

const char* const kVocabulary[] = {"invoice", "Northwind", "total",     "amount", "due",     "payment", "March",
                                   "2024",    "report",    "budget",    "meeting", "garden", "account", "EUR",
                                   "receipt", "contract",  "salary",    "insurance", "policy", "renewal"};

std::string words(std::mt19937& random, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += kVocabulary[random() % std::size(kVocabulary)];
    out += (i % 10 == 9) ? "\n" : " ";
  }
  return out;
}

void age(const std::filesystem::path& path) {
  const auto old = static_cast<time_t>(::time(nullptr) - 86400);
  struct utimbuf times {old, old};
  ::utime(path.c_str(), &times);
}

void write_document(const testing::TempHome& home, int i, std::mt19937& random) {
  const std::string stem = "Downloads/file-" + std::to_string(i);
  std::filesystem::path path;
  switch (i % 6) {
    case 0: path = home.write(stem + ".txt", words(random, 120)); break;
    case 1:
      path = home.write(stem + ".eml", "From: a@b.example\nSubject: Invoice " + std::to_string(i) + "\n\n" + words(random, 80));
      break;
    case 2:
      path = home.path(stem + ".docx");
      testing::write_zip(path, {{"word/document.xml", "<w:t>" + words(random, 150) + "</w:t>"}});
      break;
    case 3: path = home.write(stem + ".pdf", testing::text_pdf({words(random, 60), words(random, 60)})); break;
    case 4:
      path = home.write(stem + ".html", "<html><head><title>Saved page</title></head><body><p>" + words(random, 100) +
                                            "</p></body></html>");
      break;
    default: path = home.write(stem + ".csv", "date,amount\n" + std::to_string(i) + ",12.50\n"); break;
  }
  age(path);
}

void make_documents(const testing::TempHome& home) {
  std::mt19937 random(7);
  for (int i = 0; i < kDocuments; ++i) write_document(home, i, random);
}

// Screenshots and scans of a few lines of words, drawn once per program (by ImageMagick) and
// written into every home.
const std::vector<std::string>& text_pictures(const testing::TempHome& home) {
  static std::vector<std::string> pictures;
  if (!pictures.empty()) return pictures;
  std::mt19937 random(5);
  const auto path = home.path("picture.png");
  for (int i = 0; i < kMixed / 3; ++i) {
    const std::string text = "INVOICE " + std::to_string(1000 + i) + "\nNorthwind Traders Ltd\n" + words(random, 6) +
                             "\nTotal due: EUR " + std::to_string(10 + i) + ".50";
    if (!testing::write_text_picture({text, 900, 320, 30}, path)) {
      std::fprintf(stderr, "convert could not draw the pictures\n");
      std::exit(1);
    }
    pictures.push_back(testing::read_text_file(path));
  }
  std::filesystem::remove(path);
  return pictures;
}

// A 12-megapixel camera photo of a receipt, drawn once per program.
const std::string& camera_photo(const testing::TempHome& home) {
  static std::string photo;
  if (!photo.empty()) return photo;
  const auto path = home.path("photo.jpg");
  if (!testing::write_receipt_photo(path)) {
    std::fprintf(stderr, "convert could not draw the photo\n");
    std::exit(1);
  }
  photo = testing::read_text_file(path);
  std::filesystem::remove(path);
  return photo;
}

void make_mixed(const testing::TempHome& home) {
  const auto& pictures = text_pictures(home);
  const auto& photo = camera_photo(home);
  std::mt19937 random(9);
  for (int i = 0; i < kMixed; ++i) {
    if (i % 24 == 0) {
      age(home.write("Downloads/IMG_" + std::to_string(4000 + i) + ".jpg", photo));
    } else if (i % 3 == 0 && static_cast<size_t>(i / 3) < pictures.size()) {
      age(home.write("Downloads/Screenshot-" + std::to_string(i) + ".png", pictures[i / 3]));
    } else {
      write_document(home, i, random);
    }
  }
}

// The recognition tool, installed once for the whole program in a folder that outlives every pass
// (the installed path is kept for the life of the process).
std::filesystem::path recognition_tool() {
  static const testing::TempHome tool_home;
  static const auto tool = ocr_helper_path();
  if (!tool) {
    std::fprintf(stderr, "the recognition tool could not be installed\n");
    std::exit(1);
  }
  return *tool;
}

// CPU seconds of this program and of the child processes it has waited for.
double cpu_seconds() {
  double total = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    total += usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  }
  return total;
}

// The program's peak resident memory is counted again from now.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double peak_memory_mib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// One worker's wall time per case, for the speed-up of the later arguments.
std::map<std::string, double>& one_worker_wall() {
  static std::map<std::string, double> walls;
  return walls;
}

// The desktop indexer's wall time over the documents, measured before the passes.
std::optional<double>& recoll_wall() {
  static std::optional<double> wall;
  return wall;
}

void organize_passes(benchmark::State& state, const std::string& pass, int files,
                     void (*make)(const testing::TempHome&), bool applying = false) {
  const auto workers = static_cast<unsigned>(state.range(0));
  const auto tool = recognition_tool();
  double wall = 0, cpu = 0, peak = 0;
  size_t recognised = 0;
  uint64_t moved = 0;
  for (auto _ : state) {
    testing::TestDatabase fixture;
    make(fixture.home());
    const Settings settings = default_settings(fixture.home().home());
    OrganizeRunOptions options{Clock::system()};
    options.workers = workers;
    options.ocr_tool = tool;
    options.may_apply = applying;
    reset_peak_memory();
    const double cpu_before = cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    auto summary = run_organize_pass(fixture.db(), settings, fixture.home().home(), options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += cpu_seconds() - cpu_before;
    peak = std::max(peak, peak_memory_mib());
    wall += seconds;
    state.SetIterationTime(seconds);
    if (!summary || summary->scanned != static_cast<uint64_t>(files)) state.SkipWithError("the pass failed");
    recognised = fixture.texts("SELECT name FROM files WHERE ext IN ('png', 'jpg') AND text != ''").size();
    if (summary) moved = summary->autoApplied;
  }
  const double passes = static_cast<double>(state.iterations());
  auto& walls = one_worker_wall();
  if (workers == 1) walls[pass] = wall / passes;
  state.counters["wall_s"] = wall / passes;
  state.counters["cpu_s"] = cpu / passes;
  state.counters["cores_busy"] = cpu / wall;
  state.counters["files_per_minute"] = files * 60.0 * passes / wall;
  if (walls.count(pass)) state.counters["speedup_vs_1"] = walls[pass] / (wall / passes);
  state.counters["peak_rss_mib"] = peak;
  state.counters["pictures_read"] = static_cast<double>(recognised);
  if (applying) state.counters["moved"] = static_cast<double>(moved);
  if (pass != "mixed" && recoll_wall()) state.counters["speed_vs_recollindex"] = *recoll_wall() / (wall / passes);
}

// recollindex over the same 2,000 documents, with a fresh index; skipped when it is not installed.
void BM_RecollIndexDocuments(benchmark::State& state) {
  if (!std::filesystem::exists("/usr/bin/recollindex")) {
    state.SkipWithError("recollindex is not installed (Debian package recollcmd)");
    return;
  }
  double wall = 0;
  for (auto _ : state) {
    testing::TempHome home;
    make_documents(home);
    const auto config = home.path("recoll");
    std::filesystem::create_directories(config);
    std::ofstream(config / "recoll.conf") << "topdirs = " << home.path("Downloads").string() << "\nnoaspell = 1\n";
    const auto start = std::chrono::steady_clock::now();
    const auto run = run_program("/usr/bin/recollindex", {"-c", config.string()}, std::chrono::seconds(600), 1 << 20);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!run.exited_with(0)) state.SkipWithError("recollindex failed");
    wall += seconds;
    state.SetIterationTime(seconds);
  }
  recoll_wall() = wall / static_cast<double>(state.iterations());
  state.counters["wall_s"] = *recoll_wall();
  state.counters["files_per_minute"] = kDocuments * 60.0 / *recoll_wall();
}

void BM_OrganizeDocuments(benchmark::State& state) { organize_passes(state, "documents", kDocuments, make_documents); }
void BM_OrganizeDocumentsApplying(benchmark::State& state) {
  organize_passes(state, "documents applying", kDocuments, make_documents, true);
}
void BM_OrganizeWithTextPictures(benchmark::State& state) { organize_passes(state, "mixed", kMixed, make_mixed); }

BENCHMARK(BM_RecollIndexDocuments)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrganizeDocuments)->ArgName("workers")->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrganizeDocumentsApplying)->ArgName("workers")->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrganizeWithTextPictures)->ArgName("workers")->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
