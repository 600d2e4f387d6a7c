// Refusals of the caller's arguments answer 400 with their sentence, as the frame's own argument
// errors do, and change nothing: a relative path (which would be read against the working folder),
// an id or name nothing has, a folder that may not be used (outside the home folder, also through
// a link, holding the user's own folders, missing). Every command that takes a path, an id or a
// folder is walked.
#include <gtest/gtest.h>

#include "app/settings/settings.h"
#include "commands/commands_test_fixture.h"
#include "search/intent/rule_sentence.h"
#include "util/paths/home_folder_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Adds nothing to the shared fixture; a type of its own gives these tests their suite name.
class ArgumentRefusalsTest : public testing::CommandsTest {};

// Sets up one proposal, a few files and four links, sends each refused call to the same running
// application and only then checks that nothing changed. A change made by any one case would
// therefore show in the checks at the end.
TEST_F(ArgumentRefusalsTest, AnswerBadRequestAndChangeNothing) {
  // This copy is compared with the stored row at the end, so a refused correction that still wrote
  // a destination would be noticed.
  const Proposal proposal = add_proposal("p1", "invoice.pdf");
  // An absolute path to a file. It lets the scan_folder case fail only because it is no folder,
  // and the relink_date case only because of its unknown id.
  const std::string file = proposal.src;
  // A folder that exists, so confirm_destination gets past its check for a missing destination and
  // reaches the rule about three reviewed files. For relink_date it is the wrong kind of entry, as
  // that wants a file.
  const std::string folder = home().path("Documents").string();
  // Absolute but never created, so the refusal is about the missing entry and not about the form
  // of the path.
  const std::string gone = home().path("Gone").string();
  // The extension is right and the content is not, so the refusal has to come from reading the
  // file.
  const std::string not_calendar = home().write("Downloads/notes.ics", "just notes").string();
  // Links in the home: out of it, to a folder not made yet, to the home itself, to Documents.
  const fs::path elsewhere = home().home().parent_path() / "elsewhere";
  // A sibling of the home, not a folder below it: a path through a link to it begins with the
  // home's path and still ends outside.
  fs::create_directories(elsewhere);
  // Documents has to exist before the links are made, because creating a link does not create the
  // folder that holds it.
  fs::create_directories(folder);
  fs::create_directory_symlink(elsewhere, home().path("Documents/linkout"));
  // The link can be made although its target is missing. A destination below it is refused for
  // where the link points, even though nothing is there yet.
  fs::create_directory_symlink(elsewhere / "not-yet", home().path("Documents/dangling"));
  // Used as the archive folder, this must be recognised as the home itself and get the home's
  // sentence, not the one for outside folders.
  fs::create_directory_symlink(home().home(), home().path("Documents/linkhome"));
  // A second name for Documents: the archive rule has to follow it, and its refusal then names
  // “Documents”, not “Stuff”.
  fs::create_directory_symlink(home().path("Documents"), home().path("Stuff"));
  // Serves two comparisons at the end, with the settings in memory and with those stored in the
  // database.
  const Settings before = fixture.state.current_settings();
  // The refusal names the folder as it would have been used: "~" expanded, normalised by text.
  const auto outside = [&](std::string_view folder) {
    // With a home of /h/u, "~/../elsewhere/Archive" is named as /h/elsewhere/Archive. Links are
    // not resolved in the sentence, so "~/Documents/linkout" appears as /h/u/Documents/linkout and
    // not as the folder it leads to.
    return "“" + normal_folder_path(folder, home().home()).string() +
           "” can't be used — choose a folder inside your home folder or on a drive you can write to";
  };
  const auto relative = [](std::string_view command, std::string_view key) {
    // For reveal and path this gives "invalid args `path` for command `reveal`: paths must be
    // absolute". Arguments that name folders say "folder paths must be absolute" instead, and
    // those rows write the sentence out.
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: paths must be absolute";
  };
  const auto image_job = [](ordered_json paths, ordered_json output) {
    // Images and output are passed separately so that a case can break just one of them: a
    // relative image with a valid output, or no images with the relative output folder "Out".
    return ordered_json{{"job", {{"paths", paths}, {"format", "png"}, {"output", output}}}}.dump();
  };
  // This output carries no folder path, which leaves the relative image path as the only reason
  // for the refusal.
  const ordered_json alongside{{"kind", "alongside"}};
  // Each row is one call and the exact sentence it must get. Among the destinations,
  // "~/Documents/.." is the home once normalised, and a sibling such as /h/u-other/Bills must not
  // pass for a home of /h/u merely because the text begins alike. Destinations arrive by several
  // commands, correct, add_rule, ask and save_settings, and the link out of the home is tried
  // through all four.
  const struct {
    const char* command;
    // A string of its own, not a pointer, because many arguments are built from the temporary
    // home's path while the table is set up.
    std::string args;
    // Compared as the whole body, so a change of wording or of the quoted path fails the case.
    std::string error;
  } cases[] = {
      // Relative paths.
      {"reveal", R"({"path":"Downloads/invoice.pdf"})", relative("reveal", "path")},
      {"open_file", R"({"path":"Downloads/invoice.pdf"})", relative("open_file", "path")},
      {"preview_files", R"({"paths":["Downloads/invoice.pdf"]})", relative("preview_files", "paths")},
      {"scan_folder", R"({"path":"Downloads"})", relative("scan_folder", "path")},
      {"confirm_destination", R"({"key":"invoice|northwind","dest":"Documents/Invoices"})",
       relative("confirm_destination", "dest")},
      {"relink_date", R"({"id":1,"path":"Downloads/invoice.pdf"})", relative("relink_date", "path")},
      {"import_calendar", R"({"path":"calendar.ics"})", relative("import_calendar", "path")},
      {"storage_folder", R"({"path":"Documents"})", relative("storage_folder", "path")},
      {"storage_clear", R"({"paths":["Downloads/invoice.pdf"]})", relative("storage_clear", "paths")},
      {"image_info", R"({"paths":["photo.png"]})", relative("image_info", "paths")},
      {"estimate_images", image_job(ordered_json::array({"photo.png"}), alongside), relative("estimate_images", "job")},
      {"process_images", image_job(ordered_json::array({"photo.png"}), alongside), relative("process_images", "job")},
      {"process_images", image_job(ordered_json::array(), {{"kind", "folder"}, {"path", "Out"}}),
       "invalid args `job` for command `process_images`: folder paths must be absolute"},
      {"scan", R"({"apply":false,"watched":["Downloads"]})",
       "invalid args `watched` for command `scan`: folder paths must be absolute"},
      {"set_folder_choice", R"({"path":"Downloads/x","choice":"sort"})",
       "invalid args `path` for command `set_folder_choice`: folder paths must be absolute"},
      // Ids and names nothing has.
      {"correct", ordered_json{{"id", "nope"}, {"destDir", folder}}.dump(), "Proposal not found"},
      {"file_insight", R"({"id":"nope"})", "Suggestion no longer exists"},
      {"search_before_event", R"({"query":"plan","id":"nope"})", "Query returned no rows"},
      {"relink_date", ordered_json{{"id", 987654}, {"path", file}}.dump(),
       "That dated document isn't in the list any more"},
      {"gather_company", R"({"name":"Nobody Ltd"})", "Unknown company"},
      {"entity_details", R"({"name":"Nobody Ltd"})", "Unknown name"},
      {"set_company_aliases", R"({"name":"Nobody Ltd","aliases":["NL"]})", "Unknown name"},
      // Folders, files and texts that cannot be used.
      {"scan_folder", ordered_json{{"path", gone}}.dump(), "That folder doesn't exist anymore"},
      {"scan_folder", ordered_json{{"path", file}}.dump(), "That folder doesn't exist anymore"},
      {"confirm_destination", ordered_json{{"key", "invoice|northwind"}, {"dest", gone}}.dump(),
       "Choose an existing destination folder"},
      {"confirm_destination", ordered_json{{"key", "invoice|northwind"}, {"dest", folder}}.dump(),
       "Review at least three different files for this destination first"},
      {"preview_files", ordered_json{{"paths", ordered_json::array({gone})}}.dump(), "The file is no longer there"},
      {"relink_date", ordered_json{{"id", 1}, {"path", folder}}.dump(), "That file isn't there any more"},
      {"import_calendar", ordered_json{{"path", not_calendar}}.dump(), "Choose a valid .ics calendar export"},
      {"add_rule", rule("Put the bills somewhere"), std::string(kRuleSentenceShapeMessage)},
      {"add_company", R"({"name":"A.B."})", "That name is too short to match safely"},
      {"tax_preview", R"({"from":"2024-13-01","to":"2024-12-31"})",
       "\"2024-13-01\" is not a date in the form YYYY-MM-DD."},
      {"complete_onboarding", R"({"watched":[],"mode":"manual"})",
       "invalid args `mode` for command `complete_onboarding`: unknown variant `manual`, expected one of `review`, "
       "`balanced`, `automatic`"},
      {"complete_onboarding", R"({"watched":["Downloads"],"mode":"review"})",
       "invalid args `watched` for command `complete_onboarding`: folder paths must be absolute"},
      {"save_settings", with_archive("Archive"),
       "invalid args `settings` for command `save_settings`: folder paths must be absolute"},
      {"save_settings", with_archive("~"), "The archive folder can't be your home folder"},
      {"save_settings", with_archive("~/Documents/.."), "The archive folder can't be your home folder"},
      {"save_settings", with_archive(home().home().string() + "/"), "The archive folder can't be your home folder"},
      {"save_settings", with_archive("~/Documents"), "The archive folder can't be or hold your “Documents” folder"},
      {"save_settings", with_archive("~/.ssh"),
       "“" + home().path(".ssh").string() + "” is inside a hidden folder — choose a folder that isn't hidden"},
      {"save_settings", with_archive("/srv/archive"), outside("/srv/archive")},
      {"save_settings", with_archive("~/../elsewhere/Archive"), outside("~/../elsewhere/Archive")},
      {"correct", correction("~/../../outside"), outside("~/../../outside")},
      {"correct", correction("/tmp/outside"), outside("/tmp/outside")},
      {"correct", correction(home().home().string() + "-other/Bills"),
       outside(home().home().string() + "-other/Bills")},  // shares the home's prefix
      {"correct", correction("Work/Bills"), "Choose a full folder path for the destination (starting with / or ~/)"},
      {"add_rule", rule("Anything related to Acme goes inside ../../../../x"),
       "Choose a full folder path for the destination (starting with / or ~/)"},
      {"add_rule", rule("Anything related to Acme goes inside ~root/x"),
       "Choose a full folder path for the destination (starting with / or ~/)"},
      {"add_rule", rule("Anything related to Acme goes inside ~/../../srv"), outside("~/../../srv")},
      {"add_rule", rule("Anything related to Acme goes inside /srv/acme"), outside("/srv/acme")},
      {"correct", correction("~/Documents/linkout"), outside("~/Documents/linkout")},
      {"correct", correction("~/Documents/linkout/Bills/2025"), outside("~/Documents/linkout/Bills/2025")},
      {"correct", correction("~/Documents/dangling/Bills"), outside("~/Documents/dangling/Bills")},
      {"add_rule", rule("Anything related to Acme goes inside ~/Documents/linkout/acme"),
       outside("~/Documents/linkout/acme")},
      {"ask", rule("files about tax -> ~/Documents/linkout/tax"), outside("~/Documents/linkout/tax")},
      {"save_settings", with_archive("~/Documents/linkout/arch"), outside("~/Documents/linkout/arch")},
      {"save_settings", with_archive("~/Documents/linkhome"), "The archive folder can't be your home folder"},
      {"save_settings", with_archive("~/Stuff"), "The archive folder can't be or hold your “Documents” folder"},
  };
  // Takes the events sent so far, so that the count of zero below speaks of the refused calls
  // alone.
  events();
  for (const auto& c : cases) {
    const testing::HttpReply reply = client.invoke(c.command, c.args);
    // The expectations do not stop the loop, so one run reports every failing case, each with its
    // command and arguments.
    EXPECT_EQ(reply.status, 400) << c.command << " " << c.args;
    EXPECT_EQ(reply.body, c.error) << c.command << " " << c.args;
  }
  // The copy in memory and the stored one are checked separately, as a change could reach one
  // without the other.
  EXPECT_EQ(fixture.state.current_settings(), before);
  {
    // The block gives the database lock back before the counts below are queried.
    DbGuard db = fixture.state.lock_db();
    EXPECT_EQ(load_settings(*db, home().home()).value(), before);
    EXPECT_EQ(get_proposal(*db, "p1").value(), proposal);
  }
  // Counts cannot be negative, so a sum of zero means that each of the three tables is empty.
  EXPECT_EQ(count("SELECT count(*) FROM rules") + count("SELECT count(*) FROM feedback") +
                count("SELECT count(*) FROM preferences"),
            0);
  // A refused call must not tell the page that something was updated.
  EXPECT_EQ(updated_events(), 0u);
  // Shows that no folder was made by way of a link, such as Bills/2025 through linkout or not-yet
  // through the dangling one.
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

// An archive folder stored by an older version that may not be emptied is refused, not failed.
TEST_F(ArgumentRefusalsTest, AStoredArchiveThatMayNotBeEmptiedIsRefused) {
  // The file that emptying the archive would have taken; it has to be there afterwards.
  const auto kept = home().write("Documents/kept.txt", "mine");
  // Written straight into the settings, because save_settings would refuse this folder. Trashing
  // is switched on so that the refusal can only be about the folder.
  ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) {
    s.allowTrash = true;
    s.archiveDir = home().path("Documents").string();
  }));
  const testing::HttpReply reply = client.invoke("trash_archive");
  EXPECT_EQ(reply.status, 400);
  EXPECT_EQ(reply.body, "The archive folder can't be or hold your “Documents” folder");
  EXPECT_TRUE(std::filesystem::exists(kept));
}

