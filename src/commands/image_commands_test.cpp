// The image tools' commands through the real dispatcher and bridge, over a temporary home: the
// switch (argument read first, then the switch's sentence, no file touched), and with the switch
// on the batch's keep-or-drop rules, output names, the archive with its undo, and a name race.
#include "commands/image_commands.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"
#include "engine/ledger/item_replaced_text.h"
#include "engine/undo/undo_history.h"
#include "imagetools/image_codecs.h"
#include "imagetools/test_images.h"
#include "util/home_path.h"
#include "support/fake_clock.h"
#include "util/paths/home_folder_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

class ImageCommandsTest : public ::testing::Test {
 protected:
  explicit ImageCommandsTest(bool enabled = true) : enabled_(enabled) {}

  const testing::TempHome& home() const { return fixture.database.home(); }
  std::string photo_png(std::string_view name, int level = 0) const {
    return testing::write_bytes(home().path(name), encode_png(testing::patterned_raster(64, 48, 3), level).value());
  }
  std::string photo_jpeg(std::string_view name) const {
    return testing::write_bytes(home().path(name), encode_jpeg(testing::patterned_raster(300, 200, 3), 30).value());
  }
  static ordered_json job(std::vector<std::string> paths, std::string_view format, ordered_json extra = ordered_json::object()) {
    ordered_json value{{"paths", paths}, {"format", format}, {"optimize", true}, {"quality", 80}, {"output", {{"kind", "alongside"}}}};
    value.update(extra);
    return value;
  }
  ordered_json call(std::string_view command, const ordered_json& args) {
    const testing::HttpReply reply = client.invoke(command, args.dump());
    EXPECT_EQ(reply.status, 200) << command << ": " << reply.body;
    return ordered_json::parse(reply.body, nullptr, false);
  }
  std::string error_of(std::string_view command, const ordered_json& args) {
    const testing::HttpReply reply = client.invoke(command, args.dump());
    EXPECT_NE(reply.status, 200) << command << ": " << reply.body;
    return reply.body;
  }
  std::vector<std::string> rows(std::string_view sql, const std::string& session) {
    std::vector<std::string> out;
    DbGuard db = fixture.state.lock_db();
    EXPECT_TRUE(db->for_each_row(sql, [&](const Statement& row) { out.push_back(row.text(0)); }, session).ok());
    return out;
  }

