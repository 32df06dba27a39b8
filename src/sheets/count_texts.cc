// Count texts of layout 11.
#include "sheets/count_texts.h"

#include <algorithm>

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

std::int32_t ParseCountText(std::string_view text, std::string_view names, std::int32_t& count) {
  std::string name;
  std::string digits;
  if (!SplitCountText(text, name, digits)) return -1;
  if (!digits.empty()) {
    std::int64_t v = 0;
    for (char c : digits) v = std::min<std::int64_t>(v * 10 + (c - '0'), 32767);
    count = static_cast<std::int32_t>(v);
  }
  std::int32_t position = 0;
  for (const std::string& item : SplitToArray(names, ",")) {
    if (TrimBlanks(item) == name) return position;
    ++position;
  }
  return -1;
}

std::vector<std::string> AssignCountTexts(const engine::EngineDocument& doc, TallyResult& tally,
                                          const std::vector<std::int32_t>& count_text_ids,
                                          int outline_colour) {
  std::vector<std::string> names;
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
    for (std::int32_t k = 0; k < tally.PlateCount(); ++k) {
      const PlateRecord& r = tally.PlateTable[static_cast<std::size_t>(k)];
      if (r.Colour != outline_colour) continue;
      const double d = Distance(centre.X(), centre.Y(), r.CentroidX, r.CentroidY);
      if (d < best) {
        best = d;
        nearest = k;
      }
    }
    if (nearest >= 0) {
      tally.PlateTable[static_cast<std::size_t>(nearest)].InnerElementIds.push_back(id);
    }
  }
  return OrderGivenItems(names);
}

}  // namespace zelvart
