/*
 * Runs apply_proposals on real files in a temporary home and compares the disk, the stored rows
 * and the returned outcome with what was expected. The Apply fixture writes proposals straight
 * into the store, so a test chooses their fields itself. ApplyAfterPlanning can have
 * run_organize_pass make them instead, and its tests then change the disk before approving. In
 * both, the proposals must be stored before apply is called, since it is given nothing but their
 * ids. Two tests go on to record_failed_moves to see what becomes of a failure in the waiting
 * list.
 */
#include "engine/apply/apply_proposals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/db/query.h"
#include "engine/apply/apply_texts.h"
#include "engine/apply/record_failed_moves.h"
#include "engine/archive_folder.h"
#include "engine/folders/folder_plan_texts.h"
#include "engine/fsops/identical_files.h"
#include "engine/index/file_index.h"
#include "engine/run/organize_run.h"
#include "engine/store/proposal_store.h"
#include "engine/waiting/waiting_list.h"
#include "support/fake_clock.h"
#include "support/test_database.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::read_text_file;
using testing::TestDatabase;

// Compared word for word with the stored reasons. The number in the sentence is the count of
// rejections the holding-back test inserts, so changing one means changing the other.
const char* const kObjections =
    "You dismissed, corrected or undid this destination 2 times. Review required even for an automatic rule.";
const char* const kNeedsApproval =
    "Your previous corrections need destination approval before similar files move automatically.";

class Apply : public ::testing::Test {
 protected:
  // Declared first because the settings are initialised from its home folder.
  TestDatabase fixture;
  Settings settings = default_settings(fixture.home().home());
  testing::FakeClock clock{std::time(nullptr) + 3600};  // every file written by a test has settled

  const Database& db() const { return fixture.db(); }
  fs::path home() const { return fixture.home().home(); }
  fs::path path(std::string_view relative) const { return fixture.home().path(relative); }

  // A pending organize proposal for home/relative (written with content unless empty), bound for home/dest.
  Proposal proposal(std::string_view relative, std::string_view content, std::string_view dest) const {
    // With empty content nothing is written and just the path is formed, for a source that the
    // test creates itself, such as a folder or a link, or that need not exist. The kind is left at
    // its default, which the tests use as organize; clean-up tests set their own.
    Proposal p;
    p.id = new_uuid_v4();
    p.src = content.empty() ? path(relative).string() : fixture.home().write(relative, content).string();
    p.name = fs::path(p.src).filename().string();
    p.dest_dir = path(dest).string();
    p.category = "Invoice";
    p.file_kind = FileKind::Pdf;
    p.reasons = {"Looks like an invoice"};
    // Below 100, so an approval also counts a hit on a matching preference.
    p.confidence = 80;
    p.size = static_cast<int64_t>(content.size());
    p.created_at = 1;
    // The same key as in add_preference and in the feedback rows inserted by hand; with another
    // key, learning would not connect them with these proposals.
    p.pref_key = "invoice|acme";
    return p;
  }

  std::string store(const Proposal& p) const {
    // Handing back the id lets calls nest. In apply({store(a), store(b)}) the braces evaluate from
    // left to right, so a is both stored and applied before b.
    EXPECT_TRUE(insert_proposal(db(), p).ok());
    return p.id;
  }

  static SessionRequest session_request(SessionKind kind) {
    // The kind and the approval go together here. Unattended, a proposal held at the gate is just
    // counted; approved item by item, it is also listed in failed with its reason.
    if (kind == SessionKind::automatic) return {kind, "Organized automatically", Approval::unattended};
    return {kind, "Approved", Approval::item_by_item};
  }

  ApplyOutcome apply(const std::vector<std::string>& ids, SessionKind kind = SessionKind::review) const {
    auto outcome = apply_proposals(db(), settings, home(), ids, session_request(kind), clock);
    // An error fails the test without stopping it, and the empty outcome returned below keeps the
    // caller from reading a value that is not there. The message is evaluated only when the
    // expectation fails.
    EXPECT_TRUE(outcome.ok()) << outcome.error().message;
    return outcome.ok() ? *outcome : ApplyOutcome{};
  }

  Proposal stored(const std::string& id) const { return get_proposal(db(), id)->value(); }

  // The one text column of every row, in order.
  std::vector<std::string> texts(std::string_view sql) const {
    // Reads column 0 alone, so queries join several values with "|". In SQLite a NULL makes the
    // whole joined text NULL, which is why columns that may be empty are wrapped in COALESCE.
    auto rows = query_rows<std::string>(db(), sql, [](const Statement& row) -> Result<std::string> { return row.text(0); });
    EXPECT_TRUE(rows.ok()) << rows.error().message;
    return rows.ok() ? *rows : std::vector<std::string>{};
  }