  bool enabled_;
  const testing::LogFolder& logs = testing::LogFolder::shared();
  testing::AppFixture fixture;
  testing::FakeClock clock{1'797'292'800};  // 2026-12-15, mid-month in every time zone
  BatchSeams seams{clock, HeifConverter{}, {}};
  testing::CommandBridge commands{fixture.main_thread, fixture.blocking_pool};
  testing::BridgeClient client = start();

 private:
  testing::BridgeClient start() {
    register_image_commands(commands.dispatcher(), fixture.app, seams, enabled_);
    return commands.start();
  }
};

TEST_F(ImageCommandsTest, EmptyListsGiveEmptyAnswers) {
  EXPECT_EQ(call("estimate_images", {{"job", job({}, "png")}}), ordered_json::array());
  EXPECT_EQ(call("image_info", {{"paths", ordered_json::array()}}), ordered_json::array());
  EXPECT_EQ(call("process_images", {{"job", job({}, "png")}}).dump(), R"({"results":[],"sessionId":null})");
}

TEST_F(ImageCommandsTest, ImageProblemsStayInTheirRecords) {
  const std::string missing = home().path("gone.png").string();
  const ordered_json batch = call("process_images", {{"job", job({missing}, "jpeg")}});
  const ordered_json& result = batch["results"][0];
  EXPECT_EQ(result["error"], "No such file or directory (os error 2)");
  EXPECT_EQ(result["beforeBytes"], 0);
  EXPECT_TRUE(result["dst"].is_null());
  EXPECT_EQ(result["before"], ordered_json::parse("[0,0]"));
  EXPECT_TRUE(batch["sessionId"].is_null());
  const ordered_json estimate = call("estimate_images", {{"job", job({missing}, "jpeg")}});
  EXPECT_EQ(estimate[0]["afterBytes"], 0);
  EXPECT_EQ(estimate[0]["error"], "No such file or directory (os error 2)");
}

TEST_F(ImageCommandsTest, OptimizedCopyTakesTheNextFreeNameAndIsRecorded) {
  const std::string photo = photo_png("Pictures/photo.png");
  testing::write_bytes(home().path("Pictures/photo (optimized).png"), "taken");
  const ordered_json batch = call("process_images", {{"job", job({photo}, "keep")}});
  const ordered_json& result = batch["results"][0];
  ASSERT_TRUE(result["error"].is_null()) << result.dump();
  EXPECT_EQ(result["dst"], home().path("Pictures/photo (optimized) (2).png").string());
  EXPECT_EQ(result["before"], ordered_json::parse("[64,48]"));
  EXPECT_LT(result["afterBytes"].get<uint64_t>(), result["beforeBytes"].get<uint64_t>());
  const std::string session = batch["sessionId"].get<std::string>();
  EXPECT_EQ(rows("SELECT label FROM sessions WHERE id = ?1", session), std::vector<std::string>{"Optimized 1 image"});
  EXPECT_EQ(rows("SELECT kind FROM actions WHERE session_id = ?1 ORDER BY id", session), std::vector<std::string>{"image_output"});

  // Optimising the optimised file again gains nothing: left unchanged.
  const ordered_json again = call("process_images", {{"job", job({result["dst"].get<std::string>()}, "keep")}});
  EXPECT_EQ(again["results"][0]["note"], "Already well optimized — left unchanged");
  EXPECT_EQ(again["results"][0]["afterBytes"], again["results"][0]["beforeBytes"]);
  EXPECT_TRUE(again["sessionId"].is_null());
}

TEST_F(ImageCommandsTest, AGrowingResultIsNotSavedAndTheNoteSaysWhy) {
  const std::string photo = photo_jpeg("photo.jpg");
  const ordered_json batch = call("process_images", {{"job", job({photo}, "png", {{"optimize", false}})}});
  const ordered_json& result = batch["results"][0];
  ASSERT_TRUE(result["tooBig"].is_number()) << result.dump();
  EXPECT_TRUE(result["dst"].is_null());
  EXPECT_EQ(result["afterBytes"], result["beforeBytes"]);
  const std::string note = result["note"];
  EXPECT_EQ(note.rfind("Not saved — it would be ", 0), 0u) << note;
  EXPECT_NE(note.find("× the original "), std::string::npos);
  EXPECT_NE(note.find("PNG keeps every pixel exactly"), std::string::npos);

  const ordered_json kept = call("process_images", {{"job", job({photo}, "png", {{"optimize", false}, {"onlySmaller", false}})}});
  EXPECT_EQ(kept["results"][0]["dst"], home().path("photo.png").string());
  EXPECT_EQ(rows("SELECT label FROM sessions WHERE id = ?1", kept["sessionId"]), std::vector<std::string>{"Converted 1 image"});
}

TEST_F(ImageCommandsTest, ReplaceArchivesTheOriginalAndUndoBringsItBack) {
  const std::string scan = photo_png("Scans/scan.png");
  const std::string original = testing::read_text_file(scan);
  const ordered_json batch = call("process_images", {{"job", job({scan}, "keep", {{"output", {{"kind", "replace"}}}})}});
  const ordered_json& result = batch["results"][0];
  ASSERT_TRUE(result["error"].is_null()) << result.dump();
  const fs::path archived = home().path("Documents/Quorvel Archive/2026-12/scan.png");
  EXPECT_EQ(testing::read_text_file(archived), original);
  EXPECT_EQ(result["dst"], scan);
  EXPECT_NE(testing::read_text_file(scan), original);
  const std::string session = batch["sessionId"];
  EXPECT_EQ(rows("SELECT kind FROM actions WHERE session_id = ?1 ORDER BY id", session),
            (std::vector<std::string>{"archive", "image_output"}));

  {
    DbGuard db = fixture.state.lock_db();
    ASSERT_TRUE(undo_history_session(*db, session, {Trash::system(), clock, PlaceRoots{home_dir_or_root()}}).ok());
  }
  EXPECT_EQ(testing::read_text_file(scan), original);
  EXPECT_TRUE(fs::exists(home().path("Documents/Quorvel Archive/2026-12/scan (2).png")));
}

TEST_F(ImageCommandsTest, ANameTakenBetweenCheckAndCreateIsNotReplaced) {
  const std::string photo = photo_png("photo.png");
  bool raced = false;
  seams.before_create = [&](const fs::path& candidate) {
    if (!raced) testing::write_bytes(candidate, "someone else's");
    raced = true;
  };
  const ordered_json batch = call("process_images", {{"job", job({photo}, "bmp")}});
  EXPECT_EQ(batch["results"][0]["dst"], home().path("photo (2).bmp").string());
  EXPECT_EQ(testing::read_text_file(home().path("photo.bmp")), "someone else's");
}

TEST_F(ImageCommandsTest, FolderOutputCreatesTheFolderUnderHome) {
  const std::string photo = photo_png("photo.png");
  const ordered_json batch =
      call("process_images", {{"job", job({photo}, "webp", {{"output", {{"kind", "folder"}, {"path", "~/Out/Web"}}}})}});
  EXPECT_EQ(batch["results"][0]["dst"], home().path("Out/Web/photo.webp").string());
}

TEST_F(ImageCommandsTest, FolderOutputIsNormalisedAndKeptInsideTheHome) {
  const std::string photo = photo_png("photo.png");
  auto folder_job = [&](std::string_view folder) {
    return ordered_json{{"job", job({photo}, "webp", {{"output", {{"kind", "folder"}, {"path", folder}}}})}};
  };
  const ordered_json batch = call("process_images", folder_job("~/Out/../Pictures/./small/"));
  EXPECT_EQ(batch["results"][0]["dst"], home().path("Pictures/small/photo.webp").string());
  EXPECT_FALSE(fs::exists(home().path("Out")));

  const fs::path outside = home().home().parent_path() / "outside";
  const fs::path elsewhere = home().home().parent_path() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, home().path("Pictures/linkout"));
  for (const std::string& folder : {std::string("~/../outside"), outside.string(), home().path("a/../../outside").string(),
                                    std::string("~/Pictures/linkout/web")}) {
    const testing::HttpReply refused = client.invoke("process_images", folder_job(folder).dump());
    EXPECT_EQ(refused.status, 400) << folder;
    EXPECT_EQ(refused.body, "“" + normal_folder_path(folder, home().home()).string() +
                                "” can't be used — choose a folder inside your home folder or on a drive you can write to")
        << folder;
    EXPECT_FALSE(fs::exists(outside)) << folder;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << folder;
  }
}

