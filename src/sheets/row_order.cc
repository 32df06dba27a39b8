// Row order of plates on the sheets.
#include "sheets/row_order.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "host/fixed_decimals.h"
#include "host/sorting.h"
#include "host/text_utils.h"
#include "platform/collation.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/sheet_text.h"

namespace zelvart {
namespace {

// One entry of a sort: its normalised key and what it stands for.
struct KeyedEntry {
  // Built with NormaliseRowKey, so that plain text collation puts numbers inside names in numeric
  // order.
  std::string key;
  // Index into PlateTable, the value that ends up in the row order.
  std::int32_t rep = -1;
  std::string prefix;  // sorted first, on its own (never glued to a name's leading digits)
};

bool IsPlateRecord(const TallyResult& tally, std::int32_t index) {
  // A record with a parent index is not a plate of its own and takes no row.
  return index >= 0 && index < tally.PlateCount() &&
         tally.PlateTable[static_cast<std::size_t>(index)].ParentIndex < 0;
}

const PlateRecord& Rec(const TallyResult& tally, std::int32_t index) {
  return tally.PlateTable[static_cast<std::size_t>(index)];
}

// The representatives that are plates, in part-group order.
std::vector<std::int32_t> PlateRepresentatives(const TallyResult& tally) {
  std::vector<std::int32_t> reps;
  reps.reserve(tally.PartGroups.size());
  for (const auto& group : tally.PartGroups) {
    // The first member speaks for its group: if it is not a plate, the whole group is left out.
    // The group order kept here is what later stable sorts fall back on for ties.
    if (!group.empty() && IsPlateRecord(tally, group.front())) reps.push_back(group.front());
  }
  return reps;
}

std::string PadLeft(std::string text, std::size_t width) {
  const std::size_t len = platform::Len(text);
  if (len < width) text.insert(0, width - len, ' ');
  return text;
}

// The trimmed material padded with blanks, or cut, to `width` characters.
std::string MaterialText(const std::string& material, std::size_t width) {
  std::string m = TrimBlanks(material);
  const std::size_t len = platform::Len(m);
  // The callers here pass at least the longest trimmed material as width, so they get padding and
  // no cut.
  if (len > width) return platform::Left(m, width);
  m.append(width - len, ' ');
  return m;
}

std::string RankText(std::size_t rank) { return PadLeft(std::to_string(rank), 5); }
// The thickness is written with one decimal, so values that differ by less can share a text. After
// normalising, 9 sorts before 12 because both whole parts are padded to ten digits.
std::string ThicknessText(double thickness) { return PadLeft(FormatFixed(thickness, 1), 10); }

// Sorts the entries by key (stable) and returns their representatives.
// The entries' order: by prefix, then by key; equal entries keep their order.
std::vector<std::size_t> EntryOrder(const std::vector<KeyedEntry>& entries) {
  std::vector<std::string> keys;
  keys.reserve(entries.size());
  for (const KeyedEntry& e : entries) keys.push_back(e.key);
  // The result holds positions in entries, not the entries themselves, so the prefix ranks below
  // can be looked up by the same positions.
  std::vector<std::size_t> order = platform::CollatedOrder(keys);
  const bool prefixed = std::any_of(entries.begin(), entries.end(),
                                    [](const KeyedEntry& e) { return !e.prefix.empty(); });
  if (!prefixed) return order;
  std::vector<std::string> prefixes;
  prefixes.reserve(entries.size());
  for (const KeyedEntry& e : entries) prefixes.push_back(NormaliseRowKey(e.prefix));
  std::vector<std::size_t> rank(entries.size(), 0);
  std::size_t r = 0;
  const std::vector<std::size_t> by_prefix = platform::CollatedOrder(prefixes);
  for (std::size_t k = 0; k < by_prefix.size(); ++k) {
    // Equal normalised prefixes share a rank. For prefixes "1", "0", "1" the middle entry gets
    // rank 0 and the other two rank 1.
    if (k > 0 && prefixes[by_prefix[k]] != prefixes[by_prefix[k - 1]]) ++r;
    rank[by_prefix[k]] = r;
  }
  // A stable sort is required here: it groups by prefix while keeping the key order already found
  // inside each group.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });
  return order;
}

RowOrder SortedRows(std::vector<KeyedEntry>& entries) {
  RowOrder rows;
  rows.reserve(entries.size());
  for (std::size_t i : EntryOrder(entries)) rows.push_back(entries[i].rep);
  return rows;
}

// Representatives with a non-empty trimmed part name, ordered by material rank and, within a
// rank, in part-group order; with the rank of each.
std::vector<std::pair<std::int32_t, std::size_t>> NamedByRank(const TallyResult& tally) {
  const std::vector<std::string> materials = BuildMaterialOrder(tally);
  std::unordered_map<std::string, std::size_t> rank_of;
  for (std::size_t i = 0; i < materials.size(); ++i) rank_of.emplace(materials[i], i);
  std::vector<std::pair<std::int32_t, std::size_t>> out;
  for (std::int32_t r : PlateRepresentatives(tally)) {
    const PlateRecord& p = Rec(tally, r);
    if (TrimBlanks(p.PartName).empty()) continue;
    // The lookup cannot fail, since BuildMaterialOrder walks the same representatives, including
    // those without a name, and uses the same untrimmed material.
    out.emplace_back(r, rank_of.at(p.Material));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  return out;
}

std::size_t LongestTrimmedMaterial(const TallyResult& tally) {
  std::size_t longest = 0;
  for (std::int32_t r : PlateRepresentatives(tally)) {
    longest = std::max(longest, platform::Len(TrimBlanks(Rec(tally, r).Material)));
  }
  return longest;
}

}  // namespace

std::string NormaliseRowKey(std::string_view raw) {
  // Works on code points, because a byte-wise scan would split full-width digits and other
  // multi-byte characters.
  const std::u32string cps = platform::ToCodePoints(raw);
  std::u32string padded;
  padded.reserve(cps.size() + 16);
  for (std::size_t i = 0; i < cps.size();) {
    if (!IsAnyDigit(cps[i])) {
      padded.push_back(cps[i++]);
      continue;
    }
    std::size_t j = i;
    while (j < cps.size() && IsAnyDigit(cps[j])) ++j;
    const std::size_t n = j - i;
    // Each run of digits is brought to ten places, so "PL2" sorts before "PL10" although "1" comes
    // before "2" as text.
    if (n < 10) padded.append(10 - n, U'0');
    // A run longer than ten digits keeps its last ten, so longer numbers that differ in the
    // leading digits alone get the same key.
    padded.append(cps, n > 10 ? j - 10 : i, n > 10 ? 10 : n);
    i = j;
  }
  std::string key;
  key.reserve(padded.size() * 3);
  for (char32_t c : padded) {
    // Blanks are dropped after the padding, so they still separate digit runs: "1 2" gives two
    // padded runs and "12" gives one, while "A 1" and "A1" share a key.
    if (IsAnyBlank(c)) continue;
    // Converts the padding zeros along with the rest, so half-width and full-width spellings of a
    // name compare as equal.
    key += platform::ToFullWidth(platform::FromCodePoints(std::u32string(1, c)));
  }
  return key;
}

std::vector<std::string> BuildMaterialOrder(const TallyResult& tally) {
  std::vector<SortItem> pairs;
  std::map<std::pair<std::string, double>, bool> seen;
  for (std::int32_t r : PlateRepresentatives(tally)) {
    const PlateRecord& p = Rec(tally, r);
    // Keeps one entry for each pair of material and thickness, whatever the number of groups that
    // use it.
    if (!seen.emplace(std::make_pair(p.Material, p.Thickness), true).second) continue;
    SortItem item;
    item.Key1 = p.Thickness;
    item.Text1 = p.Material;
    pairs.push_back(std::move(item));
  }
  std::vector<std::string> materials;
  std::map<std::string, bool> listed;
  for (const SortItem& item : SortByKeys(pairs, 1)) {
    // Materials are listed at their first appearance by thickness, which ranks each by its
    // thinnest plate: SS400 at 12, SM490 at 9 and SS400 at 6 give SS400, SM490.
    if (listed.emplace(item.Text1, true).second) materials.push_back(item.Text1);
  }
  return materials;
}

RowOrder OrderRowsByName(const TallyResult& tally, const SheetSettings& settings,
                         const engine::EngineDocument* doc) {
  std::vector<KeyedEntry> entries;
  for (std::int32_t r : PlateRepresentatives(tally)) {
    const PlateRecord& p = Rec(tally, r);
    const std::string name = TrimBlanks(p.PartName);
    // Plates with a blank name get no row, so the result can be shorter than the list of part
    // groups.
    if (name.empty()) continue;
    std::string prefix;
    if (settings.layout_number == 13) {
      // Puts rows of one cut method next to each other, which matters to PaginateGroups because it
      // starts a page at each change of this code.
      prefix = p.CutMethodCode;
    } else if (settings.layout_number == 5 && settings.layout_option == "3" && doc != nullptr) {
      // Needs the drawing; when doc is null, layout 5 with option "3" is ordered by name alone.
      prefix = GetPlatingKind(*doc, p);
    }
    entries.push_back({NormaliseRowKey(name), r, prefix});
  }
  return SortedRows(entries);
}

RowOrder OrderRowsByFields(const TallyResult& tally, const SheetSettings& settings) {
  // Materials are padded to the longest material plus one, so two materials never share a key
  // prefix however short the part names are.
  const std::size_t width = LongestTrimmedMaterial(tally) + 1;
  const bool customer_exception =
      settings.layout_option == "7" &&
      settings.option9_tooltip.find(kCustomerNameOrderTip) != std::string::npos;
  // The full key sorts by material rank, thickness and name. The short one drops rank and
  // thickness, so materials follow their text and thicknesses mix within a material.
  const bool full_key = !settings.mark_sort_by_name && !customer_exception;
  std::vector<KeyedEntry> entries;
  for (const auto& [r, rank] : NamedByRank(tally)) {
    const PlateRecord& p = Rec(tally, r);
    std::string raw = full_key ? RankText(rank) + MaterialText(p.Material, width) +
                                     ThicknessText(p.Thickness) + TrimBlanks(p.PartName)
                               : MaterialText(p.Material, width) + TrimBlanks(p.PartName);
    // No prefix is needed, since the material already leads the key.
    entries.push_back({NormaliseRowKey(raw), r, {}});
  }
  return SortedRows(entries);
}

RowOrder OrderRowsWithPrefix(const TallyResult& tally, const SheetSettings& settings,
                             const engine::EngineDocument& doc, std::vector<std::int32_t>& plated) {
  // The list is an output and is emptied first, so plates of an earlier call do not count as
  // plated.
  plated.clear();
  const KeywordMatcher plating(settings.plating_keywords);
  std::vector<KeyedEntry> entries;
  for (std::int32_t r : PlateRepresentatives(tally)) {
    const PlateRecord& p = Rec(tally, r);
    const std::string name = TrimBlanks(p.PartName);
    if (name.empty()) continue;
    // The flag sorts ahead of the name: "0" for plates with a plating keyword in an inner text
    // puts them before the "1" rows.
    std::string flag = "1";
    for (std::int32_t id : p.InnerElementIds) {
      const engine::EngineElement* el = doc.PeekElement(id);
      // Ids no longer in the drawing and elements other than texts cannot mark a plate as plated.
      if (el == nullptr || el->Kind() != engine::kKindText) continue;
      if (plating.Matches(el->TextString())) {
        flag = "0";
        plated.push_back(r);
        // Stops at the first match, so a plate with several matching texts enters the plated list
        // once.
        break;
      }
    }
    entries.push_back({NormaliseRowKey(name), r, flag});
  }
  std::vector<std::size_t> order = EntryOrder(entries);
  if (settings.layout_number == 5) {
    auto ends_in_k = [&](std::size_t i) {
      const std::string& k = entries[i].key;
      // Keys come out of NormaliseRowKey in full width, so a name ending in a half-width K is
      // matched by the first test.
      return k.ends_with("Ｋ") || k.ends_with("K");
    };
    // Moves names ending in K behind the others, across the plated flag too, and keeps the order
    // within both parts. Plated A1K and A2 with unplated B1 come out as A2, B1, A1K.
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return !ends_in_k(i); });
  }
  RowOrder rows;
  rows.reserve(order.size());
  for (std::size_t i : order) rows.push_back(entries[i].rep);
  return rows;
}