  void add_preference(std::string_view dest, int hits) const {
    ASSERT_TRUE(db().execute("INSERT INTO preferences (key, dest, hits, updated_at) VALUES ('invoice|acme', ?1, ?2, 1)",
                             dest, hits)
                    .ok());
  }
};

bool entry_exists(const fs::path& p) {
  // Looks at the entry itself, so a dangling link counts as present. An entry that cannot be
  // examined for another reason also counts as present, because its type is then not not_found.
  std::error_code ignored;
  return fs::symlink_status(p, ignored).type() != fs::file_type::not_found;
}

TEST_F(Apply, ReviewSessionMovesRecordsAndLearns) {
  // Exists before the moves, so it must be missing from the created folders compared below, while
  // Bills, Acme and the other new folders must appear there.
  fs::create_directories(path("Documents"));
  Proposal bill = proposal("Downloads/bill.pdf", "bill", "Documents/Bills/Acme");
  bill.new_name = "Acme bill.pdf";
  Proposal old = proposal("Downloads/old.zip", "zip", "Documents/Quorvel Archive/2024-01");
  old.kind = ProposalKind::cleanup;
  old.category = "Archive";
  Proposal folder = proposal("Downloads/Site", "", "Documents/Projects");
  // The helper wrote nothing for this proposal because its content is empty; this file brings the
  // folder into being.
  fixture.home().write("Downloads/Site/index.html", "<p>");
  folder.file_kind = FileKind::Folder;
  // An undone proposal for the same source as the bill. Approving the bill has to turn it into
  // reapproved, although its destination is a different one.
  Proposal undone = proposal("Downloads/bill.pdf", "", "Elsewhere");
  undone.status = ProposalStatus::undone;
  store(undone);
  add_preference(bill.dest_dir, 3);
  // An index row under the old path, there to show that the move carries it over to the new path
  // and name.
  FileIndexRecord indexed;
  indexed.path = bill.src;
  indexed.name = "bill.pdf";
  ASSERT_TRUE(record_file(db(), indexed).ok());

  const ApplyOutcome outcome = apply({store(bill), store(old), store(folder)});

  ASSERT_TRUE(outcome.session_id.has_value());
  EXPECT_EQ(apply_outcome_to_json(outcome).dump(), R"({"sessionId":")" + *outcome.session_id + R"(","done":3,"failed":[]})");
  // The disk is checked first, then the tables. The bill lands under its new name, while the
  // archive file and the folder keep theirs.
  const fs::path bills = path("Documents/Bills");
  EXPECT_EQ(read_text_file(bills / "Acme/Acme bill.pdf"), "bill");
  EXPECT_EQ(read_text_file(path("Documents/Quorvel Archive/2024-01/old.zip")), "zip");
  EXPECT_EQ(read_text_file(path("Documents/Projects/Site/index.html")), "<p>");
  EXPECT_FALSE(entry_exists(bill.src) || entry_exists(old.src) || entry_exists(folder.src));

  EXPECT_EQ(texts("SELECT kind || '|' || label FROM sessions WHERE id = '" + *outcome.session_id + "'"),
            std::vector<std::string>{"review|Approved"});
  // Row order follows the order of the ids. created_dirs is a JSON list with the outermost folder
  // first: for the bill, Documents/Bills and then Documents/Bills/Acme.
  EXPECT_EQ(texts("SELECT kind || '|' || proposal_id || '|' || src || '|' || dst || '|' || created_dirs || '|' || "
                  "COALESCE(note, '-') FROM actions ORDER BY id"),
            (std::vector<std::string>{
                "move_rename|" + bill.id + "|" + bill.src + "|" + (bills / "Acme/Acme bill.pdf").string() + "|[\"" +
                    bills.string() + "\",\"" + (bills / "Acme").string() + "\"]|-",
                "archive|" + old.id + "|" + old.src + "|" + path("Documents/Quorvel Archive/2024-01/old.zip").string() +
                    "|[\"" + path("Documents/Quorvel Archive").string() + "\",\"" +
                    path("Documents/Quorvel Archive/2024-01").string() + "\"]|-",
                "move_folder|" + folder.id + "|" + folder.src + "|" + path("Documents/Projects/Site").string() + "|[\"" +
                    path("Documents/Projects").string() + "\"]|-",
            }));
  // Sorted by the status text, so the three done rows come before reapproved. An error left on a
  // row would show up glued to its status.
  EXPECT_EQ(texts("SELECT status || COALESCE(error, '') FROM proposals ORDER BY status"),
            (std::vector<std::string>{"done", "done", "done", "reapproved"}));
  // Only the organize proposals teach: the folder is one, the clean-up is not.
  EXPECT_EQ(texts("SELECT proposal_id || '|' || kind || '|' || key || '|' || dest FROM feedback ORDER BY id"),
            (std::vector<std::string>{bill.id + "|approve|invoice|acme|" + bill.dest_dir,
                                      folder.id + "|approve|invoice|acme|" + folder.dest_dir}));
  // The example keeps the name the file had before the move, bill.pdf, and not the new name the
  // proposal gave it.
  EXPECT_EQ(texts("SELECT dest || '|' || name FROM learning_examples ORDER BY dest"),
            (std::vector<std::string>{bill.dest_dir + "|bill.pdf", folder.dest_dir + "|Site"}));
  // The bill raises its preference from 3 to 4. The folder shares the key but has no preference
  // row for its destination, and approving it must not create one.
  EXPECT_EQ(texts("SELECT dest || '|' || hits FROM preferences"), std::vector<std::string>{bill.dest_dir + "|4"});
  EXPECT_EQ(texts("SELECT path || '|' || name FROM files"),
            std::vector<std::string>{(bills / "Acme/Acme bill.pdf").string() + "|Acme bill.pdf"});
}

