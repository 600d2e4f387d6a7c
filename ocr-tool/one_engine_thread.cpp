// Linked into the tool's fuzz targets and their replays, so that they run the engine as the tool
// runs it: with one thread. Several engine threads made one two-page scan take 12.6 s instead of
// 3.5 s, and a timeout that fell on one of them went unreported.
#include "engine_threads.h"

namespace {

[[gnu::constructor]] void run_engine_on_one_thread(int, char** argv, char**) {
  quorvel_ocr::limit_engine_to_one_thread(argv);
}

}  // namespace