RowOrder OrderRowsByMaterial(const TallyResult& tally, const SheetSettings& settings) {
  std::vector<KeyedEntry> entries;
  // This branch keeps plates with a blank name, while the by-material branch below drops them
  // through NamedByRank.
  if (!settings.by_material) {
    for (std::int32_t r : PlateRepresentatives(tally)) {
      const PlateRecord& p = Rec(tally, r);
      const std::string name = TrimBlanks(p.PartName);
      entries.push_back(
          {NormaliseRowKey(settings.mark_sort_by_name ? name : ThicknessText(p.Thickness) + name),
           r,
           {}});
    }
    return SortedRows(entries);
  }
  const std::size_t width = LongestTrimmedMaterial(tally);
  for (const auto& [r, rank] : NamedByRank(tally)) {
    const PlateRecord& p = Rec(tally, r);
    // Sorting by mark uses material and name; otherwise rank and thickness come first and the name
    // decides among plates of equal thickness.
    std::string raw = settings.mark_sort_by_name
                          ? MaterialText(p.Material, width) + TrimBlanks(p.PartName)
                          : RankText(rank) + MaterialText(p.Material, width) +
                                ThicknessText(p.Thickness) + TrimBlanks(p.PartName);
    entries.push_back({NormaliseRowKey(raw), r, {}});
  }
  return SortedRows(entries);
}

