// The places of a drawing's live elements by their extents.
#include "engine/element_places.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelvart::engine {
namespace {

// Cells of the largest level are 2^kMaxLevel times those of level 0; an element larger than
// that is kept with the elements without finite extents.
constexpr int kMaxLevel = 60;
// Cell numbers are clamped to this range (an element far out shares the edge cells).
constexpr double kMaxCell = 1 << 30;
// Cells of level 0 are this many times the middle element's size.
constexpr double kBaseCells = 16;

float Down(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (!(v > -kMax)) return -std::numeric_limits<float>::max();
  if (v >= kMax) return std::numeric_limits<float>::max();
  float f = static_cast<float>(v);
  if (static_cast<double>(f) > v) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}

float Up(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (!(v < kMax)) return std::numeric_limits<float>::max();
  if (v <= -kMax) return -std::numeric_limits<float>::max();
  float f = static_cast<float>(v);
  if (static_cast<double>(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}

// floor, not truncation, keeps cells equally wide across zero: -5 in cells of 16 gives -1, not 0.
// The clamp comes before the cast, since converting a double outside the int32 range is undefined.
std::int32_t Cell(double v, double size) {
  return static_cast<std::int32_t>(std::clamp(std::floor(v / size), -kMaxCell, kMaxCell));
}

// cy goes through uint32 so that a negative one does not fill the x half with ones: cell (2, -1)
// packs to 0x00000002FFFFFFFF.
std::uint64_t Key(std::int32_t cx, std::int32_t cy) {
  return (std::uint64_t{static_cast<std::uint32_t>(cx)} << 32) | static_cast<std::uint32_t>(cy);
}

}  // namespace

double ElementPlaces::CellSize(int level) const { return std::ldexp(base_, level); }

// The two empty results must be told apart: a dead or absent slot leaves `unplaced` false and is
// dropped, while a live element with missing or not-a-number extents sets it and stays in every
// query's answer.
ElementPlaces::Box ElementPlaces::Current(const SlotTable& table, std::size_t i, bool& unplaced) {
  unplaced = false;
  const ElementSlot* s = table.Find(i);
  if (s == nullptr || !s->alive) return {1, 1, 0, 0};
  const std::optional<EngineBox> e = s->element.Extents();
  if (!e || std::isnan(e->min.x) || std::isnan(e->min.y) || std::isnan(e->max.x) ||
      std::isnan(e->max.y)) {
    unplaced = true;
    return {1, 1, 0, 0};
  }
  return {Down(e->min.x), Down(e->min.y), Up(e->max.x), Up(e->max.y)};
}

// Doubles the cell size from base_ until it covers the longer side: with base_ 16 and a side of
// 40, 16 and 32 are too small and 64 gives level 2. The result depends on base_, so base_ may
// change only while no element is chained.
bool ElementPlaces::CellOf(const Box& b, int& level, std::uint64_t& key) const {
  const double extent =
      std::max(static_cast<double>(b.x1) - b.x0, static_cast<double>(b.y1) - b.y0);
  level = 0;
  double size = base_;
  while (extent > size) {
    if (++level > kMaxLevel) return false;
    size *= 2;
  }
  key = Key(Cell(b.x0, size), Cell(b.y0, size));
  return true;
}

ElementPlaces::Entry& ElementPlaces::Hold(std::int32_t id, const Box& b) {
  const auto i = static_cast<std::size_t>(id) - 1;
  if (i / kPage >= pages_.size()) pages_.resize(i / kPage + 1);
  Page& page = pages_[i / kPage];
  if (!page.entries) page.entries = std::make_unique<Entry[]>(kPage);
  Entry& e = page.entries[i % kPage];
  // Only an empty entry (x0 > x1) raises the count. Comparisons with not-a-number are false, so an
  // id already kept unplaced is not counted twice.
  if (e.box.x0 > e.box.x1) ++page.held;
  e.box = b;
  return e;
}

void ElementPlaces::Release(std::int32_t id) {
  const auto i = static_cast<std::size_t>(id) - 1;
  Page& page = pages_[i / kPage];
  page.entries[i % kPage] = Entry();
  if (--page.held == 0) page.entries.reset();
}

std::size_t ElementPlaces::PagesInMemory() const {
  return static_cast<std::size_t>(std::count_if(
      pages_.begin(), pages_.end(), [](const Page& page) { return page.entries != nullptr; }));
}

// The id must not be in a chain or in unplaced_ yet: CatchUp calls Remove first and Build starts
// empty. Otherwise its old links would be overwritten and the old chain broken.
void ElementPlaces::Place(std::int32_t id, const Box& b) {
  int level = 0;
  std::uint64_t key = 0;
  if (!CellOf(b, level, key)) {
    Hold(id, {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0});
    unplaced_.push_back(id);
    return;
  }
  Entry& e = Hold(id, b);
  // bounds_ only grows here and Remove leaves it alone, so it may be wider than what is left. That
  // makes Query's shortcut rarer, not wrong.
  if (bounds_.x0 > bounds_.x1) {
    bounds_ = b;
  } else {
    bounds_ = {std::min(bounds_.x0, b.x0), std::min(bounds_.y0, b.y0), std::max(bounds_.x1, b.x1),
               std::max(bounds_.y1, b.y1)};
  }
  if (levels_.size() <= static_cast<std::size_t>(level)) levels_.resize(level + 1);
  std::int32_t& head = levels_[level].heads[key];
  // The new element becomes the head, which needs no walk: with chain 5, 9, placing 7 gives 7, 5,
  // 9 and sets prev of 5 to 7. A new cell's head starts as 0, which ends the chain.
  e.prev = 0;
  e.next = head;
  if (head != 0) At(head).prev = id;
  head = id;
}

void ElementPlaces::Remove(std::int32_t id) {
  const Entry* e = Find(id);
  if (e == nullptr || e->box.x0 > e->box.x1) return;  // not placed
  const Box b = e->box;
  if (std::isnan(b.x0)) {
    unplaced_.erase(std::find(unplaced_.begin(), unplaced_.end(), id));
  } else {
    const std::int32_t next = e->next;
    const std::int32_t prev = e->prev;
    if (next != 0) At(next).prev = prev;
    if (prev != 0) {
      At(prev).next = next;
    } else {
      // Without a predecessor the element is its cell's head, so the map must change. The cell is
      // worked out again from the stored box, which works because base_ stays fixed between
      // builds.
      int level = 0;
      std::uint64_t key = 0;
      CellOf(b, level, key);
      auto& heads = levels_[level].heads;
      if (next != 0) {
        heads[key] = next;
      } else {
        // An emptied cell is dropped, so heads.size() counts occupied cells alone, which Query
        // weighs its lookups against.
        heads.erase(key);
      }
    }
  }
  Release(id);
}

void ElementPlaces::Build(const SlotTable& table) {
  pages_.clear();
  pages_.shrink_to_fit();
  levels_.clear();
  unplaced_.clear();
  unplaced_.shrink_to_fit();
  pending_.clear();
  pending_.shrink_to_fit();
  bounds_ = {1, 1, 0, 0};
  rebuild_ = false;
  changes_since_build_ = 0;
  placed_count_ = 0;
  // The live elements' boxes first (a list as long as they are), then level 0's cells as large
  // as the middle element: most elements lie in few cells of the lowest levels, and a small
  // query visits a handful of cells per level.
  struct Live {
    std::int32_t id;
    Box box;  // x0 > x1: no finite extents
  };
  std::vector<Live> live;
  std::vector<float> sizes;
  const std::size_t n = table.size();
  for (std::size_t i = table.NextInMemory(0); i < n; i = table.NextInMemory(i + 1)) {
    bool u = false;
    const Box b = Current(table, i, u);
    if (!u && b.x0 > b.x1) continue;
    live.push_back({static_cast<std::int32_t>(i) + 1, b});
    if (b.x0 <= b.x1) sizes.push_back(std::max(b.x1 - b.x0, b.y1 - b.y0));
  }
  base_ = 1.0;
  if (!sizes.empty()) {
    auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    // An even count takes the upper middle: sizes 1, 2, 3, 10 give 3 and cells of 48. A middle of
    // zero, a denormal or an overflowed infinity is not normal and leaves base_ at 1, since a cell
    // size of zero would never grow by doubling.
    if (std::isnormal(*middle)) base_ = kBaseCells * *middle;
  }
  sizes = {};
  for (const Live& l : live) {
    if (l.box.x0 > l.box.x1) {
      Hold(l.id, {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0});
      unplaced_.push_back(l.id);
    } else {
      Place(l.id, l.box);
    }
    // Unplaced elements count too. This number sets how many changes may pile up before the next
    // rebuild: with 5000 held the 5001st change triggers it, with 10 the 1025th.
    ++placed_count_;
  }
}

void ElementPlaces::CatchUp(const SlotTable& table) {
  if (rebuild_) {
    Build(table);
    return;
  }
  if (pending_.empty()) return;
  for (std::int32_t id : pending_) {
    // Remove comes first because it finds the old cell from the old box, which Hold overwrites.
    // The kind of change does not matter: a new id has nothing to remove, a dead one is not placed
    // again, and an id listed twice is moved twice.
    Remove(id);
    bool unplaced = false;
    const Box b = Current(table, static_cast<std::size_t>(id) - 1, unplaced);
    if (unplaced) {
      Hold(id, {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0});
      unplaced_.push_back(id);
    } else if (b.x0 <= b.x1) {
      Place(id, b);
    }
  }
  pending_.clear();
}

void ElementPlaces::Query(const SlotTable& table, const EngineBox& box,
                          std::vector<std::int32_t>& out) {
  CatchUp(table);
  out.clear();
  // Rounded outward like the stored boxes, so two boxes that meet in double still meet in float.
  const Box q{Down(box.min.x), Down(box.min.y), Up(box.max.x), Up(box.max.y)};
  const bool any_nan = std::isnan(box.min.x) || std::isnan(box.min.y) || std::isnan(box.max.x) ||
                       std::isnan(box.max.y);
  // A box around everything placed takes every element, in id order.
  if (any_nan || bounds_.x0 > bounds_.x1 ||
      (q.x0 <= bounds_.x0 && q.y0 <= bounds_.y0 && q.x1 >= bounds_.x1 && q.y1 >= bounds_.y1)) {
    for (std::size_t p = 0; p < pages_.size(); ++p) {
      const Entry* entries = pages_[p].entries.get();
      if (entries == nullptr) continue;
      for (std::size_t j = 0; j < kPage; ++j) {
        const Box& b = entries[j].box;
        // Written with ! so that unplaced entries, whose x0 is not a number, are taken as well.
        // Walking the pages already gives ascending ids, so no sort is needed.
        if (!(b.x0 > b.x1)) out.push_back(static_cast<std::int32_t>(p * kPage + j) + 1);
      }
    }
    return;
  }
  auto take = [&](std::int32_t id) {
    while (id != 0) {
      const Entry& e = At(id);
      const Box& b = e.box;
      if (b.x0 <= q.x1 && q.x0 <= b.x1 && b.y0 <= q.y1 && q.y0 <= b.y1) out.push_back(id);
      id = e.next;
    }
  };
  for (std::size_t level = 0; level < levels_.size(); ++level) {
    const auto& heads = levels_[level].heads;
    if (heads.empty()) continue;
    const double size = CellSize(static_cast<int>(level));
    // An element lies in the cell of its lower corner and reaches at most one cell on (two
    // with rounding): the cells from two before the query's lower corner to one after its upper.
    const std::int64_t x0 = std::int64_t{Cell(q.x0, size)} - 2,
                       x1 = std::int64_t{Cell(q.x1, size)} + 1;
    const std::int64_t y0 = std::int64_t{Cell(q.y0, size)} - 2,
                       y1 = std::int64_t{Cell(q.y1, size)} + 1;
    // Looks up cells one by one only when that takes no more steps than visiting every occupied
    // cell: with cells of 16, a query from 20 to 50 both ways spans cells -1 to 4, so 36 lookups,
    // and a level with 20 occupied cells is walked whole.
    if (static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) >
        static_cast<double>(heads.size())) {
      for (const auto& [key, head] : heads) take(head);
      continue;
    }
    for (std::int64_t y = y0; y <= y1; ++y) {
      for (std::int64_t x = x0; x <= x1; ++x) {
        const auto it = heads.find(Key(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)));
        if (it != heads.end()) take(it->second);
      }
    }
  }
  // Chains hold no unplaced ids and no id lies in two chains, so nothing appears twice. The cells
  // come in no id order, hence the sort.
  out.insert(out.end(), unplaced_.begin(), unplaced_.end());
  std::sort(out.begin(), out.end());
}