TEST_F(Apply, ApprovalAtFullConfidenceLearnsButCountsNoHit) {
  Proposal chosen = proposal("Downloads/bill.pdf", "bill", "Bills");
  // The first value for which no hit is counted, so the preference stays at 3 although the
  // approval itself is still recorded as feedback.
  chosen.confidence = 100;
  add_preference(chosen.dest_dir, 3);
  EXPECT_EQ(apply({store(chosen)}).done, 1u);
  EXPECT_EQ(texts("SELECT kind FROM feedback"), std::vector<std::string>{"approve"});
  EXPECT_EQ(texts("SELECT hits FROM preferences"), std::vector<std::string>{"3"});
}

TEST_F(Apply, AutomaticSessionMovesWithoutLearning) {
  Proposal bill = proposal("Downloads/bill.pdf", "bill", "Bills");
  Proposal undone = proposal("Downloads/bill.pdf", "", "Elsewhere");
  undone.status = ProposalStatus::undone;
  store(undone);

  const ApplyOutcome outcome = apply({store(bill)}, SessionKind::automatic);

  EXPECT_EQ(outcome.done, 1u);
  EXPECT_EQ(read_text_file(path("Bills/bill.pdf")), "bill");
  EXPECT_EQ(texts("SELECT kind || '|' || label FROM sessions"), std::vector<std::string>{"auto|Organized automatically"});
  EXPECT_EQ(texts("SELECT kind FROM actions"), std::vector<std::string>{"move"});
  // The user's own approval would have made this reapproved; in an automatic session recording
  // stops before that step, which also leaves the feedback and example tables empty.
  EXPECT_EQ(stored(undone.id).status, ProposalStatus::undone);
  EXPECT_TRUE(texts("SELECT kind FROM feedback").empty());
  EXPECT_TRUE(texts("SELECT name FROM learning_examples").empty());
}

TEST_F(Apply, AutomaticSessionHoldsBackWhatLearningObjectsTo) {
  Proposal fresh = proposal("Downloads/bill.pdf", "bill", "Bills");
  Proposal told = proposal("Downloads/bill2.pdf", "bill2", "Bills");
  // Carries the objection already, as a proposal checked once before would. Afterwards it must
  // have the same reasons as the fresh one, so the sentence may not be added a second time.
  told.reasons = {kObjections, "Looks like an invoice"};
  // Two rejections of this key and destination, stored directly, give the gate something to object
  // to.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(db().execute("INSERT INTO feedback (kind, key, dest, at) VALUES ('reject', 'invoice|acme', ?1, 1)",
                             fresh.dest_dir)
                    .ok());
  }
  add_preference(path("Elsewhere").string(), 1);  // learned, but this destination is not confirmed

  const ApplyOutcome outcome = apply({store(fresh), store(told)}, SessionKind::automatic);

  // Held proposals were not asked for one by one, so they do not appear as failures, and the JSON
  // does not mention them at all.
  EXPECT_EQ(apply_outcome_to_json(outcome).dump(), R"({"sessionId":null,"done":0,"failed":[]})");
  // A session is created before the first proposal is looked at; with no action in it, it is
  // dropped again at the end.
  EXPECT_TRUE(texts("SELECT id FROM sessions").empty());
  // The need for approval stands in front of the objection, and the reason from planning keeps its
  // place at the end.
  EXPECT_EQ(stored(fresh.id).reasons, (std::vector<std::string>{kNeedsApproval, kObjections, "Looks like an invoice"}));
  EXPECT_EQ(stored(told.id).reasons, (std::vector<std::string>{kNeedsApproval, kObjections, "Looks like an invoice"}));
  EXPECT_EQ(stored(fresh.id).status, ProposalStatus::pending);
  EXPECT_EQ(stored(fresh.id).confidence, 80);
  EXPECT_TRUE(entry_exists(fresh.src) && entry_exists(told.src));

  // The user's own approval is not held back.
  EXPECT_EQ(apply({fresh.id}).done, 1u);
}