std::vector<std::string> OrderGivenRows(std::string_view list) {
  return OrderGivenItems(SplitToArray(list, ","));
}

std::vector<std::string> OrderGivenItems(const std::vector<std::string>& given) {
  std::vector<std::string> items;
  std::vector<std::string> keys;
  for (const std::string& item : given) {
    // Blank and repeated items stay in the list, so the result has as many entries as the input.
    items.push_back(TrimBlanks(item));
    keys.push_back(NormaliseRowKey(items.back()));
  }
  std::vector<std::string> out;
  out.reserve(items.size());
  // Returns the trimmed items as given; the normalised keys serve for comparison alone.
  for (std::size_t i : platform::CollatedOrder(keys)) out.push_back(items[i]);
  return out;
}

namespace {

// The representatives by their bottom edge (ties in representative order), so the plate nearest
// above a top edge is found by one search instead of a pass over every representative.
class RowGroupFinder {
 public:
  explicit RowGroupFinder(const TallyResult& tally) : tally_(tally) {
    for (std::int32_t b : PlateRepresentatives(tally)) {
      const double bottom = Rec(tally, b).MinY;
      // Bottoms that are not finite are left out: a NaN would break the ordering that the sort and
      // the binary search depend on.
      if (std::isfinite(bottom)) by_bottom_.push_back({bottom, b});
    }
    std::stable_sort(by_bottom_.begin(), by_bottom_.end(),
                     [](const Entry& a, const Entry& b) { return a.bottom < b.bottom; });
  }

