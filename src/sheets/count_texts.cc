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
  // The records of the outline colour by the x of their centroids: a text's nearest record is
  // searched outwards from its own x until the x distance alone exceeds the best distance.
  std::vector<std::int32_t> by_x;
  for (std::int32_t k = 0; k < tally.PlateCount(); ++k) {
    if (tally.PlateTable[static_cast<std::size_t>(k)].Colour == outline_colour) by_x.push_back(k);
  }
  const auto cx = [&](std::int32_t k) {
    return tally.PlateTable[static_cast<std::size_t>(k)].CentroidX;
  };
  std::stable_sort(by_x.begin(), by_x.end(),
                   [&](std::int32_t a, std::int32_t b) { return cx(a) < cx(b); });

  std::vector<std::string> names;
  std::unordered_map<std::int32_t, std::int32_t> owner;  // count text id -> its record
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
    double best = 999999999;
    std::int32_t nearest = -1;
    const auto consider = [&](std::int32_t k) {
      const PlateRecord& r = tally.PlateTable[static_cast<std::size_t>(k)];
      const double d = Distance(centre.X(), centre.Y(), r.CentroidX, r.CentroidY);
      if (d < best || (d == best && nearest >= 0 && k < nearest)) {
        best = d;
        nearest = k;
      }
    };
    const auto start = std::lower_bound(by_x.begin(), by_x.end(), centre.X(),
                                        [&](std::int32_t k, double x) { return cx(k) < x; });
    for (auto it = start; it != by_x.end() && cx(*it) - centre.X() <= best; ++it) consider(*it);
    for (auto it = start; it != by_x.begin() && centre.X() - cx(*(it - 1)) <= best; --it) {
      consider(*(it - 1));
    }
    if (nearest >= 0) owner[id] = nearest;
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
