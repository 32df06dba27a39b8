// Where the rows of a slot sheet go: columns of n slots, one or two columns a page, an empty slot
// between rows whose marks do not follow each other, rows that take two slots, and a new page
// after the plated rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvart {

class SlotPager {
 public:
  // Where one row goes.
  struct Place {
    bool new_page = false;    // the row begins a page (in its first column)
    bool new_column = false;  // the row begins the second column of the current page
    std::int32_t column = 0;  // 0 or 1
    std::int32_t slot = 0;    // the slot the row starts on, from 0 in its column
    // The slot of the row's later items: slot + 1 for a two-slot row that has room for it in
    // its column, else `slot`.
    std::int32_t second_slot = 0;
  };

  // Columns per page: 1 or 2. Slots per column below 1 place nothing (no pages).
  SlotPager(std::int32_t slots_per_column, int columns);

  // Places the next row of the order: `mark` is its row mark (an empty slot comes first when
  // the previous mark is not empty, does not follow it and the column is not full); a row that
  // is not plated after a plated one begins a page; a two-slot row never starts on a column's
  // last slot. Call once per row, in order.
  Place Next(std::string_view mark, bool plated = false, bool two_slots = false);

  std::int32_t Pages() const { return pages_; }

 private:
  std::int32_t slots_;
  int columns_;
  std::int32_t slot_ = 0;  // the next free slot of the current column
  std::int32_t column_ = 0;
  std::int32_t pages_ = 0;
  std::string previous_mark_;
  bool previous_plated_ = false;
};

}  // namespace zelvart
