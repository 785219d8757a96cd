/*
 * Checks that a BackgroundJob runs one piece of work at a time. The first job repeats a search
 * until its stop token ends it; starting a second job has to stop the first and wait for its end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "search/BackgroundJob.h"
#include "search/BookText.h"
#include "search/TextSearch.h"

namespace folivra {
namespace {

TEST(BackgroundJobTest, ANewSearchStopsTheOneRunningAndWaitsForIt) {
  std::u16string text;
  for (int i = 0; i < 20000; ++i) text += u"a lantern in the window\n";
  const auto book = BookText::OfText(text);
  const TextSearch search(u"Lantern", {});

  std::atomic<bool> started{false};
  std::atomic<int> stopped{0};
  std::atomic<size_t> hits{0};
  BackgroundJob job;
  // Searches over and over until it is stopped: only the stop ends it.
  job.Start([&](std::stop_token stop) {
    // The test waits for this before it starts the second job, so the stop meets work already
    // under way.
    started = true;
    while (search.All(*book, stop)) {
    }
    ++stopped;
  });
  while (!started) std::this_thread::yield();
  job.Start([&](std::stop_token stop) { hits = search.All(*book, stop).value_or(std::vector<int32_t>{}).size(); });
  // Read right after Start returns, with no wait between, so the first job has to be over by then.
  EXPECT_EQ(stopped, 1) << "the first search ended before the second began";
  job.Wait();
  EXPECT_EQ(hits, 20000u);
}

}  // namespace
}  // namespace folivra
