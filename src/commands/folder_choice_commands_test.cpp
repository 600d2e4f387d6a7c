// Folder suggestions and folder choices through the bridge.
#include <gtest/gtest.h>

#include <fstream>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class FolderChoiceCommandsTest : public testing::CommandsTest {
 protected:
  // Creates missing parents too and accepts a folder that already exists. The absolute text it
  // returns is the form in which suggestions and stored choices are expected back.
  std::string folder(const std::string& relative) {
    std::filesystem::create_directories(home().path(relative));
    return home().path(relative).string();
  }
  ordered_json suggest(const std::string& query) {
    return call("folder_suggestions", ordered_json{{"query", query}}.dump());
  }
  // The choice is JSON rather than a string so that a test can pass nullptr, which is sent as null
  // and takes the stored choice back.
  ordered_json choose(const std::string& path, const ordered_json& choice) {
    return call("set_folder_choice", ordered_json{{"path", path}, {"choice", choice}}.dump());
  }
};

TEST_F(FolderChoiceCommandsTest, SuggestionsPutNamePrefixesFirstThenShallowerFolders) {
  const std::string invoices = folder("Documents/Invoices");
  const std::string old = folder("Documents/Clients/Old invoices");
  const std::string deep = folder("Documents/A/B/C/Invoices deep");
  const std::string work = folder("Documents/Work");
  folder("Documents/Quorvel Archive/Invoices archived");
  const std::string accented = folder("Documents/été");
  // "Invoices deep" lies four levels below Documents yet comes before "Old invoices", because its
  // name begins with the query while the other only contains it. Depth decides only between
  // folders that match equally well. The match below "Quorvel Archive" is expected to be absent.
  EXPECT_EQ(suggest("Inv"), (ordered_json{invoices, deep, old}));
  EXPECT_EQ(suggest("  INVOICES "), suggest("invoices"));
  // This query matches across a slash, so it is compared with more than the folder's own name.
  // Braces around one string make a one-element array, which is what the reply holds.
  EXPECT_EQ(suggest("documents/work"), (ordered_json{work}));
  // The minimum is two bytes after trimming: " i " shrinks to one and finds nothing, while "É"
  // takes two in UTF-8 and passes. That last query also shows that case is ignored beyond ASCII,
  // as it finds "été".
  for (const char* too_short : {"", "i", " i "}) EXPECT_EQ(suggest(too_short), ordered_json::array()) << too_short;
  EXPECT_EQ(suggest("É"), (ordered_json{accented}));  // one letter, two bytes
}

TEST_F(FolderChoiceCommandsTest, AtMostEightSuggestions) {
  // All twelve names begin with the query at the same depth, so only the cap can bring the result
  // down to eight.
  for (int i = 0; i < 12; ++i) folder("Documents/Project " + std::to_string(i));
  EXPECT_EQ(suggest("project").size(), 8u);
}

TEST_F(FolderChoiceCommandsTest, ChoosingPlansTheFoldersSurroundings) {
  use_real_time();
  const std::string project = folder("Downloads/Project");
  aged_file("Downloads/Project/notes.txt", "notes");
  aged_file("Downloads/loose.txt", "Some text that stays.");
  // The result is dropped on purpose: events collected so far are cleared, so the count of one
  // further down belongs to the choice alone.
  events();
  const ordered_json summary = choose(project, "sort");
  // One folder is named but two entries are scanned, because the pass covers the parent, where
  // loose.txt lies beside Project. Nothing is applied automatically; this test does not mark the
  // user as onboarded.
  EXPECT_EQ(summary["scanned"].get<int>(), 2) << summary.dump();
  EXPECT_EQ(summary["autoApplied"], 0);
  EXPECT_EQ(call("folder_choices").dump(), ordered_json::array({{{"path", project}, {"choice", "sort"}}}).dump());
  EXPECT_EQ(updated_events(), 1u);

  const int64_t created = count("SELECT created_at FROM folder_choices");
  // Time has to move before the second choice, or a rewritten created_at would equal the old one
  // and go unnoticed. Choosing again must replace the choice in the same row and keep its creation
  // time.
  fixture.clock.advance(100);
  choose(project, "keep");
  EXPECT_EQ(texts("SELECT choice FROM folder_choices"), std::vector<std::string>{"keep"});
  EXPECT_EQ(count("SELECT created_at FROM folder_choices"), created);
  // The choice text is stored as sent, not limited to "sort" and "keep".
  choose(project, "whatever");
  EXPECT_EQ(call("folder_choices")[0]["choice"], "whatever");
  choose(project, nullptr);
  // Taking back a choice that is already gone succeeds and changes nothing.
  choose(project, nullptr);
  EXPECT_EQ(call("folder_choices"), ordered_json::array());
}

TEST_F(FolderChoiceCommandsTest, ChoicesAreListedInByteOrder) {
  // Rows are inserted by SQL in the reverse of the expected order, so the paths need not exist or
  // be watched. "/a" sorts before "/a/c" because it is a prefix of it.
  for (const char* path : {"/b", "/a/c", "/a"}) {
    sql(std::string("INSERT INTO folder_choices (path, choice, created_at) VALUES ('") + path + "', 'keep', 1)");
  }
  ordered_json paths = ordered_json::array();
  for (const auto& entry : call("folder_choices")) paths.push_back(entry["path"]);
  EXPECT_EQ(paths, (ordered_json{"/a", "/a/c", "/b"}));
}

