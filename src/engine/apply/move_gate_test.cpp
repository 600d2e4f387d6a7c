#include "engine/apply/move_gate.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>

#include "engine/apply/apply_proposals.h"
#include "engine/apply/recent_use.h"
#include "engine/store/proposal_asking.h"
#include "engine/store/proposal_store.h"
#include "support/engine/recording_proposal.h"
#include "support/fake_clock.h"
#include "support/open_file_holder.h"
#include "support/private_tmpfs.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class MoveGate : public ::testing::Test {
 protected:
  testing::TestDatabase fixture;
  Settings settings = default_settings(fixture.home().home());
  testing::FakeClock clock{std::time(nullptr) + 3600};

  std::string stored_proposal(const fs::path& src, const fs::path& dest) {
    std::string id = testing::store_recording_proposal(fixture.db(), src, dest);
    EXPECT_FALSE(id.empty());
    return id;
  }
  ApplyOutcome apply(const std::string& id, Approval approval) {
    auto outcome = apply_proposals(fixture.db(), settings, fixture.home().home(), {id},
                                   {SessionKind::review, "Approved", approval}, clock);
    EXPECT_TRUE(outcome.ok()) << outcome.error().message;
    return outcome.ok() ? *outcome : ApplyOutcome{};
  }
  Proposal stored(const std::string& id) { return get_proposal(fixture.db(), id)->value(); }
};

// Moved to another drive while a program still writes to it, a recording would lose what the
// program writes after the copy: it is never moved, not even on approval, until the program ends.
TEST_F(MoveGate, FileOpenForWritingStaysUntilClosedEvenOnApprovalAcrossDrives) {
  fs::create_directories(fixture.home().path("Drive"));
  testing::PrivateTmpfs drive(fixture.home().path("Drive"));
  if (!drive.mounted()) GTEST_SKIP() << drive.why();
  const fs::path recording = fixture.home().write("Downloads/recording.wav", "RIFF the first words");
  const std::string id = stored_proposal(recording, drive.root() / "Recordings");
  testing::OpenFileHolder writer(recording, O_WRONLY | O_APPEND);
  ASSERT_TRUE(writer.opened());

  for (const Approval approval : {Approval::item_by_item, Approval::unattended}) {
    const ApplyOutcome outcome = apply(id, approval);
    EXPECT_EQ(outcome.done, 0u);
    EXPECT_TRUE(fs::exists(recording));
    EXPECT_EQ(stored(id).status, ProposalStatus::pending);
    EXPECT_EQ(proposal_asking(fixture.db(), id).value(), std::vector<AskingReason>{AskingReason::open_for_writing});
  }
  const std::string waits(asking_sentence(AskingReason::open_for_writing));
  EXPECT_EQ(stored(id).reasons.front(), waits);
  EXPECT_EQ(apply(id, Approval::item_by_item).failed,
            (std::vector<NameReason>{{"recording.wav", waits, NameReason::Kind::Listed}}));

  writer.finish();
  EXPECT_EQ(apply(id, Approval::item_by_item).done, 1u);
  EXPECT_FALSE(fs::exists(recording));
  EXPECT_EQ(testing::read_text_file(drive.root() / "Recordings/recording.wav"), "RIFF the first words and the last words");
}

// Only writing holds an approved move; anything a program uses holds a move nobody approved.
TEST_F(MoveGate, ItemsInUseHoldOnlyMovesNobodyApproved) {
  struct Shape {
    const char* name;
    fs::path item;       // what moves
    fs::path held_open;  // what the program opens; empty: nothing
    std::optional<AskingReason> unattended;
    testing::OpenFileHolder::Keep keep = testing::OpenFileHolder::Keep::descriptor;
  };
  const fs::path folder = fixture.home().path("Downloads/Album");
  fixture.home().write("Downloads/Album/track.flac", "fLaC");
  const fs::path survey = fixture.home().path("Downloads/Survey");
  fixture.home().write("Downloads/Survey/day 2/raw/points.txt", "12.1 40.2");
  using Keep = testing::OpenFileHolder::Keep;
  const std::vector<Shape> shapes = {
      {"a file open for reading", fixture.home().write("Downloads/slides.pdf", "%PDF"),
       fixture.home().path("Downloads/slides.pdf"), AskingReason::open_in_program},
      {"a folder with a file inside open", folder, folder / "track.flac", AskingReason::open_in_program},
      {"a file mapped by a program that closed its descriptor", fixture.home().write("Downloads/atlas.db", "SQLite"),
       fixture.home().path("Downloads/atlas.db"), AskingReason::open_in_program, testing::OpenFileHolder::Keep::mapping},
      {"a folder a program works in", folder, folder, AskingReason::open_in_program, Keep::working_folder},
      {"a folder a program works in deep inside", survey, survey / "day 2/raw", AskingReason::open_in_program,
       Keep::working_folder},
      {"a file nobody uses", fixture.home().write("Downloads/idle.pdf", "%PDF"), {}, std::nullopt},
      {"a folder nobody uses", fixture.home().path("Downloads"), {}, std::nullopt},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    std::optional<testing::OpenFileHolder> reader;
    if (!shape.held_open.empty()) {
      reader.emplace(shape.held_open, O_RDONLY, shape.keep);
      ASSERT_TRUE(reader->opened());
    }
    Proposal p;
    p.id = stored_proposal(shape.item, fixture.home().path("Documents"));
    p.src = shape.item.string();
    RecentUse use(clock);
    auto approved = hold_at_gate(fixture.db(), p, Approval::item_by_item, use);
    ASSERT_TRUE(approved.ok());
    EXPECT_FALSE(approved->has_value());
    auto unattended = hold_at_gate(fixture.db(), p, Approval::unattended, use);
    ASSERT_TRUE(unattended.ok());
    EXPECT_EQ(unattended->has_value() ? std::optional((*unattended)->reason) : std::nullopt, shape.unattended);
  }
}

