// Demo mode's three operations on the sandbox folder and its own database demo.db: reset (new
// sample files, a fresh database, every file planned), apply (carry out every pending proposal)
// and undo (put every move back and plan again). The real engine works inside the sandbox with a
// copy of the user's settings pointed into it; the user's database, settings and folders are never
// touched. Called by the demo commands on a blocking worker with no lock held; the operations are
// serialised by one lock of their own, and each opens demo.db and closes it before it returns.
#pragma once

#include "app/settings/settings.h"
#include "demo/sandbox/demo_sandbox_paths.h"
#include "demo/sandbox/demo_state.h"
#include "engine/undo/undo_history.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

// The user's settings with watched (root/Downloads, root/Desktop), archiveDir (root/Documents/
// Quorvel Archive), protectedPaths (root/Desktop/My Project only), stabilitySecs (0) and paused
// (false) replaced.
Settings sandbox_settings(Settings settings, const std::filesystem::path& root);

// Deletes and recreates the sandbox with the sample files and empty folders, starts demo.db
// afresh with the sample company and plans every file without moving any; a sample whose bytes the
// old demo.db's runs read keeps the text they read instead of being read again. A root not named
// exactly "demo-sandbox" fails with "Refusing to reset a non-demo folder" and touches nothing; a
// link in its place is removed, never what it points to. Other failures answer the system's,
// database's or engine's text and leave what was done so far.
Result<DemoState> reset_demo(const DemoSandboxPaths& paths, const Settings& user_settings, const Clock& clock);

// Carries out every pending proposal, whatever its confidence, as "review" sessions labelled
// "Demo tidy-up" (at most three rounds, for proposals the moves themselves give rise to).
Result<DemoState> apply_demo(const DemoSandboxPaths& paths, const Settings& user_settings, const Clock& clock);

// Undoes every session (newest first), releases ignored and undone proposals and plans again.
Result<DemoState> undo_demo(const DemoSandboxPaths& paths, const Settings& user_settings, const UndoSeams& seams);

}  // namespace quorvel
