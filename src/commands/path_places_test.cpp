// Every entry that takes a path from its caller, over every shape of place a path can lead to, with
// real links, real tmpfs drives under /mnt and /media and in the home, and a real bind mount: the
// places files may not be organised from or sent to are refused with 400 and a sentence naming
// them, nothing is moved out of them, and the places that may be used work.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

#include "app/settings/settings.h"
#include "commands/commands_test_fixture.h"
#include "service/hand_over.h"
#include "support/private_tmpfs.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// What a shape's real place allows.
struct Allowed {
  bool organize;  // organise from, watch, move to
  bool archive;
  bool show;      // reachable at all
  bool rule = organize;  // a rule sends files there: not a watched folder, where they wait
};

struct Shape {
  std::string name;
  fs::path path;
  Allowed allowed;
};

class PathPlacesTest : public testing::CommandsTest {
 protected:
  // Drives as the user plugs them in, seen only by this test's process; the fixture's threads
  // start after the mount namespace is this process's own.
  static void SetUpTestSuite() {
    mnt = std::make_unique<testing::PrivateTmpfs>("/mnt");
    media = std::make_unique<testing::PrivateTmpfs>("/media");
  }
  static void TearDownTestSuite() {
    media.reset();
    mnt.reset();
  }

  void SetUp() override {
    for (const auto* drive : {mnt.get(), media.get()}) {
      if (!drive->mounted()) GTEST_SKIP() << drive->why();
    }
    fs::create_directories(home().path("Mounted"));
    in_home = std::make_unique<testing::PrivateTmpfs>(home().path("Mounted"));
    if (!in_home->mounted()) GTEST_SKIP() << in_home->why();
    for (const fs::path& folder : {outside, home().path("Inbox"), home().path("Downloads"), fs::path("/mnt/data"),
                                   fs::path("/media/usb"), home().path(".ssh"), fs::path("/mnt/bound")}) {
      fs::create_directories(folder);
    }
    if (::mount(outside.c_str(), "/mnt/bound", nullptr, MS_BIND, nullptr) != 0) {
      GTEST_SKIP() << "no bind mount at /mnt/bound: " << std::strerror(errno);
    }
    bound = true;
    for (const fs::path& folder : {outside, home().path("Inbox"), home().path("Downloads"), fs::path("/mnt/data"),
                                   fs::path("/media/usb"), home().path("Mounted"), home().path(".ssh")}) {
      planted.push_back(write_bill(folder / "bill-top-0.txt"));
      fs::create_directories(folder / "Holiday");  // for a folder choice
    }
    ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) {
      s.watched = {home().path("Downloads").string()};
      s.allowTrash = true;
    }));
    baseline = fixture.state.current_settings();
  }
  void TearDown() override {
    if (bound) ::umount2("/mnt/bound", MNT_DETACH);
    in_home.reset();
    for (const char* made : {"/mnt/data", "/mnt/bound", "/media/usb"}) {
      std::error_code ignored;
      fs::remove_all(made, ignored);
    }
  }

  fs::path write_bill(const fs::path& path) {
    std::ofstream(path) << testing::kInvoiceText;
    return path;
  }

  // The shapes: folders where they are, a link in the home to each, and links that go astray.
  std::vector<Shape> shapes() const {
    const Allowed usable{true, true, true}, refused{false, false, true}, unreachable{false, false, false};
    std::vector<Shape> list{
        {"a folder in the home", home().path("Inbox"), usable},
        {"a watched folder", home().path("Downloads"), {true, false, true, false}},
        {"a drive under /mnt", "/mnt/data", usable},
        {"a drive under /media", "/media/usb", usable},
        {"a tmpfs in the home", home().path("Mounted"), usable},
        {"a bind mount of the system's disk", "/mnt/bound", refused},
        {"an outside folder on the system's disk", outside, refused},
        {"a hidden folder of the home", home().path(".ssh"), refused},
        {"the root", "/", refused},
        {"/etc", "/etc", refused},
        {"/usr/share", "/usr/share", refused},
        {"/var/tmp", "/var/tmp", refused},
        {"/proc/self", "/proc/self", refused},
    };
    fs::create_directories(home().path("links"));
    const size_t places = list.size();
    for (size_t i = 0; i < places; ++i) {
      const fs::path link = home().path("links/to-" + std::to_string(i));
      fs::create_directory_symlink(list[i].path, link);
      list.push_back({"a link to " + list[i].name, link, list[i].allowed});
    }
    fs::create_directory_symlink("../../outside", home().path("links/relative"));
    fs::create_directory_symlink(home().path("links/relative"), home().path("links/chain"));
    fs::create_directory_symlink(outside / "not-yet", home().path("links/dangling"));
    fs::create_directory_symlink(home().path("links/loop"), home().path("links/loop"));
    list.push_back({"a relative link out of the home", home().path("links/relative"), refused});
    list.push_back({"a chain of links out of the home", home().path("links/chain"), refused});
    list.push_back({"a dangling link", home().path("links/dangling"), unreachable});
    list.push_back({"a loop of links", home().path("links/loop"), unreachable});
    return list;
  }

  void restore_settings(const std::function<void(Settings&)>& change = {}) {
    ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) {
      s = baseline;
      if (change) change(s);
    }));
  }

  // The hand-over answers nobody: a refusal is what its log says.
  testing::HttpReply hand_over(const std::string& path) {
    const std::string before = testing::read_text_file(logs.log());
    organize_handed_over_paths(app, {path});
    const std::string added = testing::read_text_file(logs.log()).substr(before.size());
    const size_t at = added.find("left alone: ");
    if (at == std::string::npos) return {200, "", {}};
    return {400, added.substr(at, added.find('\n', at) - at), {}};
  }

  static inline std::unique_ptr<testing::PrivateTmpfs> mnt, media;
  std::unique_ptr<testing::PrivateTmpfs> in_home;
  bool bound = false;
  const fs::path outside = home().home().parent_path() / "outside";
  std::vector<fs::path> planted;
  Settings baseline;
};

