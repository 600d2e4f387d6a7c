#include "space/home_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <variant>

#include "platform/os_error.h"
#include "platform/unique_fd.h"
#include "space/regenerable_folder.h"
#include "space/scan_tables.h"
#include "understand/kinds/package_extension.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxKeptDepth = 14;
constexpr size_t kMaxKeptChildren = 80;
constexpr int kMaxTrackedDepth = 3;  // progress and protected places look this deep
constexpr size_t kStackBytes = 16 * 1024 * 1024;
constexpr int kParallelDepth = 32;  // deeper folders are measured one by one (measure_deep)

// A list guarded by its own mutex, held only for one insertion.
template <typename T>
struct Collected {
  std::mutex mutex;
  std::vector<T> items;
  void add(T item) {
    std::lock_guard<std::mutex> lock(mutex);
    items.push_back(std::move(item));
  }
};

struct Subfolder {
  std::string name;  // raw bytes
  struct stat info;
};

// What one folder is measured as.
struct FolderVisit {
  // Plain bytes: a filesystem path keeps a list of its parts, which deep down costs its depth on
  // every copy.
  std::string path;
  int depth = 0;
  bool whole = false;
  bool hidden = false;
  bool outermost_whole = false;  // whole, inside a folder that is not: it carries the note
  bool developer = false;        // a developer-folder candidate once measured
};

// A folder whose own files are counted and whose subfolders are still to be measured.
struct ListedFolder {
  UniqueFd fd;
  FolderVisit visit;
  FolderNode node;
  std::vector<Subfolder> subfolders;
};

// A subfolder either comes back measured at once (not read, cancelled, unreadable) or listed.
using Entered = std::variant<FolderNode, ListedFolder>;

bool has_virtual_disk_extension(const std::string& lower_name) {
  const size_t dot = lower_name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string_view extension = std::string_view(lower_name).substr(dot + 1);
  return extension == "pvm" || extension == "vmwarevm" || extension == "utm" || extension == "sparsebundle";
}

FolderNode empty_node(std::string name, std::optional<FolderNote> note = std::nullopt) {
  FolderNode node;
  node.name = std::move(name);
  node.note = note;
  return node;
}

class HomeWalk {
 public:
  HomeWalk(const WalkPlaces& places, const std::atomic<bool>& cancel, StorageProgress& progress, dev_t home_device)
      : places_(places), cancel_(cancel), progress_(progress), home_device_(home_device) {
    for (const auto& place : protected_places()) protected_.emplace_back(fs::path(place.path), place.label);
  }

  // Measures the home folder open at `fd` (owned), which `home` describes.
  FolderNode measure_home(UniqueFd fd, const struct stat& home) {
    return measure(enter(std::move(fd), home, FolderVisit{places_.home.native()}, "Home"));
  }

  HomeWalkResult finish(FolderNode tree) {
    return HomeWalkResult{std::move(tree), std::move(large_files_.items), std::move(developer_folders_.items),
                      std::move(skipped_labels_.items)};
  }

 private:
  // Reads the folder once: counts its own regular files, remembers its subfolders.
  void list_entries(int fd, const FolderVisit& visit, FolderNode& node, std::vector<Subfolder>& subfolders) {
    // The kernel lays the records out at the structure's own alignment from the buffer's start.
    alignas(struct dirent64) thread_local std::array<char, 64 * 1024> buffer;
    for (;;) {
      const ssize_t read = ::getdents64(fd, buffer.data(), buffer.size());
      if (read <= 0) return;  // a read error ends the listing with what was read
      for (ssize_t offset = 0; offset < read;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(buffer.data() + offset);
        offset += entry->d_reclen;
        const char* name = entry->d_name;
        if (entry->d_type == DT_LNK || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat info {};
        if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
          subfolders.push_back(Subfolder{name, info});
        } else if (S_ISREG(info.st_mode)) {
          count_file(visit, name, info, node);
        }
      }
    }
  }

  void count_file(const FolderVisit& visit, const char* name, const struct stat& info, FolderNode& node) {
    uint64_t bytes = static_cast<uint64_t>(info.st_blocks) * 512;
    if (info.st_nlink >= 2 && !first_sight_of_link(info)) bytes = 0;
    node.items += 1;
    node.bytes += bytes;
    if (visit.whole || visit.hidden || bytes < places_.thresholds.large_file_bytes) return;
    const fs::path path = fs::path(visit.path) / name;
    if (relative_inside(path, places_.archive)) return;
    std::optional<int64_t> modified;
    if (info.st_mtim.tv_sec >= 0) modified = info.st_mtim.tv_sec;
    large_files_.add(LargeFileCandidate{modified, utf8::lossy(path.native()), bytes, static_cast<uint64_t>(info.st_size)});
  }

