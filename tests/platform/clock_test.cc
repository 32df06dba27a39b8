// Tests of the injectable clock and the date and time texts.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace zelvart::platform {
namespace {

TEST(ClockTest, InstalledClockDrivesTheTexts) {
  auto fixed = std::make_shared<FixedClock>(LocalDateTime{2024, 3, 5, 7, 8, 9});
  SetClock(fixed);
  EXPECT_EQ(TodayText(), "2024/03/05");
  EXPECT_EQ(NowTimeText(), "07:08:09");
  fixed->Set({1999, 12, 31, 23, 59, 58});
  EXPECT_EQ(TodayText(), "1999/12/31");
  EXPECT_EQ(NowTimeText(), "23:59:58");
  SetClock(nullptr);
  LocalDateTime now = CurrentClock().Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_EQ(TodayText().size(), 10u);
}

}  // namespace
}  // namespace zelvart::platform