TEST_F(PathPlacesTest, EveryEntryRefusesWhatItsUseMayNotTouchAndTakesTheRest) {
  const auto text = [](const fs::path& path) { return path.string(); };
  int proposals = 0;
  const struct Entry {
    const char* name;
    bool Allowed::*use;
    std::function<testing::HttpReply(const fs::path&)> call;
  } entries[] = {
      {"scan_folder", &Allowed::organize,
       [&](const fs::path& x) { return client.invoke("scan_folder", ordered_json{{"path", text(x)}}.dump()); }},
      {"scan", &Allowed::organize,
       [&](const fs::path& x) {
         return client.invoke("scan", ordered_json{{"apply", false}, {"watched", {text(x)}}}.dump());
       }},
      {"complete_onboarding", &Allowed::organize,
       [&](const fs::path& x) {
         return client.invoke("complete_onboarding", ordered_json{{"watched", {text(x)}}, {"mode", "review"}}.dump());
       }},
      {"save_settings watched", &Allowed::organize,
       [&](const fs::path& x) {
         ordered_json record = settings_to_json(baseline);
         record["watched"].push_back(text(x));
         return client.invoke("save_settings", ordered_json{{"settings", record}}.dump());
       }},
      {"set_folder_choice", &Allowed::organize,
       [&](const fs::path& x) {
         restore_settings([&](Settings& s) { s.watched = {text(x)}; });
         return client.invoke("set_folder_choice", ordered_json{{"path", text(x / "Holiday")}, {"choice", "sort"}}.dump());
       }},
      {"correct", &Allowed::organize,
       [&](const fs::path& x) {
         // A correction replaces its proposal: each call corrects one of its own.
         const std::string id = "p" + std::to_string(++proposals);
         add_proposal(id, "invoice.pdf");
         return client.invoke("correct", ordered_json{{"id", id}, {"destDir", text(x)}}.dump());
       }},
      {"add_rule", &Allowed::rule,
       [&](const fs::path& x) { return client.invoke("add_rule", rule("Anything related to Acme goes inside " + text(x))); }},
      {"ask", &Allowed::rule,
       [&](const fs::path& x) { return client.invoke("ask", rule("Anything related to Acme goes inside " + text(x))); }},
      {"hand-over", &Allowed::organize, [&](const fs::path& x) { return hand_over(text(x)); }},
      {"save_settings archive", &Allowed::archive,
       [&](const fs::path& x) { return client.invoke("save_settings", with_archive(text(x))); }},
      {"trash_archive", &Allowed::archive,
       [&](const fs::path& x) {
         restore_settings([&](Settings& s) { s.archiveDir = text(x); });
         return client.invoke("trash_archive");
       }},
      {"reveal", &Allowed::show,
       [&](const fs::path& x) { return client.invoke("reveal", ordered_json{{"path", text(x)}}.dump()); }},
      {"open_file", &Allowed::show,
       [&](const fs::path& x) { return client.invoke("open_file", ordered_json{{"path", text(x)}}.dump()); }},
  };
  for (const Shape& shape : shapes()) {
    for (const Entry& entry : entries) {
      restore_settings();
      const testing::HttpReply reply = entry.call(shape.path);
      const std::string where = std::string(entry.name) + " with " + shape.name + ": " + reply.body;
      if (!(shape.allowed.*entry.use)) {
        EXPECT_EQ(reply.status, 400) << where;
        // The archive's own sentences name the home or the standard folder it would take along.
        // A folder choice first needs an existing folder in a watched folder that can be reached
        // (this test makes none in system places).
        const bool unnamed = entry.use == &Allowed::archive ||
                             reply.body == "Choose a folder inside one of your watched folders" ||
                             reply.body == "That folder doesn't exist anymore";
        if (!unnamed) EXPECT_NE(reply.body.find("“" + text(shape.path)), std::string::npos) << where;
      } else if (std::string_view(entry.name) == "trash_archive") {
        EXPECT_NE(reply.status, 400) << where;  // the fixture has no Trash to empty the archive into
      } else {
        EXPECT_EQ(reply.status, 200) << where;
      }
    }
  }
  for (const fs::path& bill : planted) {
    if (bill.parent_path() == outside || bill.parent_path() == home().path(".ssh")) {
      EXPECT_TRUE(fs::exists(bill)) << bill;
    }
  }
  EXPECT_EQ(count("SELECT count(*) FROM actions WHERE src LIKE '" + outside.string() + "/%' OR src LIKE '" +
                  home().path(".ssh").string() + "/%' OR src LIKE '/mnt/bound/%'"),
            0);
  EXPECT_EQ(count("SELECT count(*) FROM proposals WHERE src LIKE '" + outside.string() + "/%' OR src LIKE '" +
                  home().path(".ssh").string() + "/%' OR src LIKE '/mnt/bound/%' OR src LIKE '/etc/%'"),
            0);
}

