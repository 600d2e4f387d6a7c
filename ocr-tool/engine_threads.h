// The recognition engine's thread pool reads OMP_THREAD_LIMIT when its library loads, before main
// runs; quorvel runs each tool with one engine thread, since it decides how many tools run side by side.
#pragma once

namespace quorvel_ocr {

// Unless OMP_THREAD_LIMIT is already 1, sets it and starts this program again with the same
// arguments; a failed restart just goes on.
void limit_engine_to_one_thread(char** argv);

}  // namespace quorvel_ocr