// Only a folder below a watched folder is planned with its siblings: anything else would plan, and
// once onboarded move, the contents of a folder the user never chose to organise.
TEST_F(FolderChoiceCommandsTest, FoldersOutsideTheWatchedFoldersAreRefusedAndNothingMoves) {
  use_real_time();
  // Onboarded, so that a wrongly accepted choice could really move files and the checks on disk
  // mean something.
  fixture.set_onboarded(true);
  ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) { s.watched = {home().path("Downloads").string()}; }));
  const std::string outside = "Choose a folder inside one of your watched folders";
  for (const char* sibling : {"sysroot/etc", "sysroot/opt", "sysroot/srv"}) folder(sibling);
  aged_file("sysroot/invoice-northwind.txt", testing::kInvoiceText);
  // The extra line keeps this file's content different from the invoice in sysroot.
  aged_file("Downloads/invoice-copy.txt", testing::kInvoiceText + "Copy.\n");
  // The path is a std::string because one case holds a NUL: the length 4 keeps "/P", the NUL and
  // "x", where a plain literal would end after "/P". The missing sysroot/var gets the same
  // sentence as the existing sysroot/etc, so place is judged before existence, and ".." is
  // resolved before the comparison.
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {home().path("sysroot/var").string(), outside},  // does not even exist; its parent is not watched
      {home().path("sysroot/etc").string(), outside},
      {home().path("Downloads").string(), outside},  // the watched folder itself: its parent is the home
      {home().path("Downloads/../sysroot/etc").string(), outside},
      {"/x", outside},
      {"/", outside},
      {"Downloads/Project", "invalid args `path` for command `set_folder_choice`: folder paths must be absolute"},
      {home().path("Downloads").string() + std::string("/P\0x", 4), "A folder path can't contain a NUL character"},
  };
  for (const auto& c : cases) {
    // dump() writes the NUL as an escape, so the request stays valid JSON and the refusal comes
    // from the path check.
    const testing::HttpReply reply =
        client.invoke("set_folder_choice", ordered_json{{"path", c.path}, {"choice", "keep"}}.dump());
    EXPECT_EQ(reply.status, 400) << c.path;
    EXPECT_EQ(reply.body, c.error) << c.path;
  }
  // One table for each stage: a stored choice, a scanned file, a move. A failure here tells how
  // far a refused request got.
  EXPECT_EQ(count("SELECT count(*) FROM folder_choices"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM files"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM actions"), 0);
  for (const char* kept : {"sysroot/etc", "sysroot/opt", "sysroot/srv", "sysroot/invoice-northwind.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(home().path(kept))) << kept;
  }
}

TEST_F(FolderChoiceCommandsTest, AChoiceIsStoredNormalisedAndCanBeTakenBackAnywhere) {
  ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) { s.watched = {home().path("Downloads").string()}; }));
  const std::string project = folder("Downloads/Project");
  // The "/./" and the trailing slash must both disappear, so that one folder has one stored text.
  choose(home().path("Downloads/./Project/").string(), "sort");
  EXPECT_EQ(texts("SELECT path FROM folder_choices"), std::vector<std::string>{project});
  // After the folder stops being watched its choice can still be removed; nothing is planned.
  ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) { s.watched = {}; }));
  EXPECT_EQ(choose(project, nullptr)["scanned"], 0);
  EXPECT_EQ(count("SELECT count(*) FROM folder_choices"), 0);
}