TEST_F(Apply, ProposalsNotPendingArePassedOverWithoutASession) {
  Proposal done = proposal("Downloads/a.pdf", "a", "Bills");
  done.status = ProposalStatus::done;
  Proposal ignored = proposal("Downloads/b.pdf", "b", "Bills");
  ignored.status = ProposalStatus::ignored;
  const ApplyOutcome outcome = apply({"no-such-id", store(done), store(ignored)});
  // An unknown id and proposals that are already settled are passed over silently: neither done
  // nor failed, and the session opened for the call is gone again.
  EXPECT_EQ(apply_outcome_to_json(outcome).dump(), R"({"sessionId":null,"done":0,"failed":[]})");
  EXPECT_TRUE(texts("SELECT id FROM sessions").empty());
  EXPECT_TRUE(entry_exists(done.src) && entry_exists(ignored.src));
}

TEST_F(Apply, VanishedFileFailsAndLeavesTheWaitingList) {
  Proposal gone = proposal("Downloads/gone.pdf", "x", "Bills");
  // Written and then removed, so the proposal describes a file that did exist, with its name and
  // size, but is no longer there.
  fs::remove(gone.src);
  // An entry left from an earlier failure of the same file, which the last check expects to be
  // cleared.
  ASSERT_TRUE(put_waiting(db(), {gone.src, gone.name, WaitKind::failed, "Could not move", {}, {}, 5}).ok());

  const ApplyOutcome outcome = apply({store(gone)}, SessionKind::automatic);

  EXPECT_EQ(outcome.failed, (std::vector<NameReason>{{"gone.pdf", std::string(apply_texts::kFileGone)}}));
  EXPECT_FALSE(outcome.session_id.has_value());
  EXPECT_EQ(stored(gone.id).status, ProposalStatus::failed);
  EXPECT_EQ(stored(gone.id).error, std::string(apply_texts::kFileGone));
  // The destination folder did not exist before, so its absence shows that nothing was created for
  // a file that could not be moved.
  EXPECT_FALSE(entry_exists(path("Bills")));

  std::vector<NameReason> move_failures;
  // For a vanished file this step adds nothing to the failures and takes its entry off the waiting
  // list, unlike the refusals in the next test.
  ASSERT_TRUE(record_failed_moves(db(), {gone.id}, move_failures, clock).ok());
  EXPECT_TRUE(move_failures.empty());
  EXPECT_TRUE(texts("SELECT path FROM waiting").empty());
}

TEST_F(Apply, RefusedAndFailedMovesKeepTheFileAndAreListedOnce) {
  // Written with "~" so that the refusal also depends on the home folder being expanded; a literal
  // comparison would not find Vault below the temporary home.
  settings.protectedPaths = {"~/Vault"};
  // A regular file in the middle of a destination path, which makes creating Blocker/Bills fail
  // with "Not a directory".
  fixture.home().write("Blocker", "a file where a folder should be");
  fixture.home().write("Downloads/Site/index.html", "<p>");
  // The target is an ordinary file elsewhere. The proposal names the link, so the link itself has
  // to be refused and left in place.
  fs::create_symlink(fixture.home().write("Real/real.pdf", "r"), path("Downloads/link.pdf"));
  struct Case {
    Proposal proposal;
    std::string reason;
  };
  auto folder = [&](std::string_view relative, std::string_view content, std::string_view dest) {
    Proposal p = proposal(relative, content, dest);
    p.file_kind = FileKind::Folder;
    return p;
  };
  // The reasons come from different stages, from the protection check to a failing folder
  // creation. plain.txt is a regular file proposed as a folder, so it is reported as a folder that
  // is gone. The order counts: failures are compared in the order of the ids, and the first case
  // is looked up again in the waiting list.
  std::vector<Case> cases = {
      {proposal("Downloads/a.pdf", "a", "Vault/Bills"), std::string(apply_texts::kDestinationProtected)},
      {proposal("Downloads/Thumbs.db", "t", "Bills"), "Matches a never-touch pattern"},
      {proposal("Downloads/link.pdf", "", "Bills"), "Shortcut / symbolic link"},
      {folder("Downloads/Site", "", "Downloads/Site/Inner"), std::string(apply_texts::kFolderIntoItself)},
      {folder("Downloads/plain.txt", "p", "Bills"), std::string(apply_texts::kFolderGone)},
      {proposal("Downloads/b.pdf", "b", "Blocker/Bills"),
       "Could not create " + path("Blocker/Bills").string() + ": Not a directory"},
  };
  std::vector<std::string> ids;
  std::vector<NameReason> expected;
  for (const auto& c : cases) {
    ids.push_back(store(c.proposal));
    expected.push_back({c.proposal.name, c.reason});
  }

  const ApplyOutcome outcome = apply(ids);

  EXPECT_EQ(outcome.failed, expected);
  EXPECT_EQ(outcome.done, 0u);
  for (const auto& c : cases) {
    // Checks the entry and not what it leads to, because one of the sources is a link.
    EXPECT_TRUE(entry_exists(c.proposal.src)) << c.proposal.name;
    EXPECT_EQ(stored(c.proposal.id).status, ProposalStatus::failed) << c.proposal.name;
    EXPECT_EQ(stored(c.proposal.id).error, c.reason);
  }
  // Three of the cases were bound for Bills, and a refused move must not leave an empty folder
  // behind.
  EXPECT_FALSE(entry_exists(path("Bills")));

  std::vector<NameReason> move_failures;
  ASSERT_TRUE(record_failed_moves(db(), ids, move_failures, clock).ok());
  EXPECT_EQ(move_failures, expected);
  EXPECT_EQ(texts("SELECT kind FROM waiting WHERE path = '" + cases[0].proposal.src + "'"),
            std::vector<std::string>{"failed"});
  // Emptied so that whatever the second call reports stands alone.
  move_failures.clear();
  ASSERT_TRUE(record_failed_moves(db(), ids, move_failures, clock).ok());
  EXPECT_TRUE(move_failures.empty());  // reported in the run that first listed them
}