  std::int32_t Above(std::int32_t p) const {
    if (p < 0 || p >= tally_.PlateCount()) return -1;
    const double top = Rec(tally_, p).MaxY;
    if (!std::isfinite(top)) return -1;
    // Finds the first bottom strictly greater than the top, looking at heights alone and not at x.
    // With bottoms 0, 100 and 250, a top of 80 finds 100, and a top of exactly 100 finds 250.
    auto it = std::upper_bound(by_bottom_.begin(), by_bottom_.end(), top,
                               [](double t, const Entry& e) { return t < e.bottom; });
    // The plate itself never counts; the next one up (its gap no smaller) stands in.
    if (it != by_bottom_.end() && it->plate == p) ++it;
    // A gap of 999999 or more counts as nothing above and gives -1.
    if (it == by_bottom_.end() || !(it->bottom - top < 999999.0)) return -1;
    return it->plate;
  }

 private:
  struct Entry {
    double bottom;
    std::int32_t plate;
  };
  // Held by reference, so the tally must outlive the finder; the sorted bottoms are a snapshot
  // from construction and do not follow later changes.
  const TallyResult& tally_;
  std::vector<Entry> by_bottom_;
};

}  // namespace

std::int32_t FindRowGroup(const TallyResult& tally, std::int32_t p) {
  // Builds and sorts the whole list for one query; for many plates keep one finder, as
  // OrderRowsByGroup does.
  return RowGroupFinder(tally).Above(p);
}

RowOrder OrderRowsByGroup(const TallyResult& tally) {
  double top = -9999999.0;
  for (const PlateRecord& r : tally.PlateTable) top = std::max(top, r.MaxY);
  struct Row {
    double key;
    std::int32_t anchor;
    std::vector<std::int32_t> members;
  };
  // Row 0 collects the plates with nothing above them. It has no anchor and takes the highest top
  // of all records as its key, which places it first.
  std::vector<Row> rows{{top, -1, {}}};
  std::unordered_map<std::int32_t, std::size_t> row_of_anchor;
  const RowGroupFinder finder(tally);
  for (std::int32_t r : PlateRepresentatives(tally)) {
    const std::int32_t a = finder.Above(r);
    if (a == -1) {
      rows[0].members.push_back(r);
      continue;
    }
    // The row number is taken before the row is added, so it equals the place that the push below
    // fills. Plates with the same nearest plate above share a row.
    auto [it, added] = row_of_anchor.emplace(a, rows.size());
    if (added) rows.push_back({Rec(tally, a).MinY, a, {}});
    rows[it->second].members.push_back(r);
  }
  std::vector<SortItem> row_items;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SortItem item;
    // The sign is turned so that an ascending sort runs from the top down: keys 800, 500 and 200
    // become -800, -500 and -200.
    item.Key1 = -rows[i].key;
    item.Text1 = std::to_string(i);
    row_items.push_back(std::move(item));
  }
  RowOrder out;
  for (const SortItem& row_item : SortByKeys(row_items, 1)) {
    const Row& row = rows[std::stoul(row_item.Text1)];
    std::vector<SortItem> members;
    for (std::int32_t m : row.members) {
      SortItem item;
      // Within a row the plates run from left to right by their left edge.
      item.Key1 = Rec(tally, m).MinX;
      item.Text1 = std::to_string(m);
      members.push_back(std::move(item));
    }
    for (const SortItem& m : SortByKeys(members, 1)) out.push_back(std::stoi(m.Text1));
  }
  return out;
}

}  // namespace zelvart