// The folder is located by where it really is: a link out of the watched folder, a folder that is
// not there and a folder inside a code project are refused before anything is stored or planned.
TEST_F(FolderChoiceCommandsTest, ALinkOutAMissingFolderAndAProjectsInsideAreRefusedAndNothingMoves) {
  use_real_time();
  fixture.set_onboarded(true);
  ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) { s.watched = {home().path("Downloads").string()}; }));
  // The link target lies outside the home as well as outside Downloads.
  const std::filesystem::path outside = home().home().parent_path() / "outside";  // beside the home, not in it
  for (const char* sibling : {"etc", "opt", "srv"}) std::filesystem::create_directories(outside / sibling);
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // first request. The loop above has already created the directory it needs.
  std::ofstream(outside / "invoice-northwind.txt") << testing::kInvoiceText;
  aged_file("Downloads/invoice-copy.txt", testing::kInvoiceText + "Copy.\n");
  std::filesystem::create_symlink(outside, home().path("Downloads/usb"));
  aged_file("Downloads/webshop/package.json", R"({"name": "webshop"})");
  aged_file("Downloads/webshop/src/index.js", "export {};\n");
  folder("Downloads/webshop/.git");
  const std::string outside_sentence = "Choose a folder inside one of your watched folders";
  // A missing folder behind the link gets the outside sentence, while one missing directly in
  // Downloads is reported as gone: links are resolved first, and existence matters only for a
  // place that is allowed.
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {home().path("Downloads/usb/anything").string(), outside_sentence},  // missing, behind the link
      {home().path("Downloads/usb/etc").string(), outside_sentence},
      {home().path("Downloads/usb").string(), outside_sentence},  // the link itself leads out
      {home().path("Downloads/not-there").string(), "That folder doesn't exist anymore"},
      {home().path("Downloads/invoice-copy.txt").string(), "Choose a folder, not a file"},
      {home().path("Downloads/webshop/src").string(),
       "That folder is part of a code project — Quorvel keeps projects together"},
  };
  for (const auto& c : cases) {
    // Both choices are tried for each path, since the refusal must not depend on what was chosen.
    for (const char* choice : {"sort", "keep"}) {
      const testing::HttpReply reply =
          client.invoke("set_folder_choice", ordered_json{{"path", c.path}, {"choice", choice}}.dump());
      EXPECT_EQ(reply.status, 400) << c.path << " " << choice;
      EXPECT_EQ(reply.body, c.error) << c.path << " " << choice;
    }
  }
  EXPECT_EQ(count("SELECT count(*) FROM folder_choices"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM files"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM actions"), 0);
  for (const char* kept : {"etc", "opt", "srv", "invoice-northwind.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(outside / kept)) << kept;
  }
  for (const char* kept : {"Downloads/invoice-copy.txt", "Downloads/webshop/package.json",
                           "Downloads/webshop/src/index.js", "Downloads/webshop/.git"}) {
    EXPECT_TRUE(std::filesystem::exists(home().path(kept))) << kept;
  }
}

// A link inside the watched folder to a folder also inside it names that folder; a folder deeper
// down is accepted outside code projects, and a project itself may still be sorted or kept.
TEST_F(FolderChoiceCommandsTest, AChoiceIsStoredForTheFolderALinkLeadsTo) {
  ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) { s.watched = {home().path("Downloads").string()}; }));
  const std::string project = folder("Downloads/Project");
  std::filesystem::create_symlink(project, home().path("Downloads/shortcut"));
  // Two levels below Downloads, so the direct parent is not itself the watched folder.
  const std::string deeper = folder("Downloads/Scans 2024/March");
  const std::string webshop = folder("Downloads/webshop");
  home().write("Downloads/webshop/package.json", "{}");
  choose(home().path("Downloads/shortcut").string(), "sort");
  choose(deeper, "keep");
  choose(webshop, "keep");
  // The shortcut leaves no row of its own. Byte order puts capitals first: "Project", "Scans
  // 2024", then "webshop".
  EXPECT_EQ(call("folder_choices"), (ordered_json{{{"path", project}, {"choice", "sort"}},
                                                  {{"path", deeper}, {"choice", "keep"}},
                                                  {{"path", webshop}, {"choice", "keep"}}}));
}

// A choice can be taken back in the text it was stored in by an older version, in its normal
// form, or through a link to the folder.
TEST_F(FolderChoiceCommandsTest, AStoredChoiceIsTakenBackWhateverFormItWasStoredIn) {
  ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) { s.watched = {home().path("Downloads").string()}; }));
  const std::string project = folder("Downloads/Project");
  std::filesystem::create_symlink(project, home().path("Downloads/shortcut"));
  // Each row pairs the text in the table with the text the page sends. The last folder does not
  // exist, so taking a choice back cannot depend on finding it on disk.
  const struct {
    std::string stored;
    std::string sent;
  } cases[] = {
      {project + "/", project + "/"},  // the page sends back what folder_choices listed
      {project + "/", project},
      {project, project + "/"},
      {"~/Downloads/Project/", project},
      {project + "/./", home().path("Downloads/shortcut").string()},
      {home().path("Downloads/Gone/").string(), home().path("Downloads/Gone").string()},  // no longer there
  };
  for (const auto& c : cases) {
    // Inserted by SQL because set_folder_choice would normalise the path and the old form would
    // never reach the table.
    sql("INSERT INTO folder_choices (path, choice, created_at) VALUES ('" + c.stored + "', 'keep', 1)");
    choose(c.sent, nullptr);
    EXPECT_EQ(count("SELECT count(*) FROM folder_choices"), 0) << c.stored << " taken back as " << c.sent;
    // Clears what a failed case left behind, so that it cannot spoil the counts of the next ones.
    sql("DELETE FROM folder_choices");
  }
}

TEST_F(FolderChoiceCommandsTest, AStoreFailurePlansNothing) {
  // The trigger fails the insert itself, after the folder has passed its checks. With no files
  // rows and no event afterwards, storing is shown to come before planning.
  sql("CREATE TRIGGER no_choices BEFORE INSERT ON folder_choices BEGIN SELECT RAISE(ABORT, 'choices refused'); END");
  events();
  EXPECT_NE(error_of("set_folder_choice", ordered_json{{"path", folder("Downloads/P")}, {"choice", "keep"}}.dump())
                .find("choices refused"),
            std::string::npos);
  EXPECT_EQ(count("SELECT count(*) FROM files"), 0);
  EXPECT_EQ(updated_events(), 0u);
}

}  // namespace
}  // namespace quorvel