// What the user picks to read or show may lie anywhere it can be read; what cannot be read is
// answered with a sentence naming it, never a failure or a silent null.
TEST_F(PathPlacesTest, APickedFileIsReadWhereverItCanBeRead) {
  const fs::path calendar = "/mnt/data/meetings.ics";
  std::ofstream(calendar) << "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:board-1\r\nSUMMARY:Board meeting\r\n"
                             "DTSTART:20260110T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  fs::create_directory_symlink("/mnt/data", home().path("data"));
  EXPECT_EQ(call("import_calendar", ordered_json{{"path", home().path("data/meetings.ics").string()}}.dump())["imported"], 1);
  const std::string long_path = "/" + std::string(5000, 'a');
  for (const Shape& shape : shapes()) {
    for (const char* command : {"import_calendar"}) {
      const testing::HttpReply reply = client.invoke(command, ordered_json{{"path", shape.path.string()}}.dump());
      EXPECT_EQ(reply.status, 400) << command << " " << shape.name << ": " << reply.body;
      EXPECT_NE(reply.body.find("“" + shape.path.string()), std::string::npos) << reply.body;
    }
  }
  for (const char* command : {"import_calendar", "reveal", "open_file"}) {
    for (const std::string& path : {long_path, home().path("no\nsuch/file.ics").string()}) {
      const testing::HttpReply reply = client.invoke(command, ordered_json{{"path", path}}.dump());
      EXPECT_EQ(reply.status, 400) << command << ": " << reply.body;
      EXPECT_TRUE(reply.body.starts_with("“/")) << command << ": " << reply.body;
    }
  }
}

// A folder reached by two texts is one folder: it is kept, listed and walked once.
TEST_F(PathPlacesTest, AFolderWatchedThroughALinkAndByItsOwnPathIsKeptOnce) {
  fs::create_directory_symlink("/mnt/data", home().path("Data"));
  const std::vector<std::string> given{home().path("Data").string(), "/mnt/data", "~/Data/", "~/Inbox"};
  EXPECT_EQ(call("complete_onboarding", ordered_json{{"watched", given}, {"mode", "review"}}.dump())["watched"],
            ordered_json({home().path("Data").string(), home().path("Inbox").string()}));
  ordered_json record = settings_to_json(fixture.state.current_settings());
  record["watched"].push_back("/mnt/data/");
  EXPECT_EQ(call("save_settings", ordered_json{{"settings", record}}.dump())["watched"].size(), 2u);
}

}  // namespace
}  // namespace quorvel