// Where the command's own rules say so, an id nothing has, a path it cannot use or a pair nobody
// learnt changes nothing and is answered as such: no refusal, and never a failure.
TEST_F(ArgumentRefusalsTest, UnknownIdsTheCommandsPassOverAreAnsweredNormally) {
  // The answers differ by command: undo_action reports the unknown id as one failed item with an
  // empty name, while undo_session finds no actions at all and so has nothing to list as failed.
  // Both are still answered with 200.
  const struct {
    const char* command;
    const char* args;
    const char* answer;  // none where the answer's details do not matter here
  } cases[] = {
      {"undo_action", R"({"id":987654})", R"({"restored":0,"failed":[{"name":"","reason":"Unknown action"}]})"},
      {"undo_session", R"({"id":"nope"})", R"({"restored":0,"failed":[]})"},
      {"reorganize_session", R"({"id":"nope"})", nullptr},
      {"session_actions", R"({"id":"nope"})", "[]"},
      {"approve", R"({"ids":["nope"]})", nullptr},
      {"ignore", R"({"ids":["nope"]})", "null"},
      {"delete_rule", R"({"id":987654})", "null"},
      {"delete_preference", R"({"id":987654})", "null"},
      {"dismiss_date", R"({"id":987654})", "null"},
      {"restore_date", R"({"id":987654})", "null"},
      {"locate_date", R"({"id":987654})", "null"},
      {"remove_company", R"({"name":"Nobody Ltd"})", "null"},
      {"dismiss_company", R"({"name":"Nobody Ltd"})", "null"},
      {"dismiss_pattern", R"({"key":"invoice|nobody","dest":"Documents"})", "null"},  // any pair is kept
      {"add_company", R"({"name":"Acme Corp","path":"Clients/Acme"})", nullptr},     // the path is dropped
  };
  for (const auto& c : cases) {
    const testing::HttpReply reply = client.invoke(c.command, c.args);
    // The body is part of the message because on a failure it holds the sentence that explains the
    // status.
    EXPECT_EQ(reply.status, 200) << c.command << " " << c.args << ": " << reply.body;
    // Compared as text, so the order of the keys counts; a null pointer in the row leaves only the
    // status to check.
    if (c.answer) EXPECT_EQ(reply.body, c.answer) << c.command << " " << c.args;
  }
}

