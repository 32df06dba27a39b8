// Cut-method codes of layout 13.
#include "sheets/cut_method_code.h"

#include "platform/text.h"
#include "sheets/sheet_text.h"
#include "tally/plate_size.h"

namespace zelvart {

// Classes the first plate of each part group by shape, cut-out and hole text, and stores the
// result in its record. AssignCutMethodCodes drives the steps: size first, then the two searches
// through the plate's elements, then the code.
std::string CutMethodCodeOf(const PlateRecord& plate, bool has_hole_text, bool has_cutout) {
  // A cut-out outweighs the shape: a rectangle with one gets "3" or "4".
  if (IsRectangle(plate) && !has_cutout) return has_hole_text ? "2" : "1";
  return has_hole_text ? "4" : "3";
}

bool HasHoleText(const engine::EngineDocument& doc, const PlateRecord& plate,
                 const std::vector<std::string>& hole_keywords) {
  std::vector<std::string> wide_keywords;
  for (const std::string& keyword : hole_keywords) {
    // Both sides are widened so that half-width and full-width spellings match. Empty keywords are
    // dropped because find would report them in every text.
    if (!keyword.empty()) wide_keywords.push_back(platform::ToFullWidth(keyword));
  }
  if (wide_keywords.empty()) return false;
  for (std::int32_t id : plate.InnerElementIds) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    const std::string text = platform::ToFullWidth(TrimBlanks(el->TextString()));
    for (const std::string& keyword : wide_keywords) {
      if (text.find(keyword) != std::string::npos) return true;
    }
  }
  return false;
}

bool HasCutout(const engine::EngineDocument& doc, const PlateRecord& plate, int cutout_colour) {
  // Without this test, elements whose colour is 0 would count as cut-outs.
  if (cutout_colour == 0) return false;
  for (std::int32_t id : plate.ContainedElementIds) {
    const std::optional<engine::EngineAttributes> attrs = doc.GetAttributes(id);
    if (attrs && attrs->Colour() == cutout_colour) return true;
  }
  return false;
}

void AssignCutMethodCodes(const engine::EngineDocument& doc, TallyResult& tally,
                          const std::vector<std::string>& hole_keywords, int cutout_colour) {
  for (const std::vector<std::int32_t>& group : tally.PartGroups) {
    if (group.empty()) continue;
    // Only this member receives a code; the group's other plates are left untouched.
    const std::int32_t r = group.front();
    if (r < 0 || r >= tally.PlateCount()) continue;
    PlateRecord& plate = tally.PlateTable[static_cast<std::size_t>(r)];
    // Must run before CutMethodCodeOf, whose rectangle test needs the sizes.
    ComputePlateSize(plate);
    const bool hole_text = HasHoleText(doc, plate, hole_keywords);
    const bool cutout = HasCutout(doc, plate, cutout_colour);
    plate.CutMethodCode = CutMethodCodeOf(plate, hole_text, cutout);
  }
}

}  // namespace zelvart
