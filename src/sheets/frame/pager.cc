// Where the pages of a sheet begin along its row order.
#include "sheets/frame/pager.h"

#include <utility>

namespace zelvart {

Pager::Pager(Rule rule, std::int32_t rows_per_page, std::string first_key)
    : rule_(rule), rows_per_page_(rows_per_page), previous_key_(std::move(first_key)) {}

bool Pager::BeginsPage(std::string_view key) {
  if (rows_per_page_ < 1) return false;
  bool begins = false;
  if (rule_ == Rule::kEveryN) {
    begins = index_ % rows_per_page_ == 0;
  } else {
    begins = key != previous_key_ || row_on_page_ % rows_per_page_ == 0;
    previous_key_ = key;
  }
  ++index_;
  if (begins) {
    ++pages_;
    row_on_page_ = 0;
  }
  ++row_on_page_;
  return begins;
}

}  // namespace zelvart
