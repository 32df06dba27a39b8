// Part grouping and the duplicate part-name search.
#include "tally/part_grouping.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text.h"
#include "tally/same_shape.h"

namespace zelvart {

namespace {

// Appends `text` to `key` so that keys of different texts always differ (its length first).
void AppendKeyPart(std::string& key, std::string_view text) {
  key += std::to_string(text.size());
  key += ':';
  key += text;
}

}  // namespace

std::vector<std::vector<std::int32_t>> GroupParts(const std::vector<PlateRecord>& table,
                                                  const TallySettings& settings,
                                                  TallyProgress* progress) {
  std::vector<std::vector<std::int32_t>> groups;
  const std::size_t n = table.size();
  // Two plates can only group when their names (when names split groups), element counts,
  // materials and thickness labels are equal: each plate gets the number of its class of those,
  // and is compared only with the plates of its class whose areas lie near its own.
  struct Plate {
    std::int32_t class_number;
    std::int32_t index;
    double area;
  };
  std::vector<Plate> plates;
  std::vector<std::int32_t> class_of(n, -1);
  {
    std::unordered_map<std::string, std::int32_t> classes;
    classes.reserve(n);
    std::string key;
    for (std::size_t i = 0; i < n; ++i) {
      const PlateRecord& r = table[i];
      if (r.Colour != settings.outline_colour || r.ParentIndex >= 0) continue;
      key.clear();
      if (settings.split_same_shape_by_name) AppendKeyPart(key, platform::ToFullWidth(r.PartName));
      AppendKeyPart(key, platform::ToFullWidth(r.Material));
      AppendKeyPart(key, platform::ToFullWidth(r.ThicknessLabel));
      key += std::to_string(r.ElementCount());
      class_of[i] =
          classes.try_emplace(key, static_cast<std::int32_t>(classes.size())).first->second;
      plates.push_back({class_of[i], static_cast<std::int32_t>(i), r.Area});
    }
  }
  // By class, then by ascending area: the plates of a class form one run, and the plates that
  // may join a plate lie in one stretch of its run.
  std::stable_sort(plates.begin(), plates.end(), [](const Plate& a, const Plate& b) {
    if (a.class_number != b.class_number) return a.class_number < b.class_number;
    return a.area < b.area;
  });
  std::vector<std::size_t> place(n), run_end(plates.size());
  for (std::size_t k = plates.size(); k-- > 0;) {
    place[static_cast<std::size_t>(plates[k].index)] = k;
    const bool last =
        k + 1 == plates.size() || plates[k].class_number != plates[k + 1].class_number;
    run_end[k] = last ? k + 1 : run_end[k + 1];
  }
  // The next place at or after k whose plate is not grouped yet: grouped plates are skipped over
  // once, whichever plate's stretch they lie in.
  std::vector<std::size_t> next(plates.size() + 1);
  for (std::size_t k = 0; k < next.size(); ++k) next[k] = k;
  const auto ungrouped_from = [&next](std::size_t k) {
    while (next[k] != k) {
      next[k] = next[next[k]];
      k = next[k];
    }
    return k;
  };
  // Made when a first pair of plates comes to the shape test (none may: names apart).
  std::optional<ShapeComparer> shapes;
  std::vector<bool> grouped(n, false);
  PercentReporter percent(progress, n);
  for (std::size_t ui = 0; ui < n; ++ui) {
    percent.At(ui);
    if (grouped[ui] || class_of[ui] < 0 || table[ui].PartName.empty()) continue;
    const std::int32_t i = static_cast<std::int32_t>(ui);
    const Plate& pi = plates[place[ui]];
    std::vector<std::int32_t> row{i};
    // Only plates whose area is within 0.1 of this one's can join.
    const auto run = plates.begin() + static_cast<std::ptrdiff_t>(place[ui]);
    const auto run_begin =
        std::lower_bound(plates.begin(), run, pi.class_number,
                         [](const Plate& a, std::int32_t c) { return a.class_number < c; });
    const std::size_t end = run_end[place[ui]];
    std::size_t k = static_cast<std::size_t>(
        std::lower_bound(run_begin, run, pi.area - 0.1,
                         [](const Plate& a, double v) { return a.area < v; }) -
        plates.begin());
    for (k = ungrouped_from(k); k < end; k = ungrouped_from(k + 1)) {
      const Plate& pj = plates[k];
      if (pj.area >= pi.area + 0.1) break;
      if (pj.index == i || !(std::fabs(pi.area - pj.area) < 0.1)) continue;
      if (!shapes) shapes.emplace(table, settings.bolt_hole_colour, settings.cutout_colour);
      if (shapes->IsSameShape(i, pj.index) != 1) continue;
      row.push_back(pj.index);
    }
    std::sort(row.begin() + 1, row.end());
    for (const std::int32_t m : row) {
      grouped[static_cast<std::size_t>(m)] = true;
      next[place[static_cast<std::size_t>(m)]] = place[static_cast<std::size_t>(m)] + 1;
    }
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
