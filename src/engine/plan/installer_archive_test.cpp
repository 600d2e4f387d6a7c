/*
 * Runs whole plans for installers and archives against a temporary home, and checks the name and
 * zip helpers directly. Tests build a record from a file, move context.now forward to age it, and
 * compare the planned folder, confidence and reasons. The order inside a test matters, because
 * folders made and time added by earlier steps still hold for the later ones. Expected texts are
 * spelled out in full, so a change of wording shows up here.
 */
#include <gtest/gtest.h>

#include "engine/plan/archive_route.h"
#include "engine/plan/extracted_archive.h"
#include "engine/plan/installer_route.h"
#include "engine/plan/installer_words.h"
#include "engine/plan/plan_test_fixture.h"
#include "support/zip_writer.h"

namespace quorvel {
namespace {

using testing::classified;
using testing::kDay;
using testing::PlanFixture;
using testing::ZipEntries;

class InstallerArchiveTest : public PlanFixture {
 protected:
  // Gives one comparable string for both outcomes: the destination relative to the home, or "skip:
  // " and the first reason.
  std::string where(const FilePlan& plan) {
    if (!plan.planned()) return "skip: " + plan.reasons.front();
    return std::filesystem::path(*plan.destination).lexically_relative(home.home()).string();
  }
  // The arrival is fixed against the clock at the time of the call, so later additions to
  // context.now make the same record older.
  FileRecord arrived_ago(std::string_view relative, int64_t seconds) {
    FileRecord record = file(relative);
    record.arrived = context.now - seconds;
    return record;
  }
  const Classification installer = classified(DocCategory::ByKind, FileKind::Installer, 60, {"Installer file (.dmg)"});
  const Classification archive = classified(DocCategory::ByKind, FileKind::Archive, 60, {"Archive file (.zip)"});
};

TEST_F(InstallerArchiveTest, InstallerWaitsAnHourThenGoesToSoftware) {
  const FileRecord record = arrived_ago("Downloads/Slack-4.36.134-macOS.dmg", 0);
  EXPECT_EQ(where(plan(record, installer)),
            "skip: Just downloaded — an installer stays in Downloads for an hour so you can install it");
  // 59 minutes are 3540 seconds, still within the hold of 3599; the two minutes added below make
  // 3660 and end it.
  context.now += 59 * 60;
  EXPECT_EQ(where(plan(record, installer)).substr(0, 20), "skip: Just downloade");
  context.now += 2 * 60;
  const FilePlan filed = plan(record, installer);
  EXPECT_EQ(where(filed), "Documents/Software/Slack");
  EXPECT_EQ(filed.confidence, 85);
  EXPECT_EQ(filed.reasons, (std::vector<std::string>{"App download (.dmg) for Slack",
                                                      "Kept in Software, one folder per app — easy to find if you need "
                                                      "to install it again"}));
  EXPECT_EQ(filed.category, "Software");
  EXPECT_EQ(filed.pref_key, "software|");

  // An existing folder with one of the software folder names is preferred to the default
  // Documents/Software, and the app folder goes inside it.
  make_folders({"Documents/Installers"});
  EXPECT_EQ(where(plan(record, installer)), "Documents/Installers/Slack");

  // An app build has its own default folder.
  EXPECT_EQ(where(plan(record, classified(DocCategory::AppBuild, FileKind::Installer, 80))),
            "Documents/Development/Builds");
}

TEST(AppNameFromFileName, ReadsTheApplication) {
  // The token "4" holds a digit and ends the name before "macOS" is even looked at.
  EXPECT_EQ(app_name_from_file_name("Slack-4.36.134-macOS.dmg"), "Slack");
  EXPECT_EQ(app_name_from_file_name("VLC-3.0.20-universal.dmg"), "VLC");
  // "setup" is a stop word and nothing else is left, so there is no name.
  EXPECT_EQ(app_name_from_file_name("setup.exe"), std::nullopt);
  // Two extensions come off, ".gz" in any case and then ".tar"; "x64" ends the name by its digit.
  EXPECT_EQ(app_name_from_file_name("visual_studio_code-x64.tar.GZ"), "Visual Studio Code");
  EXPECT_EQ(app_name_from_file_name("obs studio_win.ZIP"), "Obs Studio");
  // "win64" comes first and holds a digit, so reading ends before "obs" is reached. A stop word
  // without digits in that place would only be skipped.
  EXPECT_EQ(app_name_from_file_name("win64_obs studio.zip"), std::nullopt);
  EXPECT_EQ(app_name_from_file_name("zoom installer app.pkg"), "Zoom");
  EXPECT_EQ(app_name_from_file_name("Écran (beta).AppImage"), "Écran");
  // The joined name has 61 characters and is cut to 40; as it is plain ASCII, size() counts
  // characters here.
  EXPECT_EQ(app_name_from_file_name(std::string(30, 'a') + " " + std::string(30, 'b') + ".deb")->size(), 40u);
  // The table sizes are pinned, so adding or removing a word means changing these numbers too.
  EXPECT_EQ(installer_extensions().size(), 18u);
  EXPECT_EQ(installer_stop_words().size(), 34u);
  EXPECT_EQ(app_download_words().size(), 14u);
}

TEST(LooksLikeAppDownload, NeedsAPlatformWordAndVersion) {
  EXPECT_TRUE(looks_like_app_download("tool-1.2-win64.zip"));
  EXPECT_TRUE(looks_like_app_download("setup.zip"));
  // "installer" or "setup" as a whole word is enough without a version.
  EXPECT_TRUE(looks_like_app_download("myapp installer.zip"));
  EXPECT_TRUE(looks_like_app_download("editor.app.zip"));
  // This name has a version but no platform word, the next one a platform word but no version;
  // either alone is not enough.
  EXPECT_FALSE(looks_like_app_download("project-v1.2.zip"));
  EXPECT_FALSE(looks_like_app_download("tool-win64.zip"));
  EXPECT_FALSE(looks_like_app_download("photos.zip"));
}

TEST_F(InstallerArchiveTest, AppDownloadArchiveTakesTheInstallerRoute) {
  // Moves the clock well past the installer hold, which could otherwise turn the first plan into a
  // skip. Both files get the same classification, so the name alone separates the routes.
  context.now += 2 * 3600;
  EXPECT_EQ(where(plan(file("Downloads/tool-1.2-win64.zip"), archive)), "Documents/Software/Tool");
  EXPECT_EQ(where(plan(file("Downloads/project-v1.2.zip"), archive)), "Documents/Archives");
}

TEST_F(InstallerArchiveTest, ZipsOfProjectsFontsAndDesigns) {
  make_folders({"Projects/react", "Documents/Fonts", "Downloads"});
  // The package.json lies one folder down and names react as a dependency, which leads to the
  // existing Projects/react.
  testing::write_zip(path("Downloads/site.zip"),
                     {{"site/", ""}, {"site/package.json", R"({"dependencies": {"react": "18"}})"}, {"site/src/a.js", "x"}});
  FilePlan zip_plan = plan(file("Downloads/site.zip"), archive);
  EXPECT_EQ(where(zip_plan), "Projects/react");
  EXPECT_EQ(zip_plan.confidence, 86);
  EXPECT_EQ(zip_plan.reasons, std::vector<std::string>{"Zip of a React project"});
  EXPECT_EQ(zip_plan.category, "Project archive");
  EXPECT_EQ(zip_plan.pref_key, "project archive|");

  // The same zip planned from inside its target folder must stay, or it would be proposed for a
  // move to where it already is.
  std::filesystem::copy_file(path("Downloads/site.zip"), path("Projects/react/site.zip"));
  EXPECT_EQ(where(plan(file("Projects/react/site.zip"), archive)), "skip: Already in the right place");

  // Ten of fifteen files are fonts, with the extension in upper case; the __MACOSX entry is added
  // as metadata that must not upset the result.
  ZipEntries fonts;
  for (int i = 0; i < 10; ++i) fonts.push_back({"Inter-" + std::to_string(i) + ".TTF", "f"});
  for (int i = 0; i < 5; ++i) fonts.push_back({"doc" + std::to_string(i) + ".pdf", "p"});
  fonts.push_back({"__MACOSX/._a.pdf", "m"});
  testing::write_zip(path("Downloads/inter.zip"), fonts);
  zip_plan = plan(file("Downloads/inter.zip"), archive);
  EXPECT_EQ(where(zip_plan), "Documents/Fonts");
  EXPECT_EQ(zip_plan.reasons, std::vector<std::string>{"Zip of fonts"});
  EXPECT_EQ(zip_plan.category, "Fonts");

  // The reverse mix, five fonts among fifteen files, is too few, and the zip falls back to the
  // general archive folder.
  ZipEntries few_fonts;
  for (int i = 0; i < 5; ++i) few_fonts.push_back({"f" + std::to_string(i) + ".otf", "f"});
  for (int i = 0; i < 10; ++i) few_fonts.push_back({"d" + std::to_string(i) + ".pdf", "p"});
  testing::write_zip(path("Downloads/mixed.zip"), few_fonts);
  EXPECT_EQ(where(plan(file("Downloads/mixed.zip"), archive)), "Documents/Archives");

  // One design file in a subfolder decides here, although a plain text file lies at the top.
  testing::write_zip(path("Downloads/brand.zip"), {{"readme.txt", "r"}, {"brand/logo.psd", "p"}});
  zip_plan = plan(file("Downloads/brand.zip"), archive);
  EXPECT_EQ(where(zip_plan), "Documents/Design");
  EXPECT_EQ(zip_plan.reasons, std::vector<std::string>{"Zip of Photoshop design files"});

  // A zip that cannot be opened must still get a plan, from its classification alone.
  home.write("Downloads/broken.zip", "not a zip");
  EXPECT_EQ(where(plan(file("Downloads/broken.zip"), archive)), "Documents/Archives");
}

TEST(FindZipMarker, TopLevelOrOneFolderDown) {
  // For "go.mod" only "top/go.mod" fits: "a/b/go.mod" is two folders down, "go.mod.bak" is another
  // name, and "/go.mod" has an empty folder name.
  const std::vector<std::string> names = {"a/b/go.mod", "x/Cargo.toml", "go.mod.bak", "/go.mod", "top/go.mod"};
  EXPECT_EQ(find_zip_marker(names, "Cargo.toml"), "x/Cargo.toml");
  EXPECT_EQ(find_zip_marker(names, "go.mod"), "top/go.mod");
  EXPECT_EQ(find_zip_marker({"go.mod"}, "go.mod"), "go.mod");
  EXPECT_EQ(find_zip_marker(names, "package.json"), std::nullopt);
}

TEST_F(InstallerArchiveTest, ExtractedArchiveIsSetAsideAfterADay) {
  // The folder entry and .DS_Store are not counted, so the total is the 12 pictures. Their sizes
  // run from 100 to 111 bytes and match the files written beside the zip.
  ZipEntries photos{{"photos/", ""}, {".DS_Store", "x"}};
  for (int i = 0; i < 12; ++i) {
    const std::string name = "photos/p" + std::to_string(i) + ".jpg";
    photos.push_back({name, std::string(static_cast<size_t>(100 + i), 'x')});
    home.write("Downloads/" + name, std::string(static_cast<size_t>(100 + i), 'x'));
  }
  testing::write_zip(path("Downloads/photos.zip"), photos);
  FileRecord record = file("Downloads/photos.zip");
  // The day is counted from the modification time, so it is set to the current clock before time
  // moves on.
  record.modified = context.now;

  context.now += kDay - 1;  // not a whole day old yet
  EXPECT_EQ(where(plan(record, archive)), "Documents/Archives");
  context.now += 1;
  FilePlan cleanup = plan(record, archive);
  EXPECT_EQ(where(cleanup), "Documents/Quorvel Archive/2024-06");
  EXPECT_EQ(cleanup.kind, ProposalKind::cleanup);
  EXPECT_EQ(cleanup.confidence, 93);
  EXPECT_EQ(cleanup.reasons, (std::vector<std::string>{"All 12 files from the zip are already in “photos”",
                                                        "The extracted folder stays where it is"}));
  EXPECT_EQ(cleanup.category, "Archive");
  EXPECT_EQ(cleanup.pref_key, "archive|");

  // Seven bytes replace the 103 of p3.jpg; the size no longer matches and 11 of 12 remain, which
  // lowers the confidence to 60.
  home.write("Downloads/photos/p3.jpg", "changed");
  cleanup = plan(record, archive);
  EXPECT_EQ(cleanup.confidence, 60);
  EXPECT_EQ(cleanup.reasons.front(), "11 of 12 files from the zip are in “photos” — some are missing, check first");

  // A tar.gz is not read as a zip, so its total stays 0 and the confidence is 80. The folder
  // "backup 2" matches through the stem "backup" and a blank.
  home.write("Downloads/backup.tar.gz", "tar");
  std::filesystem::create_directories(path("Downloads/backup 2"));
  FileRecord tarball = file("Downloads/backup.tar.gz");
  tarball.modified = context.now - 3 * kDay;
  cleanup = plan(tarball, archive);
  EXPECT_EQ(cleanup.confidence, 80);
  EXPECT_EQ(cleanup.reasons.front(), "Already extracted to “backup 2” (contents not checked)");
}

TEST_F(InstallerArchiveTest, ZipEntriesNeverReachOutsideTheExtractedFolder) {
  // Five bytes, the same as the entry "../../secret.txt", which would resolve to this file from
  // Downloads/evil. If the entry were looked up, it would count as present.
  home.write("secret.txt", "12345");
  home.write("Downloads/evil/a.txt", "abc");
  testing::write_zip(path("Downloads/evil.zip"), {{"../../secret.txt", "12345"}, {"/etc/hostname", "x"}, {"a.txt", "abc"}});
  const auto extracted = find_extracted_folder(file("Downloads/evil.zip"));
  ASSERT_TRUE(extracted);
  // Both rejected names stay in the total, while only a.txt is found at its size.
  EXPECT_EQ(extracted->total, 3u);
  EXPECT_EQ(extracted->present, 1u);
}

}  // namespace
}  // namespace quorvel
