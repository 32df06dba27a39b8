// Row placement of the slot sheets.
#include "sheets/slot_pager.h"

#include "sheets/sheet_text.h"

namespace zelvart {

// Places rows one after another, so calls must come in sheet order: a call compares its mark and
// plated flag with the previous row's, may leave a gap, and carries slot, column and page forward.
SlotPager::SlotPager(std::int32_t slots_per_column, int columns)
    : slots_(slots_per_column), columns_(columns) {}

SlotPager::Place SlotPager::Next(std::string_view mark, bool plated, bool two_slots) {
  Place place;
  if (slots_ < 1) return place;
  if (!previous_mark_.empty() && !HasConsecutiveMark(previous_mark_, mark) && slot_ != slots_) {
    ++slot_;
  }
  // A pair is not split: with 10 slots and slot_ at 9, it becomes 10, and the modulo test below
  // opens a new column or page.
  if (two_slots && slot_ == slots_ - 1) ++slot_;
  previous_mark_ = mark;
  place.new_page = previous_plated_ && !plated;
  previous_plated_ = plated;
  if (!place.new_page && slot_ % slots_ == 0) {
    if (pages_ > 0 && column_ == 0 && columns_ == 2) {
      place.new_column = true;
      column_ = 1;
      slot_ = 0;
    } else {
      place.new_page = true;
    }
  }
  if (place.new_page) {
    ++pages_;
    column_ = 0;
    slot_ = 0;
  }
  place.column = column_;
  place.slot = slot_;
  place.second_slot = two_slots && slot_ < slots_ - 1 ? slot_ + 1 : slot_;
  slot_ = place.second_slot + 1;
  return place;
}

}  // namespace zelvart