TEST_F(Apply, FileAlreadyFiledBecomesADuplicateForCleanup) {
  // Same name and same bytes at the destination; with other bytes the file would be moved under a
  // numbered name instead.
  const fs::path existing = fixture.home().write("Bills/bill.pdf", "same bytes");
  Proposal bill = proposal("Downloads/bill.pdf", "same bytes", "Bills");

  // Nothing is moved here. The proposal is rewritten under its own id, which is why it can be
  // listed as failed and still be pending for a second approval.
  const ApplyOutcome outcome = apply({store(bill)});

  EXPECT_EQ(outcome.failed, (std::vector<NameReason>{{"bill.pdf", std::string(apply_texts::kAlreadyFiled)}}));
  EXPECT_FALSE(outcome.session_id.has_value());
  const Proposal duplicate = stored(bill.id);
  // Worked out from the same clock and settings that apply uses, so the expected month cannot
  // differ from the one stored.
  const fs::path month = archive_month_folder(settings, home(), clock.now_unix());
  EXPECT_EQ(duplicate.kind, ProposalKind::duplicate);
  EXPECT_EQ(duplicate.category, "Duplicate");
  EXPECT_EQ(duplicate.confidence, 97);
  EXPECT_EQ(duplicate.dest_dir, month.string());
  EXPECT_EQ(duplicate.duplicate_of, existing.string());
  EXPECT_FALSE(duplicate.new_name.has_value());
  EXPECT_EQ(duplicate.status, ProposalStatus::pending);
  EXPECT_EQ(duplicate.reasons, (std::vector<std::string>{"An identical copy already exists in " + path("Bills").string(),
                                                         "Archived, not deleted — restorable from History"}));
  EXPECT_TRUE(entry_exists(bill.src));

  // Approved from Cleanup, it goes into the archive.
  EXPECT_EQ(apply({bill.id}).done, 1u);
  EXPECT_EQ(read_text_file(month / "bill.pdf"), "same bytes");
  EXPECT_EQ(texts("SELECT kind FROM actions"), std::vector<std::string>{"archive"});
  EXPECT_EQ(read_text_file(existing), "same bytes");
}