std::size_t ElementPlaces::Bytes() const {
  std::size_t bytes = sizeof(*this) + pages_.capacity() * sizeof(Page) +
                      PagesInMemory() * kPage * sizeof(Entry) +
                      (unplaced_.capacity() + pending_.capacity()) * sizeof(std::int32_t) +
                      levels_.capacity() * sizeof(Level);
  // A hashed cell: its node (key, head, link, cached nothing) and its bucket.
  constexpr std::size_t kCellBytes = 2 * sizeof(void*) + sizeof(std::uint64_t) + sizeof(void*);
  for (const Level& level : levels_) {
    bytes += level.heads.size() * kCellBytes + level.heads.bucket_count() * sizeof(void*);
  }
  return bytes;
}

std::string ElementPlaces::Check(const SlotTable& table) {
  CatchUp(table);
  const std::size_t n = table.size();
  if (pages_.size() > (n + kPage - 1) / kPage) return "the places hold ids never handed out";
  for (const Page& page : pages_) {
    if (page.entries == nullptr) {
      if (page.held != 0) return "a page out of memory counts elements";
      continue;
    }
    std::uint32_t held = 0;
    for (std::size_t j = 0; j < kPage; ++j) {
      if (!(page.entries[j].box.x0 > page.entries[j].box.x1)) ++held;
    }
    if (held == 0) return "a page in memory holds no element";
    if (held != page.held) return "a page's count of elements is off";
  }
  std::size_t chained = 0;
  for (std::size_t level = 0; level < levels_.size(); ++level) {
    for (const auto& [key, head] : levels_[level].heads) {
      if (head == 0 || Find(head) == nullptr || At(head).prev != 0) {
        return "a cell's chain does not start at its head";
      }
      for (std::int32_t id = head; id != 0; id = At(id).next) {
        int l = 0;
        std::uint64_t k = 0;
        if (Find(id) == nullptr || !CellOf(At(id).box, l, k) ||
            static_cast<std::size_t>(l) != level || k != key) {
          return "element " + std::to_string(id) + " lies in another cell than its box";
        }
        if (++chained > n) return "a cell's chain runs in a circle";
      }
    }
  }
  std::size_t placed = 0;
  for (std::size_t i = 0; i < n; ++i) {
    bool unplaced = false;
    const Box want = Current(table, i, unplaced);
    const Box have = BoxOf(static_cast<std::int32_t>(i) + 1);
    const std::string which = "element " + std::to_string(i + 1);
    const bool listed = std::find(unplaced_.begin(), unplaced_.end(),
                                  static_cast<std::int32_t>(i) + 1) != unplaced_.end();
    if (std::isnan(have.x0)) {
      if (!listed) return which + " is kept unplaced but not listed";
      // A live element too large for every level has a valid box yet is kept here, so only a dead
      // one is a fault.
      if (!unplaced && want.x0 > want.x1) return which + " is kept though not alive";
      continue;
    }
    if (listed) return which + " is listed unplaced but placed";
    if (unplaced) return which + " has no finite extents but is placed";
    if ((want.x0 > want.x1) != (have.x0 > have.x1)) return which + " is placed wrongly alive";
    if (want.x0 > want.x1) continue;
    if (want.x0 != have.x0 || want.y0 != have.y0 || want.x1 != have.x1 || want.y1 != have.y1) {
      return which + " is placed at an old box";
    }
    ++placed;
  }
  // Every id walked above matched its own cell, but a placed element missing from its chain shows
  // only in this comparison of counts.
  if (placed != chained) return "the cells hold other elements than those placed";
  return "";
}

}  // namespace zelvart::engine