// A reason a newer version stored, whose word this version does not know, still asks: after a
// downgrade the plan waits for the user rather than moving.
TEST_F(MoveGate, AReasonOnlyANewerVersionKnowsStillAsks) {
  const fs::path sheet = fixture.home().write("Downloads/rota.ods", "PK");
  const std::string id = stored_proposal(sheet, fixture.home().path("Documents"));
  ASSERT_TRUE(fixture.db().execute("INSERT INTO proposal_asking (proposal_id, reasons) VALUES (?1, ?2)", id,
                                   "watched_by_a_later_feature,secret"));
  EXPECT_EQ(proposal_asking(fixture.db(), id).value(),
            (std::vector<AskingReason>{AskingReason::not_known, AskingReason::secret}));
  EXPECT_EQ(apply(id, Approval::unattended).done, 0u);
  EXPECT_TRUE(fs::exists(sheet));
  EXPECT_EQ(stored(id).status, ProposalStatus::pending);
  EXPECT_EQ(apply(id, Approval::item_by_item).done, 1u);
}

// A clock each of whose readings comes `step_ms` after the one before (past the walk's age bound, or
// not at all), which once the batch's first file has left its place lets the test act: as a user
// would who opens a file while the batch runs.
class OpensBetweenMoves final : public Clock {
 public:
  OpensBetweenMoves(fs::path first, int64_t step_ms, std::function<void()> act)
      : first_(std::move(first)), step_ms_(step_ms), act_(std::move(act)) {}
  int64_t now_unix() const override { return std::time(nullptr) + 3600; }
  int64_t uptime_seconds() const override { return uptime_ms() / 1000; }
  int64_t uptime_ms() const override {
    if (!acted_ && !fs::exists(first_)) {
      acted_ = true;
      act_();
    }
    return uptime_ms_ += step_ms_;
  }

 private:
  fs::path first_;
  int64_t step_ms_;
  std::function<void()> act_;
  mutable bool acted_ = false;
  mutable int64_t uptime_ms_ = 0;
};

// A file a program opens after the batch's first move is held at its own move: asked of the kernel
// right then, however recent the batch's walk of /proc; an editor's lock file, read with that walk,
// once the walk is older than its bound; a folder, one of whose files a program opens, by a walk
// taken for it although the file before it needed none.
TEST_F(MoveGate, AFileOpenedBetweenTwoMovesOfOneBatchIsHeld) {
  constexpr int64_t kStale = kUseSnapshotMaxAgeMs + 1;
  struct Shape {
    const char* name;
    int flags;  // how the program opens the second file; -1: an editor's lock file appears beside it
    Approval approval;
    AskingReason held;
    int64_t step_ms;  // how far the clock moves at each reading
    testing::OpenFileHolder::Keep keep = testing::OpenFileHolder::Keep::descriptor;
    bool folder = false;  // the second item is a folder, and the program opens a file inside it
  };
  using Keep = testing::OpenFileHolder::Keep;
  const std::vector<Shape> shapes = {
      {"written to, approved", O_WRONLY | O_APPEND, Approval::item_by_item, AskingReason::open_for_writing, kStale},
      {"read, unattended", O_RDONLY, Approval::unattended, AskingReason::open_in_program, kStale},
      {"an editor's lock beside, unattended", -1, Approval::unattended, AskingReason::editor_lock, kStale},
      {"written to at once, approved", O_WRONLY | O_APPEND, Approval::item_by_item, AskingReason::open_for_writing,
       0},
      {"mapped for writing at once, approved", O_RDWR, Approval::item_by_item, AskingReason::open_for_writing, 0,
       Keep::mapping},
      {"a folder's file read, unattended", O_RDONLY, Approval::unattended, AskingReason::open_in_program, kStale,
       Keep::descriptor, true},
  };
  int round = 0;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const std::string stem = "Downloads/take-" + std::to_string(++round);
    const fs::path first = fixture.home().write(stem + "a.wav", "RIFF");
    const fs::path second = shape.folder ? fixture.home().path(stem + "b") : fixture.home().write(stem + "b.wav", "RIFF");
    const fs::path opened = shape.folder ? fixture.home().write(stem + "b/track.wav", "RIFF") : second;
    const std::vector<std::string> ids = {stored_proposal(first, fixture.home().path("Music")),
                                          stored_proposal(second, fixture.home().path("Music"))};
    std::optional<testing::OpenFileHolder> program;
    OpensBetweenMoves opens(first, shape.step_ms, [&] {
      if (shape.flags < 0) {
        fixture.home().write(stem + "b.wav.lock", "");
        return;
      }
      program.emplace(opened, shape.flags, shape.keep);
      ASSERT_TRUE(program->opened());
    });
    auto outcome = apply_proposals(fixture.db(), settings, fixture.home().home(), ids,
                                   {SessionKind::review, "Approved", shape.approval}, opens);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_EQ(outcome->done, 1u);
    EXPECT_EQ(outcome->held, 1u);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(stored(ids[1]).status, ProposalStatus::pending);
    EXPECT_EQ(proposal_asking(fixture.db(), ids[1]).value(), std::vector<AskingReason>{shape.held});
  }
}

}  // namespace
}  // namespace quorvel