TEST_F(ImageCommandsTest, EveryItemIsAnsweredAlsoWhenItIsNoRegularFile) {
  const std::string fifo = home().path("pipe.png").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<std::string> paths{fifo, "/dev/null", photo_png("photo.png")};
  const ordered_json estimates = call("estimate_images", {{"job", job(paths, "webp")}});
  const ordered_json infos = call("image_info", {{"paths", paths}});
  const ordered_json batch = call("process_images", {{"job", job(paths, "webp")}});
  for (const ordered_json* list : {&estimates, &infos, &batch["results"]}) {
    ASSERT_EQ(list->size(), 3u) << list->dump();
    EXPECT_EQ((*list)[0]["error"], "Not a regular file") << list->dump();
    EXPECT_EQ((*list)[1]["error"], "Not a regular file") << list->dump();
    EXPECT_TRUE((*list)[2]["error"].is_null()) << list->dump();
  }
}

TEST_F(ImageCommandsTest, AHeicConvertedIsWrittenEvenWhenItGrows) {
  const std::string png = photo_png("made.png");
  const fs::path stub = home().path("bin/heif-convert");
  testing::write_bytes(stub, "#!/bin/sh\ncp '" + png + "' \"$2\"\n");
  fs::permissions(stub, fs::perms::owner_all);
  seams.heif.program = stub;
  const std::string heic = testing::write_bytes(home().path("IMG_0001.HEIC"), "tiny");
  const ordered_json batch = call("process_images", {{"job", job({heic}, "jpeg")}});
  const ordered_json& result = batch["results"][0];
  EXPECT_EQ(result["dst"], home().path("IMG_0001.jpg").string()) << result.dump();
  EXPECT_GT(result["afterBytes"].get<uint64_t>(), result["beforeBytes"].get<uint64_t>());
  EXPECT_TRUE(result["tooBig"].is_null());
}

