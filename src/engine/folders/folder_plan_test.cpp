/*
 * Runs plan_folder_move against real folders in a temporary home and checks the destination,
 * confidence and sentences it returns. The fixture builds a learning context with a fixed time,
 * and each test changes the settings, learned entries or known folders it needs before planning.
 * plan creates the folder on disk, while the facts are made up by hand, so the two need not agree.
 * as_plan and as_reason unpack the two possible outcomes.
 */
#include "engine/folders/folder_plan.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace quorvel {
namespace {

class FolderPlanTest : public ::testing::Test {
 protected:
  FolderPlanTest() {
    ctx.home = home.home();
    ctx.standard = StandardFolders(home.home());
    ctx.settings = default_settings(home.home());
    ctx.now = 1'700'000'000;
  }
  // file_count is the sum of the kinds, so shares come out exact. per_extension stays empty, which
  // keeps the roles that count extensions from claiming these folders.
  FolderFacts facts(std::map<FileKind, uint64_t> per_kind, std::optional<int64_t> newest = std::nullopt) {
    FolderFacts f;
    f.per_kind = std::move(per_kind);
    for (const auto& [kind, n] : f.per_kind) f.file_count += n;
    f.newest_modified = newest;
    return f;
  }
  FolderDecision plan(const std::string& relative, const FolderFacts& f) {
    const auto path = home.path(relative);
    std::filesystem::create_directories(path);
    return plan_folder_move(path, path.filename().string(), f, ctx);
  }
  // A folder that stayed is reported as a failure, and an empty plan is returned so the test can
  // go on. The reference may point into a temporary decision, so callers copy it with auto; a
  // reference kept past the statement would dangle.
  static const FolderPlan& as_plan(const FolderDecision& d) {
    if (const auto* reason = std::get_if<std::string>(&d)) ADD_FAILURE() << "stayed: " << *reason;
    static const FolderPlan none;
    const auto* p = std::get_if<FolderPlan>(&d);
    return p ? *p : none;
  }
  static std::string as_reason(const FolderDecision& d) {
    const auto* reason = std::get_if<std::string>(&d);
    return reason ? *reason : "(planned)";
  }
  // Stack detection looks at the folder on disk, not at the facts, so the project files have to
  // exist.
  void react_project(const std::string& relative) {
    home.write(relative + "/package.json", R"({"dependencies":{"react":"18"}})");
    home.write(relative + "/src/App.jsx", "x");
  }
  testing::TempHome home;
  LearningContext ctx;
};

TEST_F(FolderPlanTest, FoldersThatStay) {
  EXPECT_EQ(as_reason(plan("Documents/Thing", facts({{FileKind::Image, 3}}))),
            "Folders inside your library folders are your own structure");
  EXPECT_EQ(as_reason(plan("Downloads/Empty", facts({}))), "Empty folder");
  // One day old against a quiet time of two days: 86400 is below 172800, so the folder stays.
  EXPECT_EQ(as_reason(plan("Downloads/Fresh", facts({{FileKind::Image, 3}}, ctx.now - 86400))),
            "Used in the last 2 days — left where it is");
  // With no quiet time even a file changed right now does not hold the folder back, since 0 is not
  // below 0.
  ctx.settings.folderQuietDays = 0;
  EXPECT_TRUE(std::holds_alternative<FolderPlan>(plan("Downloads/Fresh", facts({{FileKind::Image, 3}}, ctx.now))));
}

TEST_F(FolderPlanTest, CodeProjectsGoToTheirStackFolder) {
  react_project("Downloads/shop");
  FolderFacts f = facts({{FileKind::Code, 2}});
  f.marker = "package.json";
  // No folders are known yet, so the workspace root is used and the confidence is 72.
  auto without = as_plan(plan("Downloads/shop", f));
  EXPECT_EQ(without.destination, home.path("Projects").string());
  EXPECT_EQ(without.reasons, (std::vector<std::string>{
                                 "A React project", "No folder for this stack in your workspace yet — asking first",
                                 "2 files, moved as one folder — nothing inside is rearranged"}));
  EXPECT_EQ(without.confidence, 72);
  EXPECT_EQ(without.pref_key, "code project|react");

  // Now a workspace folder matches the stack, which replaces the asking sentence and lifts 72 to
  // 90.
  ctx.known_folders.folders = {{home.path("Projects"), "projects", 1, false},
                               {home.path("Projects/react"), "react", 2, false}};
  auto with = as_plan(plan("Downloads/shop", f));
  EXPECT_EQ(with.destination, home.path("Projects/react").string());
  EXPECT_EQ(with.reasons[1], "Your React projects live in “react”");
  EXPECT_EQ(with.confidence, 90);

  react_project("Desktop/shop");
  // The stack folder gives 90 again, then the Desktop caps it at 70 and adds its sentence after
  // the file count.
  auto desktop = as_plan(plan("Desktop/shop", f));
  EXPECT_EQ(desktop.confidence, 70);
  EXPECT_EQ(desktop.reasons.back(), "On your Desktop — asking first");
}

TEST_F(FolderPlanTest, KindShares) {
  struct Case {
    uint64_t images, others;
    std::string destination, first_reason;
    int confidence;
  };
  // The first two rows sit exactly on the limits 0.9 and 0.6, which belong to the higher step. The
  // third reaches 0.5 and becomes a mixed folder.
  const std::vector<Case> cases = {{9, 1, "Pictures", "90% of its files are images", 82},
                                   {6, 4, "Pictures", "60% of its files are images", 76},
                                   {5, 5, "Documents", "Mixed contents — asking where it should go", 60}};
  // Low enough for the mixed folder's 60 to come back as a plan.
  ctx.settings.reviewThreshold = 50;
  for (const auto& c : cases) {
    auto p = as_plan(plan("Downloads/Trip", facts({{FileKind::Image, c.images}, {FileKind::Audio, c.others}})));
    EXPECT_EQ(p.destination, home.path(c.destination).string()) << c.images;
    EXPECT_EQ(p.reasons.front(), c.first_reason);
    EXPECT_EQ(p.confidence, c.confidence);
  }
  // The same 60 now falls short, while the documents below, 7 of 10 files, pass with 76.
  ctx.settings.reviewThreshold = 75;
  EXPECT_EQ(as_reason(plan("Downloads/Trip", facts({{FileKind::Image, 5}, {FileKind::Audio, 5}}))),
            "Low confidence (60%)");
  // pdf, spreadsheet and ebook count as documents.
  auto docs = as_plan(plan("Downloads/Papers", facts({{FileKind::Pdf, 4}, {FileKind::Spreadsheet, 3}, {FileKind::Image, 3}})));
  EXPECT_EQ(docs.label, "Folder of documents");
  EXPECT_EQ(docs.pref_key, "folder|document");
}

TEST_F(FolderPlanTest, LearningNeverAndAlways) {
  const auto images = facts({{FileKind::Image, 7}, {FileKind::Audio, 3}});
  // 7 images of 10 start at 76; three filings raise that to 97, and the single one below lowers it
  // to 72.
  ctx.learned["folder|image"] = {{"~/Pictures/Trips", 3}};
  auto learned = as_plan(plan("Downloads/Trip", images));
  EXPECT_EQ(learned.destination, home.path("Pictures/Trips").string());
  EXPECT_EQ(learned.confidence, 97);
  EXPECT_EQ(learned.reasons.front(), "You filed similar folders here 3 times");

  ctx.learned["folder|image"] = {{"~/Pictures/Trips", 1}};
  EXPECT_EQ(as_plan(plan("Downloads/Trip", images)).confidence, 72);

  ctx.learned.clear();
  ctx.habit_keys = {"folder|image"};
  auto always = as_plan(plan("Downloads/Trip", images));
  EXPECT_TRUE(always.always);
  EXPECT_EQ(always.confidence, 96);
  EXPECT_EQ(always.reasons.front(), "You asked Quorvel to always handle these automatically");

  // The habit key is still set, so this also shows that never wins over always.
  ctx.never_keys = {"folder|image"};
  EXPECT_EQ(as_reason(plan("Downloads/Trip", images)), "You asked Quorvel never to move folders like this");
}

TEST_F(FolderPlanTest, CopiesAlreadyAtTheDestination) {
  // Higher than a duplicate's 97, to show that an exact copy is returned before the threshold is
  // applied.
  ctx.settings.reviewThreshold = 99;
  home.write("Downloads/Trip/a.jpg", "same");
  home.write("Pictures/Trip/a.jpg", "same");
  auto duplicate = as_plan(plan("Downloads/Trip", facts({{FileKind::Image, 1}})));
  EXPECT_EQ(duplicate.kind, ProposalKind::duplicate);
  EXPECT_EQ(duplicate.confidence, 97);
  EXPECT_EQ(duplicate.duplicate_of, home.path("Pictures/Trip").string());
  EXPECT_EQ(duplicate.reasons,
            (std::vector<std::string>{"Exact copy of the “Trip” folder already in " + home.path("Pictures").string(),
                                      "Archived, not deleted — restorable from History"}));
  EXPECT_TRUE(duplicate.destination.starts_with(home.path("Documents/Quorvel Archive/").string()));

  ctx.settings.reviewThreshold = 50;
  // The new text has another length, so the sizes already differ. The images' 82 is capped at 70,
  // which needs the lower threshold to come back as a plan.
  home.write("Pictures/Trip/a.jpg", "different");
  auto version = as_plan(plan("Downloads/Trip", facts({{FileKind::Image, 1}})));
  EXPECT_EQ(version.confidence, 70);
  EXPECT_EQ(version.reasons.front(), "A different version of “Trip” is already there — asking before adding a second copy");

  // Files that are second names of the ones at the destination are no copy: archiving frees nothing.
  std::filesystem::remove(home.path("Downloads/Trip/a.jpg"));
  std::filesystem::create_hard_link(home.path("Pictures/Trip/a.jpg"), home.path("Downloads/Trip/a.jpg"));
  auto linked = as_plan(plan("Downloads/Trip", facts({{FileKind::Image, 1}})));
  // Names, sizes and contents all agree here; the shared file alone prevents a duplicate.
  EXPECT_EQ(linked.kind, ProposalKind::organize);
  EXPECT_EQ(linked.reasons.front(), "A different version of “Trip” is already there — asking before adding a second copy");
}

}  // namespace
}  // namespace quorvel
