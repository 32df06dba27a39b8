// Where the pages of a sheet begin along its row order: every n rows of the whole order, or
// whenever a page is full or the rows' page key changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvart {

class Pager {
 public:
  enum class Rule {
    kEveryN,     // a page begins at every n-th row of the order (0, n, 2n ...)
    kKeyOrFull,  // a page begins when the key differs from the previous row's or the page is full
  };
  // `first_key` stands for the key of the row before the first one. Rows per page below 1 make
  // no pages (BeginsPage is then never true).
  Pager(Rule rule, std::int32_t rows_per_page, std::string first_key = "");

  // Whether the next row of the order, with `key`, begins a page. Call once per row, in order.
  bool BeginsPage(std::string_view key = {});
  std::int32_t Pages() const { return pages_; }

 private:
  Rule rule_;
  std::int32_t rows_per_page_;
  std::string previous_key_;
  std::int64_t index_ = 0;        // rows seen
  std::int64_t row_on_page_ = 0;  // rows on the current page
  std::int32_t pages_ = 0;
};

}  // namespace zelvart
