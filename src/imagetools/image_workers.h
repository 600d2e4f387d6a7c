// Scoped worker threads for the image tools: one thread per item in consecutive groups, joined in
// order. An item whose work throws (bad_alloc included) still gets a record, made by the caller's
// `failed` with the reason; a thread that cannot be started throws to the caller, whose command
// runner turns it into an error. Blocks the caller.
#pragma once

#include <cstddef>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {

// work(i), or failed(i, reason) when it throws.
template <typename Work, typename Failed>
auto guarded(size_t i, const Work& work, const Failed& failed) -> decltype(work(i)) {
  try {
    return work(i);
  } catch (const std::bad_alloc&) {
    return failed(i, std::string("Not enough memory to process this image"));
  } catch (const std::exception& error) {
    return failed(i, std::string(error.what()));
  }
}

// guarded(i, work, failed) for i in 0..count, at most `group` at once; the records in index order.
template <typename Record, typename Work, typename Failed>
std::vector<Record> run_in_groups(size_t count, size_t group, const Work& work, const Failed& failed) {
  std::vector<Record> records;
  records.reserve(count);
  for (size_t start = 0; start < count; start += group) {
    const size_t end = std::min(count, start + group);
    std::vector<std::optional<Record>> results(end - start);
    std::vector<std::jthread> threads;
    for (size_t i = start; i < end; ++i)
      threads.emplace_back([&results, &work, &failed, i, start] {
        try {
          results[i - start] = guarded(i, work, failed);
        } catch (...) {
          // Not even the failure record could be made; this item's record is lost.
        }
      });
    for (auto& thread : threads) thread.join();
    for (auto& result : results)
      if (result) records.push_back(std::move(*result));
  }
  return records;
}

}  // namespace quorvel
