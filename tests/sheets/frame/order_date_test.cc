// The order date a sheet shows for the typed sheet date.
#include <gtest/gtest.h>

#include "sheets/frame/order_sheet_frame.h"

namespace zelvart {
namespace {

// Runs OrderDateText over a table of typed dates: a real calendar date with a four-digit year
// comes back zero-padded in the 年月日 form, and the other cases come back exactly as typed.
TEST(OrderDateTest, RealDatesAreSpelledOutAnythingElseStaysAsTyped) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"2024/3/5", "2024年03月05日"},
      {"2024-03-05", "2024年03月05日"},
      {"2024.12.31", "2024年12月31日"},
      {"2024年3月5日", "2024年03月05日"},
      {"2024/02/29", "2024年02月29日"},  // a leap year
      {"2023/02/29", "2023/02/29"},
      {"1900/02/29", "1900/02/29"},
      {"2000/02/29", "2000年02月29日"},
      {"2024/04/31", "2024/04/31"},
      {"2024/13/01", "2024/13/01"},
      {"2024/00/10", "2024/00/10"},
      {"24/03/05", "24/03/05"},  // a two-digit year
      {"2024/03-05", "2024/03-05"},
      {"2024/03/05/", "2024/03/05/"},
      {"2024/003/05", "2024/003/05"},
      {"令和6年3月5日", "令和6年3月5日"},
      {"来週", "来週"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(OrderDateText(c.typed), c.shown) << c.typed;
  // The second argument goes after the year and after the month, but not after the day. Text that
  // is no date does not receive it.
  EXPECT_EQ(OrderDateText("2024/3/5", " "), "2024年 03月 05日");
  EXPECT_EQ(OrderDateText("来週", " "), "来週");
}

}  // namespace
}  // namespace zelvart