TEST_F(Apply, TakenNamesGetTheQualifierOrTheNextNumber) {
  struct Case {
    std::vector<std::string> taken;
    std::optional<std::string> qualifier;
    std::string final_name;
  };
  // The qualifier gets one try. In the third case "Invoice - March.pdf" is taken as well, so the
  // number goes onto the plain name and gives "Invoice (2).pdf", not a numbered form of the
  // qualified name.
  const std::vector<Case> cases = {
      {{"Invoice.pdf"}, std::nullopt, "Invoice (2).pdf"},
      {{"Invoice.pdf"}, "March", "Invoice - March.pdf"},
      {{"Invoice.pdf", "Invoice - March.pdf"}, "March", "Invoice (2).pdf"},
      {{}, "March", "Invoice.pdf"},  // the qualifier only tells a taken name apart
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // A destination for each case, so names taken in one do not count in the next.
    const std::string dest = "Case" + std::to_string(i);
    // The contents differ from "new" on purpose: an identical file under the wanted name would
    // turn the proposal into a duplicate and nothing would move.
    for (const auto& name : cases[i].taken) fixture.home().write(dest + "/" + name, "older, different");
    Proposal p = proposal("Downloads/scan" + std::to_string(i) + ".pdf", "new", dest);
    p.new_name = "Invoice.pdf";
    p.qualifier = cases[i].qualifier;
    ASSERT_EQ(apply({store(p)}).done, 1u);
    EXPECT_EQ(read_text_file(path(dest + "/" + cases[i].final_name)), "new") << i;
    // A note is expected just when the file did not get the name it asked for; "-" is what the
    // query returns for an empty note.
    const std::string note = cases[i].final_name == "Invoice.pdf"
                                 ? "-"
                                 : "Renamed to “" + cases[i].final_name + "” because “Invoice.pdf” already existed there";
    // The kind is move_rename in the fourth case too, because it follows from the proposal having
    // a new name and not from a clash at the destination.
    EXPECT_EQ(texts("SELECT kind || '|' || COALESCE(note, '-') FROM actions WHERE proposal_id = '" + p.id + "'"),
              std::vector<std::string>{"move_rename|" + note});
  }
}

TEST_F(Apply, FolderOntoATakenNameIsNeverMerged) {
  // The two folders hold files of different names, so merging them would meet no clash and would
  // go unnoticed without the checks for new.html in both places.
  fixture.home().write("Downloads/Site/new.html", "new");
  fixture.home().write("Projects/Site/old.html", "old");
  Proposal site = proposal("Downloads/Site", "", "Projects");
  site.file_kind = FileKind::Folder;
  ASSERT_EQ(apply({store(site)}).done, 1u);
  // The number goes onto the folder's own name, and what is inside keeps its names.
  EXPECT_EQ(read_text_file(path("Projects/Site (2)/new.html")), "new");
  EXPECT_FALSE(entry_exists(path("Projects/Site/new.html")));
  EXPECT_EQ(texts("SELECT note FROM actions"),
            std::vector<std::string>{"Renamed to “Site (2)” because a folder “Site” already existed there — never merged"});
}

TEST_F(Apply, TargetEntriesThatShareTheSourceInode) {
  // The destination reached through a link to the source's own folder: the file is already there,
  // so nothing moves and nothing is recorded (undo would rename it onto a free name).
  const std::string in_place(folder_texts::kAlreadyThere);
  Proposal self = proposal("Downloads/self.pdf", "self", "Alias");
  // Alias and Downloads are different as text but are one folder on disk, so comparing the paths
  // as strings would not notice that the file is already there.
  fs::create_directory_symlink(path("Downloads"), path("Alias"));
  const ApplyOutcome left = apply({store(self)});
  EXPECT_EQ(left.done, 0u);
  EXPECT_EQ(left.failed, (std::vector<NameReason>{{"self.pdf", in_place}}));
  EXPECT_EQ(read_text_file(path("Downloads/self.pdf")), "self");
  // A numbered copy would mean that the file was taken for a stranger occupying its own name.
  EXPECT_FALSE(entry_exists(path("Downloads/self (2).pdf")));
  EXPECT_TRUE(texts("SELECT dst FROM actions").empty());

  // A file with a second hard link elsewhere is still its own entry: through a linked folder, or a
  // destination naming the folder it is in, it is already in place, never a duplicate of itself.
  for (const std::string dest : {"Alias", "Downloads"}) {
    Proposal linked_twice = proposal("Downloads/kept-" + dest + ".pdf", "kept", dest);
    fs::create_directories(path("Elsewhere"));
    // Gives the file a second name outside the destination. That must not count as another copy,
    // so the kind below has to stay organize.
    fs::create_hard_link(linked_twice.src, path("Elsewhere/kept-" + dest + ".pdf"));
    const ApplyOutcome done = apply({store(linked_twice)});
    EXPECT_EQ(done.done, 0u) << dest;
    EXPECT_EQ(done.failed, (std::vector<NameReason>{{linked_twice.name, in_place}})) << dest;
    EXPECT_EQ(stored(linked_twice.id).kind, ProposalKind::organize) << dest;
    EXPECT_EQ(read_text_file(path("Downloads/kept-" + dest + ".pdf")), "kept") << dest;
    EXPECT_TRUE(texts("SELECT kind FROM actions WHERE proposal_id = '" + linked_twice.id + "'").empty()) << dest;
  }

  // Through the link under a new name it is a plain rename in its own folder.
  Proposal renamed = proposal("Downloads/scan.pdf", "scan", "Alias");
  // With a new name the target is no longer the source's own entry, so the in-place check lets the
  // move through.
  renamed.new_name = "Invoice Acme.pdf";
  ASSERT_EQ(apply({store(renamed)}).done, 1u);
  EXPECT_EQ(read_text_file(path("Downloads/Invoice Acme.pdf")), "scan");
  EXPECT_FALSE(entry_exists(path("Downloads/scan.pdf")));

  // A link at the target is never replaced, nor taken for the file it points to.
  Proposal linked = proposal("Downloads/linked.pdf", "linked", "Links");
  fs::create_directories(path("Links"));
  // The link points back at the source. Followed, it would look like a file with identical bytes,
  // and the proposal would end as a duplicate instead of a move.
  fs::create_symlink(linked.src, path("Links/linked.pdf"));
  ASSERT_EQ(apply({store(linked)}).done, 1u);
  EXPECT_TRUE(fs::is_symlink(path("Links/linked.pdf")));
  EXPECT_EQ(read_text_file(path("Links/linked (2).pdf")), "linked");

  // A hard-linked twin at the target is another name of the file, not a copy of it: setting the
  // source aside would free nothing, so the move goes on beside it.
  Proposal twin = proposal("Downloads/twin.pdf", "twin", "Twins");
  fs::create_directories(path("Twins"));
  fs::create_hard_link(twin.src, path("Twins/twin.pdf"));
  ASSERT_EQ(apply({store(twin)}).done, 1u);
  EXPECT_EQ(stored(twin.id).kind, ProposalKind::organize);
  // Both names still lead to one file after the move, so the source was renamed beside its twin; a
  // copy would have been a file of its own.
  EXPECT_TRUE(names_one_file(path("Twins/twin.pdf"), path("Twins/twin (2).pdf")));
}