// An original changed while it is read (here while the converter reads it) is not the file the
// result was made from: it is neither set aside in the archive nor replaced, whatever took its place.
TEST_F(ImageCommandsTest, AnOriginalChangedWhileItIsReadIsNeitherArchivedNorReplaced) {
  const struct {
    const char* what;
    const char* swap;  // shell, with the original as $1
  } cases[] = {
      {"another file of the same size and time", R"(cp -p "$1" "$1.x" && mv "$1.x" "$1")"},
      {"written to in place", R"(printf more >> "$1")"},
      {"a hard link to another file", R"(printf tiny > "$1.other" && ln -f "$1.other" "$1")"},
      {"its folder swapped for a link to it", R"sh(d=$(dirname "$1"); mv "$d" "$d (moved)" && ln -s "$d (moved)" "$d")sh"},
  };
  const std::string png = photo_png("made.png");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = home().path(std::string("Pictures/") + c.what);
    const fs::path stub = home().path("bin/heif-convert");
    testing::write_bytes(stub, "#!/bin/sh\n" + std::string(c.swap) + "\ncp '" + png + "' \"$2\"\n");
    fs::permissions(stub, fs::perms::owner_all);
    seams.heif.program = stub;
    const std::string heic = testing::write_bytes(folder / "IMG_0001.HEIC", "tiny");
    const ordered_json batch = call("process_images", {{"job", job({heic}, "jpeg", {{"output", {{"kind", "replace"}}}})}});
    const ordered_json& result = batch["results"][0];
    EXPECT_EQ(result["error"], std::string(kItemReplaced)) << result.dump();
    EXPECT_TRUE(result["dst"].is_null()) << result.dump();
    EXPECT_TRUE(fs::exists(heic));
    EXPECT_FALSE(fs::exists(folder / "IMG_0001.jpg"));
    EXPECT_FALSE(fs::exists(home().path("Documents/Quorvel Archive")));
  }
}

class SwitchedOffImageCommandsTest : public ImageCommandsTest {
 protected:
  SwitchedOffImageCommandsTest() : ImageCommandsTest(false) {}
};

TEST_F(SwitchedOffImageCommandsTest, ArgumentIsReadFirstThenTheSwitchAnswers) {
  EXPECT_EQ(error_of("estimate_images", ordered_json::object()),
            "invalid args `job` for command `estimate_images`: command estimate_images missing required key job");
  ordered_json no_output = job({}, "png");
  no_output.erase("output");
  EXPECT_EQ(error_of("process_images", {{"job", no_output}}),
            "invalid args `job` for command `process_images`: missing field `output`");

  // A FIFO would block any reader: the switched-off commands must not open it.
  const fs::path fifo = home().path("pipe.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string off = "Image tools aren't available in this version of Quorvel.";
  // The caller asks what this build cannot do: a refusal (400), not a failure.
  const std::pair<const char*, ordered_json> calls[] = {{"estimate_images", {{"job", job({fifo.string()}, "jpeg")}}},
                                                        {"process_images", {{"job", job({fifo.string()}, "jpeg")}}},
                                                        {"image_info", {{"paths", {fifo.string()}}}}};
  for (const auto& [command, args] : calls) {
    const auto reply = client.invoke(command, args.dump());
    EXPECT_EQ(reply.status, 400) << command;
    EXPECT_EQ(reply.body, off) << command;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_FALSE(fs::exists(home().path("pipe.jpg")));
}

}  // namespace
}  // namespace quorvel
