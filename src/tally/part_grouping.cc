// Part grouping and the duplicate part-name search.
#include "tally/part_grouping.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tally/same_shape.h"

namespace zelvart {

std::vector<std::vector<std::int32_t>> GroupParts(const std::vector<PlateRecord>& table,
                                                  const TallySettings& settings,
                                                  TallyProgress* progress) {
  std::vector<std::vector<std::int32_t>> groups;
  const std::size_t n = table.size();
  // The compared texts, once per record (the names only when they are compared).
  std::vector<std::string> name(n), material(n), label(n);
  std::vector<std::int32_t> plates;  // plate indices by ascending area
  for (std::size_t i = 0; i < n; ++i) {
    const PlateRecord& r = table[i];
    if (r.Colour != settings.outline_colour || r.ParentIndex >= 0) continue;
    if (settings.split_same_shape_by_name) name[i] = platform::ToFullWidth(r.PartName);
    material[i] = platform::ToFullWidth(r.Material);
    label[i] = platform::ToFullWidth(r.ThicknessLabel);
    plates.push_back(static_cast<std::int32_t>(i));
  }
  std::vector<bool> is_plate(n, false);
  for (const std::int32_t i : plates) is_plate[static_cast<std::size_t>(i)] = true;
  std::stable_sort(plates.begin(), plates.end(), [&](std::int32_t a, std::int32_t b) {
    return table[static_cast<std::size_t>(a)].Area < table[static_cast<std::size_t>(b)].Area;
  });
  const ShapeComparer shapes(table, settings.bolt_hole_colour, settings.cutout_colour);
  std::vector<bool> grouped(n, false);
  PercentReporter percent(progress, n);
  for (std::size_t ui = 0; ui < n; ++ui) {
    percent.At(ui);
    const PlateRecord& ri = table[ui];
    if (grouped[ui] || !is_plate[ui] || ri.PartName.empty()) continue;
    const std::int32_t i = static_cast<std::int32_t>(ui);
    std::vector<std::int32_t> row{i};
    // Only plates whose area is within 0.1 of this one's can join.
    auto first = std::lower_bound(
        plates.begin(), plates.end(), ri.Area - 0.1,
        [&](std::int32_t a, double v) { return table[static_cast<std::size_t>(a)].Area < v; });
    for (auto it = first; it != plates.end(); ++it) {
      const std::size_t uj = static_cast<std::size_t>(*it);
      const PlateRecord& rj = table[uj];
      if (rj.Area >= ri.Area + 0.1) break;
      if (uj == ui || grouped[uj]) continue;
      if (settings.split_same_shape_by_name && name[ui] != name[uj]) continue;
      if (!(std::fabs(ri.Area - rj.Area) < 0.1)) continue;
      if (ri.ElementCount() != rj.ElementCount()) continue;
      if (material[ui] != material[uj] || label[ui] != label[uj]) continue;
      if (shapes.IsSameShape(i, *it) != 1) continue;
      row.push_back(*it);
    }
    std::sort(row.begin() + 1, row.end());
    for (const std::int32_t m : row) grouped[static_cast<std::size_t>(m)] = true;
    groups.push_back(std::move(row));
  }
  return groups;
}

std::string FindDuplicatePartNames(const std::vector<PlateRecord>& table, int outline_colour) {
  std::vector<std::string> keys(table.size());
  std::vector<std::int32_t> named;  // ascending
  for (std::size_t i = 0; i < table.size(); ++i) {
    const PlateRecord& r = table[i];
    if (r.PartName.empty() || r.Colour != outline_colour) continue;
    keys[i] = platform::Trim(platform::ToFullWidth(r.PartName));
    named.push_back(static_cast<std::int32_t>(i));
  }
  // Equal names end up side by side, each run still ascending (the sort is stable).
  std::stable_sort(named.begin(), named.end(), [&keys](std::int32_t a, std::int32_t b) {
    return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
  });
  std::vector<std::vector<std::int32_t>> sets;
  for (std::size_t begin = 0; begin < named.size();) {
    const std::string& key = keys[static_cast<std::size_t>(named[begin])];
    std::size_t end = begin + 1;
    while (end < named.size() && keys[static_cast<std::size_t>(named[end])] == key) ++end;
    if (end - begin >= 2)
      sets.emplace_back(named.begin() + static_cast<std::ptrdiff_t>(begin),
                        named.begin() + static_cast<std::ptrdiff_t>(end));
    begin = end;
  }
  // In the order of their first records (no two sets share one).
  std::sort(sets.begin(), sets.end(),
            [](const auto& a, const auto& b) { return a.front() < b.front(); });
  std::string out;
  for (const std::vector<std::int32_t>& set : sets) {
    if (!out.empty()) out += '$';
    out += JoinIds(set);
  }
  return out;
}

}  // namespace zelvart