// Between planning and approving, a watched folder is swapped for a link to a folder outside the
// home holding files of the same names: none of them is moved, each proposal says why.
class ApplyAfterPlanning : public Apply {
 protected:
  ApplyAfterPlanning() { settings.onboarded = true; }
  // Leaves the proposals in the database as a real pass makes them. Given paths restrict nothing
  // by themselves in this helper; they are handed on to the pass as its options.
  void plan(std::optional<std::vector<fs::path>> paths = std::nullopt) const {
    OrganizeRunOptions options{clock};
    options.paths = std::move(paths);
    auto run = run_organize_pass(db(), settings, home(), options);
    ASSERT_TRUE(run.ok()) << run.error().message;
  }
  // The number goes into the text, so the three files differ in content and are not copies of one
  // another.
  static std::string invoice(int n) {
    return "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-" + std::to_string(n) +
           "\nInvoice date: 12 March 2024\nTotal due: EUR 480.00\nPayment due within 30 days.\n";
  }
  // Writes the same names and texts into whichever folder it is given, so two folders filled by it
  // cannot be told apart by name or content.
  void write_invoices(const fs::path& folder) const {
    for (int n = 0; n < 3; ++n) {
      const fs::path file = folder / ("northwind-" + std::to_string(n) + ".txt");
      fs::create_directories(folder);
      std::ofstream(file) << invoice(n);
      // Set after the writing stream has closed, at the end of the statement above, so the write
      // cannot move the time again. Two hours back, with the fixture's clock an hour ahead, makes
      // the files about three hours old.
      fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(2));
    }
  }
};

TEST_F(ApplyAfterPlanning, AWatchedFolderSwappedForALinkMovesNothing) {
  write_invoices(path("Downloads"));
  plan();
  const auto pending = texts("SELECT id FROM proposals WHERE status = 'pending' AND kind = 'organize' ORDER BY src");
  ASSERT_EQ(pending.size(), 3u) << "the planner proposed no moves, so the swap tests nothing";

  // Lies beside the home folder and not below it, within the parent of the temporary home.
  const fs::path outside = home().parent_path() / "outside";
  write_invoices(outside);
  // The planned files leave under another folder name and the link takes over the old one. The
  // stored source paths still resolve, but now lead to the files outside.
  fs::rename(path("Downloads"), path("Downloads-before"));
  fs::create_directory_symlink(outside, path("Downloads"));

  const ApplyOutcome outcome = apply(pending);

  EXPECT_EQ(outcome.done, 0u);
  ASSERT_EQ(outcome.failed.size(), 3u);
  for (const auto& failure : outcome.failed) EXPECT_EQ(failure.reason, std::string(apply_texts::kSourceReplaced));
  for (int n = 0; n < 3; ++n) {
    // Read through the real folder, not through the link, to show that the files outside are still
    // there with their text.
    EXPECT_EQ(read_text_file(outside / ("northwind-" + std::to_string(n) + ".txt")), invoice(n));
  }
  EXPECT_TRUE(texts("SELECT id FROM actions").empty());
}

