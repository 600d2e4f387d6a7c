// Scoped worker threads for the image tools: one thread per item in consecutive groups, joined in
// order. A worker that throws (bad_alloc included) loses only its own record; a thread that cannot
// be started throws to the caller, whose command runner turns it into an error. Blocks the caller.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

namespace quorvel {

// work(i) for i in 0..count, at most `group` at once; the records of the workers that ended
// normally, in index order.
template <typename Record, typename Work>
std::vector<Record> run_in_groups(size_t count, size_t group, const Work& work) {
  std::vector<Record> records;
  records.reserve(count);
  for (size_t start = 0; start < count; start += group) {
    const size_t end = std::min(count, start + group);
    std::vector<std::optional<Record>> results(end - start);
    std::vector<std::jthread> threads;
    for (size_t i = start; i < end; ++i)
      threads.emplace_back([&results, &work, i, start] {
        try {
          results[i - start] = work(i);
        } catch (...) {
          // This worker's record is lost; the others keep theirs.
        }
      });
    for (auto& thread : threads) thread.join();
    for (auto& result : results)
      if (result) records.push_back(std::move(*result));
  }
  return records;
}

}  // namespace quorvel