// The accepting side of the refusals above: destinations that stay in the home are kept, and "..",
// "." and a trailing separator are removed from what is stored.
TEST_F(ArgumentRefusalsTest, DestinationsInsideTheHomeAreStoredNormalised) {
  add_proposal("p1", "invoice.pdf");
  // "Work/.." cancels out, and "." and the last separator are dropped, which leaves Clients/Acme
  // below the home. Work does not need to exist for this.
  EXPECT_EQ(call("correct", correction("~/Work/../Clients/./Acme/"))["destDir"], home().path("Clients/Acme").string());
  EXPECT_EQ(call("add_rule", rule("Anything related to Acme goes inside ~/Clients/x/../Acme"))["dest"],
            home().path("Clients/Acme").string());
  // The archive setting keeps its "~" as typed, unlike the two destinations above. A folder inside
  // Documents is accepted, although Documents itself is not.
  EXPECT_EQ(call("save_settings", with_archive("~/Documents/Old Archive"))["archiveDir"], "~/Documents/Old Archive");
  // A link that stays in the home is followed to judge the folder, and the folder is kept as typed.
  fs::create_directories(home().path("Work"));
  // Both folders are made first: Work as the link's target and Documents to hold the link.
  fs::create_directories(home().path("Documents"));
  fs::create_directory_symlink(home().path("Work"), home().path("Documents/linkin"));
  // Followed, the link leads to Work/Bills inside the home, so the folder is accepted; the answer
  // still holds linkin and not Work.
  EXPECT_EQ(call("correct", correction("~/Documents/linkin/Bills"))["destDir"],
            home().path("Documents/linkin/Bills").string());
  // A rule's destination is judged and kept in the same way as a correction's.
  EXPECT_EQ(call("add_rule", rule("Anything related to Acme goes inside ~/Documents/linkin/Acme"))["dest"],
            home().path("Documents/linkin/Acme").string());
}

}  // namespace
}  // namespace quorvel
