// Count texts of layout 11.
#include "sheets/count_texts.h"

#include <algorithm>
#include <unordered_map>

#include "engine/element.h"
#include "host/plane_geometry.h"
#include "host/text_utils.h"
#include "platform/text.h"
#include "sheets/row_order.h"
#include "sheets/sheet_text.h"
#include "tally/plate_locator.h"
#include "tally/record_loops.h"

namespace zelvart {
namespace {

// Splits a count text into its name and count digits (both empty when it has none).
bool SplitCountText(std::string_view text, std::string& name, std::string& digits) {
  const std::u32string cps = platform::ToCodePoints(TrimBlanks(text));
  std::size_t blank = 0;
  while (blank < cps.size() && !IsAnyBlank(cps[blank])) ++blank;
  if (blank == cps.size() || blank == 0) return false;
  name = platform::FromCodePoints(std::u32string_view(cps).substr(0, blank));
  digits.clear();
  std::size_t i = blank;
  while (i < cps.size() && IsAnyBlank(cps[i])) ++i;
  for (; i < cps.size() && IsAnyDigit(cps[i]); ++i) {
    digits.push_back(static_cast<char>('0' + DigitValue(cps[i])));
  }
  return true;
}

}  // namespace

std::int32_t ParseCountText(std::string_view text, const std::vector<std::string>& names,
                            std::int32_t& count) {
  std::string name;
  std::string digits;
  if (!SplitCountText(text, name, digits)) return -1;
  if (!digits.empty()) {
    std::int64_t v = 0;
    for (char c : digits) v = std::min<std::int64_t>(v * 10 + (c - '0'), 32767);
    count = static_cast<std::int32_t>(v);
  }
  for (std::size_t position = 0; position < names.size(); ++position) {
    if (TrimBlanks(names[position]) == name) return static_cast<std::int32_t>(position);
  }
  return -1;
}

std::int32_t ParseCountText(std::string_view text, std::string_view names, std::int32_t& count) {
  return ParseCountText(text, SplitToArray(names, ","), count);
}

std::vector<std::string> AssignCountTexts(const engine::EngineDocument& doc, TallyResult& tally,
                                          const std::vector<std::int32_t>& count_text_ids,
                                          int outline_colour) {
  // Only the plates of a part group stand in a row of the sheet; a loop of the outline colour
  // in no group (a hole drawn in that colour) takes no count.
  std::vector<bool> in_row(tally.PlateTable.size(), false);
  for (const std::vector<std::int32_t>& members : tally.PartGroups) {
    for (std::int32_t m : members) {
      if (m >= 0 && m < tally.PlateCount() && tally.IsPlate(m, outline_colour)) {
        in_row[static_cast<std::size_t>(m)] = true;
      }
    }
  }
  const auto takes = [&](std::int32_t k) { return in_row[static_cast<std::size_t>(k)]; };
  const RecordLoops loops(tally.PlateTable);
  const PlateLocator locator(tally.PlateTable, loops, outline_colour);
  // The row plates by the x of their centroids: a text's nearest plate is searched outwards
  // from its own x until the x distance alone exceeds the best distance.
  std::vector<std::int32_t> by_x;
  for (std::int32_t k = 0; k < tally.PlateCount(); ++k) {
    if (takes(k)) by_x.push_back(k);
  }
  const auto cx = [&](std::int32_t k) {
    return tally.PlateTable[static_cast<std::size_t>(k)].CentroidX;
  };
  std::stable_sort(by_x.begin(), by_x.end(),
                   [&](std::int32_t a, std::int32_t b) { return cx(a) < cx(b); });

  const auto area = [&](std::int32_t k) {
    return tally.PlateTable[static_cast<std::size_t>(k)].Area;
  };
  // The smallest row plate whose loop holds p (on the loop counts as inside), -1 when none.
  const auto holding = [&](engine::Vec2 p) {
    std::int32_t found = -1;
    for (const PlateLocator::Hit& hit : locator.Locate(p)) {
      if (takes(hit.plate) && (found < 0 || area(hit.plate) < area(found))) found = hit.plate;
    }
    return found;
  };
  // The row plate whose centroid is nearest to p (the lowest index wins a tie), -1 when none.
  const auto nearest = [&](engine::Vec2 p) {
    double best = 999999999;
    std::int32_t found = -1;
    const auto consider = [&](std::int32_t k) {
      const PlateRecord& r = tally.PlateTable[static_cast<std::size_t>(k)];
      const double d = Distance(p.x, p.y, r.CentroidX, r.CentroidY);
      if (d < best || (d == best && found >= 0 && k < found)) {
        best = d;
        found = k;
      }
    };
    const auto start = std::lower_bound(by_x.begin(), by_x.end(), p.x,
                                        [&](std::int32_t k, double x) { return cx(k) < x; });
    for (auto it = start; it != by_x.end() && cx(*it) - p.x <= best; ++it) consider(*it);
    for (auto it = start; it != by_x.begin() && p.x - cx(*(it - 1)) <= best; --it) {
      consider(*(it - 1));
    }
    return found;
  };

  std::vector<std::string> names;
  std::unordered_map<std::int32_t, std::int32_t> owner;  // count text id -> its plate
  for (std::int32_t id : count_text_ids) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    std::string name;
    std::string digits;
    if (SplitCountText(el->TextString(), name, digits) && !digits.empty() &&
        std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
    const engine::EngineElement centre = el->Vertex(4);
    const engine::Vec2 at{centre.X(), centre.Y()};
    const std::int32_t plate = holding(at);
    if (const std::int32_t k = plate >= 0 ? plate : nearest(at); k >= 0) owner[id] = k;
  }
  for (std::int32_t k = 0; k < tally.PlateCount(); ++k) {
    std::vector<std::int32_t>& ids = tally.PlateTable[static_cast<std::size_t>(k)].InnerElementIds;
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [&](std::int32_t id) {
                               const auto o = owner.find(id);
                               return o != owner.end() && o->second != k;
                             }),
              ids.end());
  }
  for (std::int32_t id : count_text_ids) {
    const auto o = owner.find(id);
    if (o == owner.end()) continue;
    std::vector<std::int32_t>& ids =
        tally.PlateTable[static_cast<std::size_t>(o->second)].InnerElementIds;
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return OrderGivenItems(names);
}

}  // namespace zelvart
