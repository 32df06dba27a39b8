// Tests of the percentage line of the tally's progress window.
#include "tally/tally_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/numbers.h"
#include "tally/tally_fixture.h"

namespace zelvart::tally_testing {
namespace {

// Every item k of n reported, against the percentage worked out for each item: each change
// shows once, in order, whether or not the reporter skips the items that cannot change it.
TEST(PercentReporterTest, ShowsEachPercentageOnceAsEveryItemWouldGiveIt) {
  for (const std::size_t n : {0u, 1u, 2u, 3u, 7u, 99u, 199u, 200u, 201u, 999u, 28367u, 100003u}) {
    RecordingProgress progress;
    PercentReporter reporter(&progress, n);
    std::vector<std::string> expected;
    int last = -1;
    const double total = n == 0 ? 1 : static_cast<double>(n);
    for (std::size_t k = 0; k <= n; ++k) {
      reporter.At(k);
      const int p =
          static_cast<int>(platform::RoundHalfEven(static_cast<double>(k) / total * 100.0));
      if (p != last) expected.push_back("Message " + ProgressMessage(p));
      last = p;
    }
    EXPECT_EQ(progress.log, expected) << n << " items";
  }
}

// Items in any order (the element pass reports element ids in its sorted order): the messages
// are those of working out every item.
TEST(PercentReporterTest, ItemsInAnyOrderGiveTheMessagesOfEveryItem) {
  for (const std::size_t n : {5u, 250u, 28367u}) {
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k <= n; k += 2) order.push_back(k);
    for (std::size_t k = n - n % 2 - 1; k < n; k -= 2) order.push_back(k);  // odd ones backwards
    for (std::size_t k = 0; k <= n; k += 7) order.push_back((k * 7919) % (n + 1));
    RecordingProgress progress;
    PercentReporter reporter(&progress, n);
    std::vector<std::string> expected;
    int last = -1;
    for (const std::size_t k : order) {
      reporter.At(k);
      const int p = static_cast<int>(
          platform::RoundHalfEven(static_cast<double>(k) / static_cast<double>(n) * 100.0));
      if (p != last) expected.push_back("Message " + ProgressMessage(p));
      last = p;
    }
    EXPECT_EQ(progress.log, expected) << n << " items";
  }
}

}  // namespace
}  // namespace zelvart::tally_testing
