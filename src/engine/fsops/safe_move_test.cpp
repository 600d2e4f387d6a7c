/*
 * Runs the moves on real files and looks at what is left on both sides afterwards. Moves inside
 * the temporary home take the rename path; those to OtherDeviceFolder or a small private tmpfs
 * force the copy path, and are skipped where the machine offers no such place. MoveSeams lets a
 * test take a name at the worst moment or make verification fail. Listings of the whole target
 * folder show that no temporary file or created folder stays behind.
 */
#include "engine/fsops/safe_move.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "support/private_tmpfs.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::PrivateTmpfs;
using testing::read_text_file;
using testing::TempHome;

// A folder on another file system than the temporary home (tmpfs), removed at the end.
class OtherDeviceFolder {
 public:
  // Leaves path_ empty when there is no /dev/shm, the folder cannot be made, or its device is the
  // same as that of near. Tests therefore ask available() before they use path().
  explicit OtherDeviceFolder(const fs::path& near) {
    std::string pattern = "/dev/shm/quorvel-test-XXXXXX";
    // mkdtemp writes the real name over the six X characters in pattern itself, so pattern can be
    // used as the path once it succeeds.
    if (!fs::is_directory("/dev/shm") || !mkdtemp(pattern.data())) return;
    path_ = pattern;
    struct stat here {}, there {};
    if (::stat(near.c_str(), &here) != 0 || ::stat(path_.c_str(), &there) != 0 || here.st_dev == there.st_dev) {
      fs::remove_all(path_);
      path_.clear();
    }
  }
  ~OtherDeviceFolder() {
    if (!path_.empty()) fs::remove_all(path_);
  }
  bool available() const { return !path_.empty(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Directory order is unspecified, so the names are sorted to be compared as exact lists. Hidden
// names are listed too, so a forgotten ".partial" copy would show.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// ASSERT_NE needs a void function and leaves only this helper, not the test that called it.
void write_file(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
}

TEST(MoveFileTo, TakenNamesGetTheFirstFreeVariant) {
  TempHome home;
  const auto src = home.write("Downloads/a.pdf", "new");
  home.write("Docs/a.pdf", "first");
  home.write("Docs/a (2).pdf", "second");
  fs::create_directories(home.path("Docs"));
  fs::create_symlink(home.path("nowhere"), home.path("Docs/a (3).pdf"));  // dangling: still taken

  auto moved = move_file_to(src, home.path("Docs/a.pdf"));
  ASSERT_TRUE(moved.ok()) << moved.error().message;
  // a.pdf, (2) and the dangling (3) are taken, which makes (4) the first free name.
  EXPECT_EQ(*moved, home.path("Docs/a (4).pdf"));
  EXPECT_EQ(read_text_file(*moved), "new");
  EXPECT_FALSE(fs::exists(src));
  EXPECT_EQ(read_text_file(home.path("Docs/a.pdf")), "first");
  EXPECT_EQ(read_text_file(home.path("Docs/a (2).pdf")), "second");
  EXPECT_TRUE(fs::is_symlink(home.path("Docs/a (3).pdf")));
}

// Another writer takes the chosen name after it was found free and before the move lands there.
TEST(MoveFileTo, NameTakenBetweenCheckAndMoveIsNotReplaced) {
  TempHome home;
  OtherDeviceFolder other(home.home());
  // The same race is run against the rename within the home and, where possible, against the
  // placing of a copy on another file system.
  std::vector<fs::path> destinations = {home.path("Docs")};
  if (other.available()) destinations.push_back(other.path());
  for (const auto& folder : destinations) {
    SCOPED_TRACE(folder.string());
    fs::create_directories(folder);
    // Written anew in each round, because the round before has moved it away.
    const auto src = home.write("Downloads/report.txt", "mine");
    MoveSeams seams;
    bool raced = false;
    // On the first call the free name is filled before it is returned, so that attempt must find
    // report.txt taken. The second call finds it occupied and returns "report (2).txt".
    seams.free_path = [&](const fs::path& wanted) {
      fs::path free = next_free_path(wanted);
      if (!raced) {
        write_file(free, "theirs");
        raced = true;
      }
      return free;
    };
    auto moved = move_file_to(src, folder / "report.txt", seams);
    ASSERT_TRUE(moved.ok()) << moved.error().message;
    EXPECT_EQ(*moved, folder / "report (2).txt");
    EXPECT_EQ(read_text_file(folder / "report.txt"), "theirs");
    EXPECT_EQ(read_text_file(*moved), "mine");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"report (2).txt", "report.txt"}));
  }
}

