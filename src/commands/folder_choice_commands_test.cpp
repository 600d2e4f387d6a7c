// Folder suggestions and folder choices through the bridge.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class FolderChoiceCommandsTest : public testing::CommandsTest {
 protected:
  std::string folder(const std::string& relative) {
    std::filesystem::create_directories(home().path(relative));
    return home().path(relative).string();
  }
  ordered_json suggest(const std::string& query) {
    return call("folder_suggestions", ordered_json{{"query", query}}.dump());
  }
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
  EXPECT_EQ(suggest("Inv"), (ordered_json{invoices, deep, old}));
  EXPECT_EQ(suggest("  INVOICES "), suggest("invoices"));
  EXPECT_EQ(suggest("documents/work"), (ordered_json{work}));
  for (const char* too_short : {"", "i", " i "}) EXPECT_EQ(suggest(too_short), ordered_json::array()) << too_short;
  EXPECT_EQ(suggest("É"), (ordered_json{accented}));  // one letter, two bytes
}

TEST_F(FolderChoiceCommandsTest, AtMostEightSuggestions) {
  for (int i = 0; i < 12; ++i) folder("Documents/Project " + std::to_string(i));
  EXPECT_EQ(suggest("project").size(), 8u);
}

TEST_F(FolderChoiceCommandsTest, ChoosingPlansTheFoldersSurroundings) {
  use_real_time();
  const std::string project = folder("Downloads/Project");
  aged_file("Downloads/Project/notes.txt", "notes");
  aged_file("Downloads/loose.txt", "Some text that stays.");
  events();
  const ordered_json summary = choose(project, "sort");
  EXPECT_EQ(summary["scanned"].get<int>(), 2) << summary.dump();
  EXPECT_EQ(summary["autoApplied"], 0);
  EXPECT_EQ(call("folder_choices").dump(), ordered_json::array({{{"path", project}, {"choice", "sort"}}}).dump());
  EXPECT_EQ(updated_events(), 1u);

  const int64_t created = count("SELECT created_at FROM folder_choices");
  fixture.clock.advance(100);
  choose(project, "keep");
  EXPECT_EQ(texts("SELECT choice FROM folder_choices"), std::vector<std::string>{"keep"});
  EXPECT_EQ(count("SELECT created_at FROM folder_choices"), created);
  choose(project, "whatever");
  EXPECT_EQ(call("folder_choices")[0]["choice"], "whatever");
  choose(project, nullptr);
  choose(project, nullptr);
  EXPECT_EQ(call("folder_choices"), ordered_json::array());
}

TEST_F(FolderChoiceCommandsTest, ChoicesAreListedInByteOrder) {
  for (const char* path : {"/b", "/a/c", "/a"}) {
    sql(std::string("INSERT INTO folder_choices (path, choice, created_at) VALUES ('") + path + "', 'keep', 1)");
  }
  ordered_json paths = ordered_json::array();
  for (const auto& entry : call("folder_choices")) paths.push_back(entry["path"]);
  EXPECT_EQ(paths, (ordered_json{"/a", "/a/c", "/b"}));
}

TEST_F(FolderChoiceCommandsTest, RelativeOrRootPaths) {
  EXPECT_EQ(error_of("set_folder_choice", R"({"path":"Downloads/Project","choice":"keep"})"),
            "invalid args `path` for command `set_folder_choice`: folder paths must be absolute");
  EXPECT_EQ(count("SELECT count(*) FROM folder_choices"), 0);
  // The root has no parent: nothing listed, the watched folders are covered instead.
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) { s.watched = {}; }));
  EXPECT_EQ(choose("/", "keep")["scanned"], 0);
}

TEST_F(FolderChoiceCommandsTest, AStoreFailurePlansNothing) {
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
