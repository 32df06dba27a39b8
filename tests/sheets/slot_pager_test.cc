// Where the rows of the slot sheets go: columns, gaps, two-slot rows and plated pages.
#include "sheets/slot_pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvart {
namespace {

// A row: its mark, then "p" when plated and "2" when it takes two slots ("G3", "G4p", "G5 2").
// A place: "page.column.slot", with "-second" when the later items use another slot.
std::vector<std::string> Places(std::int32_t n, int columns, const std::vector<std::string>& rows,
                                std::int32_t* pages = nullptr) {
  // One pager takes all the rows in order, since each place depends on the rows before it; a new
  // call starts again from an empty first page.
  SlotPager pager(n, columns);
  std::vector<std::string> out;
  std::int32_t page = 0;
  for (const std::string& row : rows) {
    const std::string mark = row.substr(0, row.find(' '));
    // Flags are read only after the first space, so a "p" or "2" inside the mark itself is not
    // taken for one. A row without a space has no flags.
    const std::string flags = row.find(' ') == std::string::npos ? "" : row.substr(row.find(' '));
    const SlotPager::Place p = pager.Next(mark, flags.find('p') != std::string::npos,
                                          flags.find('2') != std::string::npos);
    // The first row placed already reports a new page, so page numbers in the result start at 1.
    if (p.new_page) ++page;
    // A new page implies its first column, so the pager reports one or the other, not both.
    EXPECT_FALSE(p.new_page && p.new_column);
    std::string s =
        std::to_string(page) + "." + std::to_string(p.column) + "." + std::to_string(p.slot);
    if (p.second_slot != p.slot) s += "-" + std::to_string(p.second_slot);
    out.push_back(s);
  }
  if (pages != nullptr) *pages = pager.Pages();
  // The pager's own count must equal the number of new pages it announced along the way.
  EXPECT_EQ(pager.Pages(), page);
  return out;
}

using Out = std::vector<std::string>;

TEST(SlotPagerTest, ColumnsGapsPlatedAndTwoSlotRows) {
  struct Case {
    const char* what;
    std::int32_t n;
    int columns;
    std::vector<std::string> rows;
    Out places;
  } cases[] = {
      {"two columns then a page",
       2,
       2,
       {"G1", "G2", "G3", "G4", "G5"},
       {"1.0.0", "1.0.1", "1.1.0", "1.1.1", "2.0.0"}},
      {"one column", 2, 1, {"G1", "G2", "G3"}, {"1.0.0", "1.0.1", "2.0.0"}},
      {"a gap between marks that do not follow",
       4,
       2,
       {"G1-1", "G1-2", "G1-5", "G1-6"},
       {"1.0.0", "1.0.1", "1.0.3", "1.1.0"}},
      {"no gap at a column's end, none on the first row",
       2,
       2,
       {"G1", "G2", "G9", "G10"},
       {"1.0.0", "1.0.1", "1.1.0", "1.1.1"}},
      {"a mark without digits always leaves a gap", 3, 2, {"AA", "AB"}, {"1.0.0", "1.0.2"}},
      {"a row after the plated rows begins a page",
       4,
       2,
       {"G1 p", "G2 p", "G3", "G4 p"},
       {"1.0.0", "1.0.1", "2.0.0", "2.0.1"}},
      {"plated rows end a page from the second column too",
       2,
       2,
       {"G1 p", "G2 p", "G3 p", "G4"},
       {"1.0.0", "1.0.1", "1.1.0", "2.0.0"}},
      {"a two-slot row takes two slots", 4, 2, {"G1 2", "G2"}, {"1.0.0-1", "1.0.2"}},
      {"a two-slot row never starts on a column's last slot",
       3,
       2,
       {"G1", "G2", "G3 2", "G4"},
       {"1.0.0", "1.0.1", "1.1.0-1", "1.1.2"}},
      // One slot a column: the row has no second slot, and its later items stay on its own.
      {"one slot a column", 1, 2, {"G1 2", "G2 2", "G3"}, {"1.0.0", "1.1.0", "2.0.0"}},
  };
  // Worked through for the gap case with 4 slots: G1-1 and G1-2 take slots 0 and 1, slot 2 stays
  // empty because G1-5 does not follow G1-2, G1-5 takes slot 3, and G1-6 opens the next column. In
  // the plated case only the step from plated G2 to unplated G3 turns the page; G4, plated again,
  // stays on it.
  for (const Case& c : cases) {
    EXPECT_EQ(Places(c.n, c.columns, c.rows), c.places) << c.what;
  }
}

TEST(SlotPagerTest, TenSlotsAColumn) {
  std::vector<std::string> rows;
  // Consecutive marks leave no gaps, so 21 rows fill two columns of 10 and put one row on a second
  // page.
  for (int i = 1; i <= 21; ++i) rows.push_back("G" + std::to_string(i));
  std::int32_t pages = 0;
  const Out places = Places(10, 2, rows, &pages);
  EXPECT_EQ(places[9], "1.0.9");
  EXPECT_EQ(places[10], "1.1.0");
  EXPECT_EQ(places[20], "2.0.0");
  EXPECT_EQ(pages, 2);
}

TEST(SlotPagerTest, NoSlotsPlaceNothing) {
  // With zero or negative slots a call to Next is still allowed, but it opens no page and the
  // count stays 0.
  for (std::int32_t n : {0, -3}) {
    SlotPager pager(n, 2);
    const SlotPager::Place p = pager.Next("G1");
    EXPECT_FALSE(p.new_page);
    EXPECT_EQ(pager.Pages(), 0);
  }
}

}  // namespace
}  // namespace zelvart