TEST(MoveFileTo, AcrossFileSystemsCopiesVerifiesAndRemovesTheSource) {
  TempHome home;
  OtherDeviceFolder other(home.home());
  if (!other.available()) GTEST_SKIP() << "/dev/shm is not another file system here";
  std::string content(3 << 20, '\0');
  // The pattern repeats every 253 bytes, and a 256 KiB chunk (262,144 bytes) leaves a remainder of
  // 36. A chunk written in the wrong place would therefore change the content.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 253);
  const auto src = home.write("Downloads/photo.raw", content);
  // Differs from the 0600 with which the temporary copy is created, so the final mode shows that
  // it was carried over.
  ASSERT_EQ(::chmod(src.c_str(), 0640), 0);
  // Fifty hours back, so that a copy stamped with the current time could not pass.
  const auto mtime = fs::last_write_time(src) - std::chrono::hours(50);
  fs::last_write_time(src, mtime);
  write_file(other.path() / "photo.raw", "already here");
  bool verified = false;
  MoveSeams seams;
  // Runs the real comparison and keeps its answer, which shows that verification took place and
  // succeeded.
  seams.copy_matches = [&](const fs::path& a, const fs::path& b) { return verified = copy_matches_source(a, b); };

  auto moved = move_file_to(src, other.path() / "photo.raw", seams);
  ASSERT_TRUE(moved.ok()) << moved.error().message;
  EXPECT_TRUE(verified);
  EXPECT_EQ(*moved, other.path() / "photo (2).raw");
  EXPECT_EQ(read_text_file(*moved), content);
  EXPECT_EQ(fs::last_write_time(*moved), mtime);
  EXPECT_EQ(fs::status(*moved).permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_FALSE(fs::exists(src));
  EXPECT_EQ(names_in(other.path()), (std::vector<std::string>{"photo (2).raw", "photo.raw"}));
}

TEST(MoveFileTo, FailedVerificationKeepsTheSourceAndRemovesTheCopy) {
  TempHome home;
  OtherDeviceFolder other(home.home());
  if (!other.available()) GTEST_SKIP() << "/dev/shm is not another file system here";
  const auto src = home.write("Downloads/contract.pdf", "signed");
  MoveSeams seams;
  // The copy itself succeeds; only its check is made to say no.
  seams.copy_matches = [](const fs::path&, const fs::path&) { return false; };

  auto moved = move_file_to(src, other.path() / "contract.pdf", seams);
  ASSERT_FALSE(moved.ok());
  EXPECT_EQ(moved.error().message,
            "Could not move to " + (other.path() / "contract.pdf").string() + ": Copy verification failed — original kept");
  EXPECT_EQ(read_text_file(src), "signed");
  EXPECT_TRUE(names_in(other.path()).empty());
}

TEST(MoveFileTo, MissingSourceIsAnErrorNamingTheTarget) {
  TempHome home;
  fs::create_directories(home.path("Docs"));
  auto moved = move_file_to(home.path("gone.txt"), home.path("Docs/gone.txt"));
  ASSERT_FALSE(moved.ok());
  // Rename and hard link both fail with ENOENT, not EEXIST, so the move goes on to the copy. There
  // the source cannot be opened, and that error is reported before any temporary file exists.
  EXPECT_EQ(moved.error().message, "Could not move to " + home.path("Docs/gone.txt").string() + ": No such file or directory");
  EXPECT_TRUE(names_in(home.path("Docs")).empty());
}

TEST(MoveFolderTo, TakenNameGetsAVariantAndIsNeverMerged) {
  TempHome home;
  home.write("Downloads/Invoices/march.pdf", "march");
  home.write("Docs/Invoices/april.pdf", "april");
  auto moved = move_folder_to(home.path("Downloads/Invoices"), home.path("Docs/Invoices"));
  ASSERT_TRUE(moved.ok()) << moved.error().message;
  EXPECT_EQ(*moved, home.path("Docs/Invoices (2)"));
  // Each folder still holds just its own file, so nothing was merged.
  EXPECT_EQ(names_in(*moved), std::vector<std::string>{"march.pdf"});
  EXPECT_EQ(names_in(home.path("Docs/Invoices")), std::vector<std::string>{"april.pdf"});
  EXPECT_FALSE(fs::exists(home.path("Downloads/Invoices")));
}

TEST(MoveFolderTo, FoldersAreNotMovedAcrossFileSystems) {
  TempHome home;
  OtherDeviceFolder other(home.home());
  if (!other.available()) GTEST_SKIP() << "/dev/shm is not another file system here";
  home.write("Downloads/Project/main.c", "int main;");
  auto moved = move_folder_to(home.path("Downloads/Project"), other.path() / "Project");
  ASSERT_FALSE(moved.ok());
  // Refused, not failed, so the sentence comes without "Could not move to" in front.
  EXPECT_EQ(moved.error().message,
            "This folder is on a different drive — Quorvel only moves folders within the same drive");
  EXPECT_EQ(read_text_file(home.path("Downloads/Project/main.c")), "int main;");
  // The empty folder made to claim the name must be gone again after the rename failed.
  EXPECT_TRUE(names_in(other.path()).empty());
}

TEST(MoveFileIntoFolder, RecordsTheFoldersItCreatedUnderACleanName) {
  TempHome home;
  const auto src = home.write("Downloads/bill.pdf", "bill");
  // Docs exists beforehand, so only Bills and 2024 may be recorded as created.
  fs::create_directories(home.path("Docs"));
  auto outcome = move_file_into_folder(src, home.path("Docs/Bills/2024"), "Bill: March?.pdf");
  ASSERT_TRUE(outcome.ok()) << outcome.error().message;
  // The colon and the question mark each become a hyphen; the space stays.
  EXPECT_EQ(outcome->final_path, home.path("Docs/Bills/2024/Bill- March-.pdf"));
  EXPECT_EQ(outcome->created_dirs, (std::vector<fs::path>{home.path("Docs/Bills"), home.path("Docs/Bills/2024")}));
  EXPECT_FALSE(outcome->note.has_value());
  EXPECT_EQ(read_text_file(outcome->final_path), "bill");
}

// Callers tell a vanished file from other failures by the error's kind, never by its sentence.
TEST(MoveFileIntoFolder, AMissingSourceIsToldByItsKind) {
  TempHome home;
  const auto gone = move_file_into_folder(home.path("Downloads/gone.pdf"), home.path("Docs"), "gone.pdf");
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().kind, ErrorKind::gone);

  const auto src = home.write("Downloads/kept.pdf", "kept");
  // A plain file at Docs stops the creation of the folder. The source is there, so the kind must
  // not be gone.
  home.write("Docs", "a file where the folder would be");  // a failure of another sort
  const auto failed = move_file_into_folder(src, home.path("Docs"), "kept.pdf");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().kind, ErrorKind::failed);
}

