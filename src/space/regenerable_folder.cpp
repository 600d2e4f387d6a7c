/*
 * Decides whether a tool can make a folder again, and words how to get it back. The name is tested
 * first, without touching the disk, and picks the Rust, Node or Python helper. That helper then
 * looks for evidence in the folder or in the project beside it, and when it finds none the whole
 * answer is none.
 */
#include "space/regenerable_folder.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// With the error_code form a failed lookup answers false instead of throwing, so an unreadable
// path counts as absent.
bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

std::optional<std::string> rust_detail(const fs::path& folder, const fs::path& project) {
  // "target" is a common name, so the folder must also look like build output and have a
  // Cargo.toml beside it.
  const bool build_output = is_file(folder / "CACHEDIR.TAG") || is_folder(folder / "debug") || is_folder(folder / "release");
  if (!build_output || !is_file(project / "Cargo.toml")) return std::nullopt;
  return "Rust build output. cargo build makes it again.";
}

std::optional<std::string> node_detail(const fs::path& project) {
  if (!is_file(project / "package.json")) return std::nullopt;
  static constexpr std::pair<std::string_view, std::string_view> kLockFiles[] = {
      {"pnpm-lock.yaml", "pnpm install"},  {"yarn.lock", "yarn install"},
      {"bun.lockb", "bun install"},        {"bun.lock", "bun install"},
      {"package-lock.json", "npm install"}, {"npm-shrinkwrap.json", "npm install"},
  };
  // The first match wins: a project with both pnpm-lock.yaml and package-lock.json is told to run
  // pnpm install. Without a lock file the folder is not recognised.
  for (const auto& [lock_file, command] : kLockFiles) {
    if (is_file(project / lock_file)) return fmt::format("Run {} in the project to get them back.", command);
  }
  return std::nullopt;
}

std::optional<std::string> python_detail(const fs::path& folder, const fs::path& project) {
  if (!is_file(folder / "pyvenv.cfg")) return std::nullopt;
  for (const char* source : {"requirements.txt", "pyproject.toml", "Pipfile", "uv.lock", "poetry.lock", "setup.py"}) {
    if (is_file(project / source)) return fmt::format("Python environment. Make it again from {}.", source);
  }
  return std::nullopt;
}

}  // namespace

bool has_regenerable_name(std::string_view name) {
  // The suffix test takes in "venv", ".venv" and "my-venv" alike.
  return name == "target" || name == "node_modules" || name == "env" || name.ends_with("venv");
}

std::optional<RegenerableFolder> detect_regenerable_folder(const fs::path& folder) {
  const std::string name = folder.filename().native();
  const fs::path project = folder.parent_path();
  // A folder directly below the root, such as /target, has a parent with no file name, so there is
  // no project to name in the title.
  if (!has_regenerable_name(name) || !utf8::is_valid(name) || project.filename().empty()) return std::nullopt;
  std::optional<std::string> detail;
  if (name == "target") {
    detail = rust_detail(folder, project);
  } else if (name == "node_modules") {
    detail = node_detail(project);
  } else if (name == "env" || name.ends_with("venv")) {
    detail = python_detail(folder, project);
  }
  if (!detail) return std::nullopt;
  return RegenerableFolder{fmt::format("{} · {}", utf8::lossy(project.filename().native()), name), std::move(*detail)};
}

}  // namespace quorvel