// Proposals planned in a folder files may not be organised from (an older version watched such
// folders) stay pending plans: approving them moves nothing out of it.
TEST_F(ApplyAfterPlanning, PlansInAFolderOutsideTheHomeMoveNothing) {
  const fs::path outside = home().parent_path() / "outside";
  write_invoices(outside);
  settings.watched = {outside.string()};
  const std::string pending_moves = "SELECT id FROM proposals WHERE status = 'pending' AND kind = 'organize' ORDER BY src";
  plan();
  EXPECT_TRUE(texts(pending_moves).empty()) << "a pass read a watched folder outside the home";

  // Names a file directly, so this pass is tried with a given path as well as with the watched
  // folder above.
  plan(std::vector<fs::path>{outside / "northwind-0.txt"});
  EXPECT_TRUE(texts(pending_moves).empty()) << "a pass read a file that arrived outside the home";

  // Plans an earlier version left there.
  for (int n = 0; n < 3; ++n) {
    // The helper forms paths below the home folder, so the source and the name are replaced
    // afterwards. They are stored by hand because, as just checked, a pass makes no such
    // proposals.
    Proposal left = proposal("Downloads/northwind.txt", "", "Bills");
    left.src = (outside / ("northwind-" + std::to_string(n) + ".txt")).string();
    left.name = fs::path(left.src).filename().string();
    store(left);
  }
  const auto pending = texts(pending_moves);
  ASSERT_EQ(pending.size(), 3u) << "the planner proposed no moves, so the refusal tests nothing";

  const ApplyOutcome outcome = apply(pending);

  EXPECT_EQ(outcome.done, 0u);
  ASSERT_EQ(outcome.failed.size(), 3u);
  // Just the beginning is compared, which must name the folder outside in quotation marks; the
  // rest of the sentence is left open here.
  for (const auto& failure : outcome.failed) EXPECT_TRUE(failure.reason.starts_with("“" + outside.string() + "”"));
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(read_text_file(outside / ("northwind-" + std::to_string(n) + ".txt")), invoice(n));
  }
  EXPECT_TRUE(texts("SELECT id FROM actions").empty());
}

TEST_F(ApplyAfterPlanning, AFileChangedSincePlanningStaysButTheOthersMove) {
  write_invoices(path("Downloads"));
  plan();
  const auto pending = texts("SELECT id FROM proposals WHERE status = 'pending' AND kind = 'organize' ORDER BY src");
  ASSERT_EQ(pending.size(), 3u);
  // Appending changes the size and the modification time but not the path, so the file still
  // exists and has to be recognised as different from the one planned.
  std::ofstream(path("Downloads/northwind-1.txt"), std::ios::app) << "Paid.\n";

  const ApplyOutcome outcome = apply(pending);

  // One refusal does not end the batch: the file before it and the file after it in the order of
  // the ids both move.
  EXPECT_EQ(outcome.done, 2u);
  EXPECT_EQ(outcome.failed, (std::vector<NameReason>{{"northwind-1.txt", std::string(apply_texts::kSourceReplaced)}}));
  EXPECT_TRUE(entry_exists(path("Downloads/northwind-1.txt")));
}

// Downloaders start writing beside planned files after the pass read their folder: the move looks
// at the disk again, so those files stay and the other moves.
TEST_F(ApplyAfterPlanning, ControlFilesThatArriveAfterPlanningKeepTheirFiles) {
  write_invoices(path("Downloads"));
  plan();
  const auto pending = texts("SELECT id FROM proposals WHERE status = 'pending' AND kind = 'organize' ORDER BY src");
  ASSERT_EQ(pending.size(), 3u) << "the planner proposed no moves, so the control files test nothing";
  // A control file is named after its download with a suffix added. northwind-1.txt has none
  // beside it, which makes it the one file free to move.
  std::ofstream(path("Downloads/northwind-0.txt.aria2")) << "in progress";
  std::ofstream(path("Downloads/northwind-2.txt.!qB")) << "in progress";

  const ApplyOutcome outcome = apply(pending);

  EXPECT_EQ(outcome.done, 1u);
  const std::string waits = "Download or sync still in progress";
  // The failures come in the order of the source paths because the ids were selected that way.
  EXPECT_EQ(outcome.failed, (std::vector<NameReason>{{"northwind-0.txt", waits}, {"northwind-2.txt", waits}}));
  EXPECT_TRUE(entry_exists(path("Downloads/northwind-0.txt")));
  EXPECT_TRUE(entry_exists(path("Downloads/northwind-2.txt")));
}

}  // namespace
}  // namespace quorvel