// A drive too small for the file: the move fails as a full disk, and nothing of it is left there.
TEST(MoveFileIntoFolder, AFullDriveIsToldByItsKind) {
  TempHome home;
  fs::create_directories(home.path("Drive"));
  PrivateTmpfs drive(home.path("Drive"));  // 16 MiB
  if (!drive.mounted()) GTEST_SKIP() << drive.why();
  // 17 MiB on a drive of 16 MiB: the copy has to run out of space partway.
  const auto src = home.write("Downloads/film.bin", std::string(17 << 20, 'f'));
  auto moved = move_file_into_folder(src, home.path("Drive/Films"), "film.bin");
  ASSERT_FALSE(moved.ok());
  EXPECT_EQ(moved.error().kind, ErrorKind::no_space);
  EXPECT_EQ(moved.error().message,
            "Could not move to " + home.path("Drive/Films/film.bin").string() + ": No space left on device");
  EXPECT_EQ(fs::file_size(src), 17u << 20);
  // Films was created for this move, so an empty drive means that both the partial copy and the
  // folder were removed.
  EXPECT_TRUE(names_in(home.path("Drive")).empty());
}

TEST(MoveFileIntoFolder, FailuresLeaveNoCreatedFolderBehind) {
  TempHome home;
  auto gone = move_file_into_folder(home.path("Downloads/gone.pdf"), home.path("Docs/New"), "gone.pdf");
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error().message, "File no longer exists at its original location");
  // Not even Docs was made, as the source is looked up first.
  EXPECT_FALSE(fs::exists(home.path("Docs")));

  OtherDeviceFolder other(home.home());
  if (!other.available()) GTEST_SKIP() << "/dev/shm is not another file system here";
  const auto src = home.write("Downloads/scan.pdf", "scan");
  MoveSeams seams;
  seams.copy_matches = [](const fs::path&, const fs::path&) { return false; };
  auto failed = move_file_into_folder(src, other.path() / "A/B", "scan.pdf", seams);
  ASSERT_FALSE(failed.ok());
  // A and B were both created before the check failed. An empty folder shows that they and the
  // rejected copy are gone.
  EXPECT_TRUE(names_in(other.path()).empty());
  EXPECT_EQ(read_text_file(src), "scan");
}

}  // namespace
}  // namespace quorvel