  bool first_sight_of_link(const struct stat& info) {
    std::lock_guard<std::mutex> lock(links_mutex_);
    return links_.emplace(info.st_dev, info.st_ino).second;
  }

  FolderNode measure(Entered entered) {
    if (auto* node = std::get_if<FolderNode>(&entered)) return std::move(*node);
    auto& listed = std::get<ListedFolder>(entered);
    return listed.visit.depth < kParallelDepth ? measure_in_parallel(std::move(listed)) : measure_deep(std::move(listed));
  }

  // Near the top, where nearly every folder is, subfolders are measured in parallel; the
  // recursion stops at kParallelDepth, so the stack it needs is bounded.
  FolderNode measure_in_parallel(ListedFolder listed) {
    std::vector<FolderNode> children(listed.subfolders.size());
    tbb::parallel_for(size_t{0}, listed.subfolders.size(), [&](size_t i) {
      children[i] = measure(enter_subfolder(listed.fd.get(), listed.subfolders[i], listed.visit));
    });
    return finish_folder(std::move(listed), std::move(children));
  }

  // Below that, one folder after another with a stack of our own: a chain of folders as deep as
  // any program can make costs memory per level, never call stack.
  FolderNode measure_deep(ListedFolder top) {
    struct Frame {
      ListedFolder listed;
      std::vector<FolderNode> children;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{std::move(top), {}});
    for (;;) {
      Frame& frame = stack.back();
      const size_t next = frame.children.size();
      if (next == frame.listed.subfolders.size()) {
        FolderNode done = finish_folder(std::move(frame.listed), std::move(frame.children));
        stack.pop_back();
        if (stack.empty()) return done;
        stack.back().children.push_back(std::move(done));
        continue;
      }
      Entered entered = enter_subfolder(frame.listed.fd.get(), frame.listed.subfolders[next], frame.listed.visit);
      if (next + 1 == frame.listed.subfolders.size()) release_for_last_subfolder(frame.listed);
      if (auto* node = std::get_if<FolderNode>(&entered)) {
        frame.children.push_back(std::move(*node));
      } else {
        stack.push_back(Frame{std::move(std::get<ListedFolder>(entered)), {}});
      }
    }
  }

  // Once its last subfolder is open a folder needs neither its descriptor nor (unless it is a
  // developer folder) its path again, so a chain holds one of each, not one per level.
  static void release_for_last_subfolder(ListedFolder& listed) {
    listed.fd.reset();
    if (!listed.visit.developer) std::string().swap(listed.visit.path);
  }

  // Lists the folder open at `fd` (owned), which `expected` describes, and counts its own files.
  Entered enter(UniqueFd fd, const struct stat& expected, const FolderVisit& visit, std::string name) {
    if (cancel_.load()) return settle(empty_node(std::move(name)), visit);
    if (visit.depth <= kMaxTrackedDepth && !visit.whole) progress_.set_current(utf8::lossy(visit.path));
    struct stat opened {};
    const bool listable = fd.ok() && !(places_.listing_fails && places_.listing_fails(visit.path)) &&
                          ::fstat(fd.get(), &opened) == 0 && opened.st_dev == expected.st_dev &&
                          opened.st_ino == expected.st_ino;
    if (!listable) return settle(empty_node(std::move(name), FolderNote::Unreadable), visit);

    ListedFolder listed{std::move(fd), visit, empty_node(std::move(name)), {}};
    list_entries(listed.fd.get(), listed.visit, listed.node, listed.subfolders);
    progress_.add(listed.node.items, listed.node.bytes);
    return listed;
  }

