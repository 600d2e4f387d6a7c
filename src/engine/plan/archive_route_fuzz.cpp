// Fuzz target: the archive route and project detection on outside names and marker files. The
// input's lines become the entry names of a zip (each entry holding the input's last line, so an
// entry named package.json is read as one) planned by the archive route; the same last line is
// also read as a folder's package.json, composer.json and manifest.json.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/folders/project_stack.h"
#include "engine/plan/archive_route.h"
#include "engine/plan/plan_input.h"
#include "support/temp_home.h"
#include "support/zip_writer.h"

namespace {

void write(const std::filesystem::path& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  static const testing::TempHome home;
  static const LearningContext context = [] {
    LearningContext c;
    c.home = home.home();
    c.standard = StandardFolders(home.home());
    c.settings = default_settings(home.home());
    return c;
  }();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t last_break = input.rfind('\n');
  const std::string_view marker_text = last_break == std::string_view::npos ? input : input.substr(last_break + 1);

  testing::ZipEntries entries;
  for (size_t start = 0; last_break != std::string_view::npos && start < last_break && entries.size() < 64;) {
    const size_t end = input.find('\n', start);
    const std::string name(input.substr(start, end - start));
    if (!name.empty()) entries.emplace_back(name, std::string(marker_text));
    start = end + 1;
  }
  const auto zip = home.path("Downloads/archive.zip");
  std::filesystem::create_directories(zip.parent_path());
  try {
    testing::write_zip(zip, entries);
  } catch (const std::runtime_error&) {
    return 0;  // a name the zip writer refuses
  }
  FileRecord file;
  file.path = zip;
  file.name = "archive.zip";
  file.stem = "archive";
  file.ext = "zip";
  Classification classification;
  classification.kind = FileKind::Archive;
  (void)plan_zip_contents(prepare_plan_input(file, classification, std::nullopt, context));

  (void)package_json_stack(marker_text);
  const auto project = home.path("Project");
  std::filesystem::create_directories(project);
  for (const char* marker : {"package.json", "composer.json", "manifest.json"}) {
    write(project / marker, marker_text);
    (void)detect_project_stack(project);
    std::filesystem::remove(project / marker);
  }
  return 0;
}
