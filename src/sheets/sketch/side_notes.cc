// Arrow-linked notes by the sides of a plate, and side dimensions.
#include "sheets/sketch/side_notes.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/constants.h"
#include "host/element_geometry.h"
#include "host/plane_geometry.h"
#include "host/rounding.h"

namespace zelvart {
namespace {

// Sorts arrow notes by the sides of a rectangular plate and, separately, picks which of two widths
// is measured from a reference line. The sorting first proves the plate a rectangle, then compares
// each note's writing direction with the longer side and collects the texts in two groups. The
// picking walks the outline and compares the distances of line ends from the reference. Both only
// read the plate, and angles are compared in degrees rounded to one decimal.
double Degrees1(double radians) { return RoundTo(radians * 180 / engine::kPi, 1); }

struct NoteEntry {
  std::string text;
  std::string marks;
};

// Texts stay in order of first appearance, which the caller relies on when it takes the front
// entry. Text A with 2 barbs, B with 1, then A with 3 gives A "23" and B "1". Marks hold one digit
// per arrow only while barbs is 0 to 9.
void AddToGroup(std::vector<NoteEntry>& group, const std::string& text, int barbs) {
  const std::string digit = std::to_string(barbs);
  for (NoteEntry& e : group) {
    if (e.text == text) {
      e.marks += digit;
      return;
    }
  }
  group.push_back({text, digit});
}

}  // namespace

SideNotes MatchNotesToSides(const engine::EngineDocument& doc, const PlateRecord& plate,
                            std::span<const ArrowNote> notes) {
  SideNotes result;
  if (notes.empty() || plate.ElementCount() != 4) return result;
  for (const engine::EngineElement& e : plate.Elements.Items()) {
    if (e.Kind() != engine::kKindLine) return result;
  }
  const engine::EngineElement& e0 = plate.Elements.Item(0);
  const engine::EngineElement& e1 = plate.Elements.Item(1);
  const double l0 = e0.Length(0, 1);
  const double l1 = e1.Length(0, 1);
  double corner = 0;
  int side = 0;
  VertexAngle(e0.StartX(), e0.StartY(), e0.EndX(), e0.EndY(), e1.EndX(), e1.EndY(), corner, side);
  // The right angle alone would admit a trapezoid: sides 100 and 50 with an opposite side of 80
  // have area 4500, not 5000. The negated test also turns away a NaN area.
  if (!(std::fabs(plate.Area - l0 * l1) < 0.1) || Degrees1(corner) != 90.0) return result;
  const engine::EngineElement& base = l0 >= l1 ? e0 : e1;
  const double base_direction =
      Degrees1(LineAngle(base.StartX(), base.StartY(), base.EndX(), base.EndY()));
  std::vector<NoteEntry> along;
  std::vector<NoteEntry> cross;
  for (const ArrowNote& note : notes) {
    const engine::EngineElement* text = doc.PeekElement(note.note_id);
    if (text == nullptr || text->Kind() != engine::kKindText) continue;
    const engine::EngineElement v0 = text->Vertex(0);
    const engine::EngineElement v2 = text->Vertex(2);
    const double direction = Degrees1(LineAngle(v0.X(), v0.Y(), v2.X(), v2.Y()));
    // Directions on either side of the 0/360 seam compare as along.
    const double d = std::fmod(std::fabs(base_direction - direction), 180.0);
    // With the base at 0, a note at 359.5 gives 179.5 and one at 181 gives 1, both along; one at
    // 90 goes across.
    AddToGroup(d <= 1 || d >= 179 ? along : cross, text->TextString(), note.barbs);
  }
  if (!cross.empty()) {
    result.cross_note = cross[0].text;
    result.cross_marks = cross[0].marks;
  }
  if (!along.empty()) {
    result.along_note = along[0].text;
    result.along_marks = along[0].marks;
  }
  return result;
}

double PickSideDimension(const PlateRecord& plate, const engine::EngineElement& reference,
                         double candidate1, double candidate2) {
  const double rx1 = reference.StartX();
  const double ry1 = reference.StartY();
  const double rx2 = reference.EndX();
  const double ry2 = reference.EndY();
  const SideLine line = MakeSideLine(rx1, ry1, rx2, ry2);
  for (const engine::EngineElement& e : plate.Elements.Items()) {
    if (e.Kind() != engine::kKindLine) continue;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ElementEndpoints(e, x1, y1, x2, y2);
    if (SideOfLine(line, x1, y1) != SideOfLine(line, x2, y2)) continue;
    double fx = 0, fy = 0, d1 = 0, d2 = 0;
    // An end without a foot leaves the line undecided.
    if (PerpendicularFoot(rx1, ry1, rx2, ry2, x1, y1, fx, fy, d1) == 0 ||
        PerpendicularFoot(rx1, ry1, rx2, ry2, x2, y2, fx, fy, d2) == 0) {
      continue;
    }
    if (!(std::fabs(d1 - d2) > 0.1)) continue;
    // Both ends are tried against candidate1 first, so a line with ends 40 and 120 away returns
    // candidate1 whichever of the two widths that is.
    if (std::fabs(d1 - candidate1) < 0.1 || std::fabs(d2 - candidate1) < 0.1) return candidate1;
    if (std::fabs(d1 - candidate2) < 0.1 || std::fabs(d2 - candidate2) < 0.1) return candidate2;
  }
  return 0;
}

}  // namespace zelvart