  // The subfolder rules: other volumes, the Trash and protected places are not read; developer
  // folders, packages and ".git" are measured whole; dot-folders and ~/Library are hidden.
  Entered enter_subfolder(int parent_fd, const Subfolder& sub, const FolderVisit& parent) {
    const std::string path = parent.path + (parent.path.ends_with('/') ? "" : "/") + sub.name;
    std::string name = utf8::lossy(sub.name);
    if (sub.info.st_dev != home_device_) return empty_node(std::move(name), FolderNote::OtherDisk);
    if ((parent.depth == 0 && sub.name == ".Trash") || path == places_.home_trash.native()) {
      return empty_node(std::move(name), FolderNote::Trash);
    }
    const std::string lower = lower_case(name);
    if (parent.depth <= kMaxTrackedDepth && !parent.whole) {
      if (auto label = protected_label(path, lower)) {
        skipped_labels_.add(std::move(*label));
        return empty_node(std::move(name), FolderNote::Private);
      }
    }
    FolderVisit visit{path, parent.depth + 1};
    visit.developer = !parent.whole && !parent.hidden && has_regenerable_name(sub.name) &&
                      detect_regenerable_folder(path).has_value();
    visit.whole = parent.whole || visit.developer || sub.name == ".git" || is_package_extension(sub.name) ||
                  has_virtual_disk_extension(lower);
    visit.outermost_whole = visit.whole && !parent.whole;
    visit.hidden = parent.hidden || sub.name.starts_with('.') || (parent.depth == 0 && sub.name == "Library");
    UniqueFd fd(::openat(parent_fd, sub.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return enter(std::move(fd), sub.info, visit, std::move(name));
  }

  FolderNode finish_folder(ListedFolder listed, std::vector<FolderNode> children) {
    keep_children(listed.node, std::move(children), listed.visit);
    return settle(std::move(listed.node), listed.visit);
  }

  // What a measured folder adds to its parent's view: the whole note, a developer candidate.
  FolderNode settle(FolderNode node, const FolderVisit& visit) {
    if (visit.outermost_whole && !node.note) node.note = FolderNote::Whole;
    if (visit.developer && node.bytes != 0 && !cancel_.load()) {
      developer_folders_.add(DeveloperFolderCandidate{visit.path, node.bytes, node.items});
    }
    return node;
  }

  std::optional<std::string> protected_label(const fs::path& path, const std::string& lower_name) const {
    if (lower_name.ends_with(".photoslibrary")) return "Photos library";
    const auto relative = relative_inside(path, places_.home);
    if (!relative) return std::nullopt;
    for (const auto& [place, label] : protected_) {
      if (*relative == place) return std::string(label);
    }
    return std::nullopt;
  }

  // Totals, then the largest children kept as nodes and the rest folded into other*.
  void keep_children(FolderNode& node, std::vector<FolderNode> children, const FolderVisit& visit) const {
    for (const auto& child : children) {
      node.bytes += child.bytes;
      node.items += child.items;
    }
    std::sort(children.begin(), children.end(), [](const FolderNode& a, const FolderNode& b) {
      return a.bytes != b.bytes ? a.bytes > b.bytes : a.name < b.name;
    });
    for (auto& child : children) {
      const bool noteworthy = child.note == FolderNote::Private || child.note == FolderNote::OtherDisk ||
                              child.note == FolderNote::Trash;
      if ((child.bytes >= places_.thresholds.node_bytes || noteworthy) && visit.depth < kMaxKeptDepth &&
          !visit.whole && node.children.size() < kMaxKeptChildren) {
        node.children.push_back(std::move(child));
      } else {
        node.other_bytes += child.bytes;
        node.other_count += 1;
      }
    }
  }

  const WalkPlaces& places_;
  const std::atomic<bool>& cancel_;
  StorageProgress& progress_;
  const dev_t home_device_;
  std::vector<std::pair<fs::path, std::string_view>> protected_;
  std::mutex links_mutex_;
  std::set<std::pair<dev_t, ino_t>> links_;
  Collected<LargeFileCandidate> large_files_;
  Collected<DeveloperFolderCandidate> developer_folders_;
  Collected<std::string> skipped_labels_;
};

int pool_threads() {
  const unsigned available = std::thread::hardware_concurrency();
  return available == 0 ? 4 : static_cast<int>(std::min(available, 8u));
}

}  // namespace

Result<HomeWalkResult> walk_home(const WalkPlaces& places, const std::atomic<bool>& cancel, StorageProgress& progress) {
  struct stat home {};
  if (::stat(places.home.c_str(), &home) != 0) return os_error(errno);
  HomeWalk walk(places, cancel, progress, home.st_dev);
  try {
    tbb::global_control stacks(tbb::global_control::thread_stack_size, kStackBytes);
    tbb::task_arena pool(pool_threads());
    FolderNode tree = pool.execute([&] {
      UniqueFd fd(::open(places.home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      return walk.measure_home(std::move(fd), home);
    });
    return walk.finish(std::move(tree));
  } catch (const std::exception& error) {
    return fail(error.what());
  }
}

}  // namespace quorvel
