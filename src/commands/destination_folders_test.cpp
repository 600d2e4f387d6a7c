// Where the commands send files, judged where links lead (refused folders and links that stay in
// the home are among the argument refusals): a company folder or a typed request through a link out
// of the home is not used, a real second drive is accepted, and a settings save judges only the
// folders it changes.
#include <gtest/gtest.h>

#include <memory>

#include "app/settings/settings.h"
#include "commands/commands_test_fixture.h"
#include "support/private_tmpfs.h"
#include "util/paths/home_folder_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

class DestinationFoldersTest : public testing::CommandsTest {
 protected:
  DestinationFoldersTest() {
    fs::create_directories(outside);
    fs::create_directories(home().path("Documents"));
    fs::create_directory_symlink(outside, home().path("Documents/linkout"));
  }
  bool outside_is_empty() const { return fs::is_empty(outside); }
  // The refusal names the folder "~"-expanded and normalised by text.
  std::string unusable(std::string_view folder) const {
    return "“" + normal_folder_path(folder, home().home()).string() +
           "” can't be used — choose a folder inside your home folder or on a drive you can write to";
  }

  const fs::path outside = home().home().parent_path() / "outside";
};

// A company folder given through such a link is not adopted: the company gets its own folder.
TEST_F(DestinationFoldersTest, ACompanyFolderThroughALinkOutOfTheHomeIsNotAdopted) {
  call("add_company", ordered_json{{"name", "Lakeview Ltd"}, {"path", home().path("Documents/linkout").string()}}.dump());
  EXPECT_EQ(texts("SELECT path FROM companies"), std::vector<std::string>{home().path("Documents/Lakeview Ltd").string()});
}

// The request names a place files cannot go: nothing is organised elsewhere in its stead.
TEST_F(DestinationFoldersTest, ATypedRequestNamingAnUnusableFolderMovesNothing) {
  use_real_time();
  const fs::path invoice = aged_file("Downloads/invoice-northwind.txt", testing::kInvoiceText);
  const struct {
    std::string request;
    std::string folder;
  } requests[] = {{"move invoices to /srv/bills", "/srv/bills"},
                  {"Move my invoices into ~/Documents/linkout", "~/Documents/linkout"},
                  {"put invoices into ~/../elsewhere", "~/../elsewhere"}};
  for (const auto& [request, folder] : requests) {
    const testing::HttpReply reply = client.invoke("ask", rule(request));
    EXPECT_EQ(reply.status, 400) << request;
    EXPECT_EQ(reply.body, unusable(folder)) << request;
  }
  EXPECT_TRUE(fs::exists(invoice));
  EXPECT_EQ(count("SELECT count(*) FROM actions"), 0);
  EXPECT_TRUE(outside_is_empty());
  // A request that names no such folder still organises.
  EXPECT_EQ(call("ask", rule("Put my invoices into the right folders"))["message"], "Organized 1 matching files.");
  EXPECT_FALSE(fs::exists(invoice));
}

class SettingsSaveTest : public DestinationFoldersTest {
 protected:
  size_t log_lines_with(const std::string& part) const {
    const std::string log = testing::read_text_file(logs.log());
    size_t found = 0;
    for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++found;
    return found;
  }
};

// Older versions stored such folders; the user must still be able to change anything else.
TEST_F(SettingsSaveTest, AStoredValueThatNoLongerPassesDoesNotBlockOtherChanges) {
  const std::string old_archive = home().path("Documents/linkout/Quorvel Archive").string();
  ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) {
    s.archiveDir = old_archive;
    s.protectedPaths = {"Private"};
  }));
  for (const char* theme : {"dark", "light"}) {
    ordered_json record = settings_to_json(fixture.state.current_settings());
    record["theme"] = theme;
    EXPECT_EQ(call("save_settings", ordered_json{{"settings", record}}.dump())["theme"], theme);
  }
  {
    DbGuard db = fixture.state.lock_db();
    const Settings stored = load_settings(*db, home().home()).value();
    EXPECT_EQ(stored.theme, Theme::Light);
    EXPECT_EQ(stored.archiveDir, old_archive);
  }
  EXPECT_EQ(log_lines_with("archive folder " + old_archive + " kept as stored"), 1u);
  // Changing the folder itself is still judged.
  EXPECT_EQ(error_of("save_settings", with_archive("~/Documents/linkout/Other")), unusable("~/Documents/linkout/Other"));
  ordered_json record = settings_to_json(fixture.state.current_settings());
  record["protectedPaths"] = {"Private", "Secret"};
  EXPECT_EQ(error_of("save_settings", ordered_json{{"settings", record}}.dump()),
            "invalid args `settings` for command `save_settings`: folder paths must be absolute");
}

// A drive plugged in under /media, seen only by this test's process; every thread of the fixture
// starts after it is mounted.
class SecondDriveTest : public DestinationFoldersTest {
 protected:
  static void SetUpTestSuite() {
    if (fs::is_directory("/media")) drive = std::make_unique<testing::PrivateTmpfs>("/media");
  }
  static void TearDownTestSuite() { drive.reset(); }
  void SetUp() override {
    if (!drive) GTEST_SKIP() << "no /media folder to mount a drive at";
    if (!drive->mounted()) GTEST_SKIP() << drive->why();
  }
  static std::unique_ptr<testing::PrivateTmpfs> drive;
};
std::unique_ptr<testing::PrivateTmpfs> SecondDriveTest::drive;

TEST_F(SecondDriveTest, AFileMovesToAFolderOnTheDrive) {
  const Proposal proposal = add_proposal("p1", "invoice.pdf");
  const std::string content = testing::read_text_file(proposal.src);
  EXPECT_EQ(call("correct", correction("/media/Drive/Invoices"))["destDir"], "/media/Drive/Invoices");
  const ordered_json applied = call("approve", R"({"ids":["p1"]})");
  EXPECT_EQ(applied["done"], 1);
  EXPECT_EQ(testing::read_text_file("/media/Drive/Invoices/invoice.pdf"), content);
  EXPECT_FALSE(fs::exists(proposal.src));
  EXPECT_EQ(texts("SELECT dst FROM actions"), std::vector<std::string>{"/media/Drive/Invoices/invoice.pdf"});
  // And back again across the drives.
  EXPECT_EQ(call("undo_session", ordered_json{{"id", applied["sessionId"]}}.dump())["restored"], 1);
  EXPECT_EQ(testing::read_text_file(proposal.src), content);
  EXPECT_FALSE(fs::exists("/media/Drive/Invoices/invoice.pdf"));
}

}  // namespace
}  // namespace quorvel
