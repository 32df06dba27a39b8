// Page counts of the sheets before they are drawn.
#include "sheets/page_count.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>

#include "host/element_geometry.h"
#include "host/text_utils.h"
#include "platform/numbers.h"
#include "sheets/frame/pager.h"
#include "sheets/sheet_text.h"
#include "sheets/sketch/shape_classification.h"
#include "sheets/slot_pager.h"

namespace zelvart {
namespace {

// Predicts page counts without drawing anything. CountPartListPages turns the layout number and
// option into a page kind and, except for kind 0, feeds the rows in their sheet order to a Pager
// or SlotPager, whose running state yields the count. Order matters, because a break can depend on
// the row before. PaginateGroups does the same for layout 13 and also measures page heights and
// the widest page from plate outlines and names.
constexpr double kInf = std::numeric_limits<double>::infinity();

const PlateRecord& Rec(const TallyResult& tally, std::int32_t index) {
  return tally.PlateTable[static_cast<std::size_t>(index)];
}

// Pages of `count` rows that break every n rows.
std::int32_t CountEveryN(std::int64_t count, std::int32_t n) {
  Pager pager(Pager::Rule::kEveryN, n);
  for (std::int64_t i = 0; i < count; ++i) pager.BeginsPage();
  return pager.Pages();
}

// Pages of a row order that breaks every n rows and whenever `key` changes.
template <class KeyFn>
std::int32_t CountByKey(const RowOrder& rows, std::int32_t n, KeyFn key) {
  Pager pager(Pager::Rule::kKeyOrFull, n, "xxxxx");
  for (std::int32_t r : rows) pager.BeginsPage(key(r));
  return pager.Pages();
}

}  // namespace

// The option counts for layouts 4 and 5 alone: layout 4 with option "3" gives kind 3, with any
// other option kind 0. A layout without a case, such as 13, also gives 0.
int PageKindOf(int layout_number, const std::string& option) {
  switch (layout_number) {
    case 2:
    case 3:
    case 6:
    case 9:  // pages break on the material as the sheet's do
      return 3;
    case 4:
      return option == "3" ? 3 : 0;
    case 5:
      if (option == "1") return 5;
      if (option == "2") return 52;
      if (option == "3") return 53;
      return 0;
    case 7:
      return 7;
    case 8:
      return 8;
    case 10:
      return 10;
    case 12:
      return 12;
    default:
      return 0;
  }
}

std::int32_t CountPartListPages(const engine::EngineDocument& doc, const TallyResult& tally,
                                const SheetSettings& settings, std::int32_t n) {
  if (n < 1) return 0;
  const int kind = PageKindOf(settings.layout_number, settings.layout_option);
  switch (kind) {
    case 0:
      // Counts part groups rather than ordered rows, so a group whose plate has a blank name,
      // which OrderRowsByName drops, still takes a row here.
      return CountEveryN(tally.PartGroupCount(), n);
    case 12:
      return CountEveryN(static_cast<std::int64_t>(OrderRowsByName(tally, settings, &doc).size()),
                         n);
    case 3:
      return CountByKey(OrderRowsByFields(tally, settings), n,
                        [&](std::int32_t r) { return Rec(tally, r).Material; });
    case 8:
      return CountByKey(OrderRowsByFields(tally, settings), n, [&](std::int32_t r) {
        return Rec(tally, r).Material + platform::FormatNumber(Rec(tally, r).Thickness);
      });
    case 10:
      return CountByKey(OrderRowsByMaterial(tally, settings), n, [&](std::int32_t r) {
        // Without by_material each row gets the same key, so no key change occurs between rows and
        // full pages alone cause breaks.
        return settings.by_material ? Rec(tally, r).Material : std::string("xxxxx");
      });
    case 53:
      // Kind 53 comes from layout 5 with option "3", for which OrderRowsByName sorts by plating
      // kind first; equal keys are therefore adjacent and each kind starts one run of pages.
      return CountByKey(OrderRowsByName(tally, settings, &doc), n,
                        [&](std::int32_t r) { return GetPlatingKind(doc, Rec(tally, r)); });
    case 52: {
      SlotPager pager(n, 1);
      for (std::int32_t r : OrderRowsByName(tally, settings, &doc))
        pager.Next(Rec(tally, r).PartName);
      return pager.Pages();
    }
    default:
      break;
  }
  // Kinds 5 and 7: two columns of n rows per page; plated rows fill their own pages.
  std::vector<std::int32_t> plated_list;
  // This call fills plated_list as well as returning the rows, so it must come before the lookup
  // set is built from that list.
  const RowOrder rows = OrderRowsWithPrefix(tally, settings, doc, plated_list);
  const std::unordered_set<std::int32_t> plated(plated_list.begin(), plated_list.end());
  const std::string start = TrimBlanks(settings.head_symbol);
  const std::string end = TrimBlanks(settings.order_sheet_number);
  SlotPager pager(n, 2);
  for (std::int32_t r : rows) {
    bool two_slots = false;
    if (kind == 5) {
      const PlateShape shape = ClassifyPlateShape(doc, Rec(tally, r), settings);
      // A catalogue shape with bend kind 2 takes two slots; kind 7 skips the classification and
      // keeps one slot per row.
      two_slots = shape.kind == PlateShapeKind::kCatalogue && shape.bend_kind == 2;
    }
    pager.Next(ValueBetweenDelimiters(Rec(tally, r).PartName, start, end), plated.count(r) > 0,
               two_slots);
  }
  return pager.Pages();
}

std::int32_t PaginateGroups(const TallyResult& tally, const SheetSettings& settings,
                            const RowOrder& rows, std::int32_t rows_per_page, double s,
                            std::vector<double>& page_heights, double& extent) {
  // Both outputs are reset before the early return, so a caller never sees values of an earlier
  // run.
  page_heights.clear();
  extent = 0;
  if (rows_per_page < 1) return 0;
  const std::string brackets = TrimBlanks(settings.name_brackets);
  Pager pager(Pager::Rule::kKeyOrFull, rows_per_page);
  std::int64_t k = 0;
  double x = 0;
  engine::EngineElementList copy;
  for (std::int32_t r : rows) {
    const PlateRecord& p = Rec(tally, r);
    // Relies on the first row beginning a page: page_heights.back() below needs at least one
    // entry.
    if (pager.BeginsPage(p.CutMethodCode)) {
      page_heights.push_back(297 * s);
      k = 0;
    }
    double min_x = kInf, min_y = kInf, max_x = -kInf, max_y = -kInf;
    copy.Clear();  // a reused list would keep items of the previous loop
    RotateLoopCopy(p.Elements, p.ElementCount(), p.CentroidX, p.CentroidY, 0, copy, 0);
    LoopExtents(min_x, min_y, max_x, max_y, copy, copy.Count());
    const double w0 = max_x - min_x;
    const double h0 = max_y - min_y;
    page_heights.back() = std::max(page_heights.back(), h0);
    const std::string name =
        settings.name_in_brackets ? TextBetweenBrackets(p.PartName, brackets) : p.PartName;
    double w = DisplayWidth(name) * 100 * s;
    if (w0 * s > w) w = w0 * s;
    // The width restarts on each page. With s = 1, two rows of widths 100 and 200 give 210 + 400 +
    // 500 = 1110.
    if (k == 0) x = 210 * s;
    x += 300 * s + w;
    extent = std::max(extent, x);
    ++k;
  }
  // Added after the loop so that plate heights are compared with the bare 297 × s. With s = 1, a
  // tallest plate of 400 gives 930.
  for (double& h : page_heights) h += 530 * s;
  return static_cast<std::int32_t>(page_heights.size());
}

}  // namespace zelvart
