// The inside of a plate's sketch in a sheet cell.
#include "sheets/plate_sketch.h"

#include <cmath>
#include <string>

#include "engine/element.h"
#include "host/drawing_layers.h"
#include "host/drawing_wrappers.h"
#include "host/plane_geometry.h"
#include "host/text_alignment.h"

namespace zelvart {
namespace {

// Copies the elements contained in a plate from the drawing into a sheet cell. One local transform
// serves lines, arcs and texts alike: it turns a point about the plate's centroid and then scales
// and moves it, so the copies keep their positions to each other. Lengths and directions that are
// not points, such as radii, start angles and text heights, are adjusted separately. Layout 13
// also changes the document's current layer along the way.
constexpr double kPi = 3.14159265358979323846;

}  // namespace

void DrawPlateSketch(engine::EngineDocument& doc, const TallyResult& tally,
                     const SheetSettings& settings, std::int32_t index, double angle,
                     double reference_x, double reference_y, double target_x, double target_y,
                     double scale) {
  if (index < 0 || index >= tally.PlateCount()) return;
  const PlateRecord& plate = tally.PlateTable[static_cast<std::size_t>(index)];
  // Returns before any layer is set, so a plate without contents leaves the current layer alone.
  if (plate.ContainedElementIds.empty()) return;
  const bool layout13 = settings.layout_number == 13;
  const auto transform = [&](double px, double py, double& ox, double& oy) {
    const double d1 = Distance(plate.CentroidX, plate.CentroidY, px, py);
    const double a1 = LineAngle(plate.CentroidX, plate.CentroidY, px, py);
    const double x1 = plate.CentroidX + d1 * std::cos(a1 + angle);
    const double y1 = plate.CentroidY + d1 * std::sin(a1 + angle);
    // The reference point is compared with the turned point, so callers must give it as it lies
    // after the turn. With centroid and reference (0, 0), a quarter turn, target (100, 100) and
    // scale 0.5, the point (10, 0) becomes (0, 10) and lands on (100, 105).
    const double d2 = Distance(reference_x, reference_y, x1, y1);
    const double a2 = LineAngle(reference_x, reference_y, x1, y1);
    ox = target_x + d2 * scale * std::cos(a2);
    oy = target_y + d2 * scale * std::sin(a2);
  };
  for (std::int32_t id : plate.ContainedElementIds) {
    const engine::EngineElement* el = doc.PeekElement(id);
    const auto attrs = doc.GetAttributes(id);
    if (el == nullptr || !attrs) continue;  // deleted since the tally
    int colour = attrs->Colour();
    if (layout13) {
      // Set again for each element, because the one before may have switched to "M2-1".
      SetCurrentLayer(doc, "M2-0");
      if (settings.use_cutout_colour && colour == settings.cutout_colour) {
        SetCurrentLayer(doc, "M2-1");
        colour = 2;
      }
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    switch (el->Kind()) {
      case engine::kKindLine:
        transform(el->StartX(), el->StartY(), x1, y1);
        transform(el->EndX(), el->EndY(), x2, y2);
        DrawLine(x1, y1, x2, y2, 1, colour);
        break;
      case engine::kKindArc:
        transform(el->X(), el->Y(), x1, y1);
        DrawArc(x1, y1, el->Radius() * scale, el->StartAngle() + angle, el->SweepAngle(), 1,
                colour);
        break;
      case engine::kKindText: {
        int h = 0;
        int v = 0;
        const int code = TextAlignCode(doc, id, h, v);
        const engine::EngineElement anchor = el->Vertex(code);
        transform(anchor.X(), anchor.Y(), x1, y1);
        const engine::EngineElement p0 = el->Vertex(0);
        const engine::EngineElement p2 = el->Vertex(2);
        const engine::EngineElement p6 = el->Vertex(6);
        const double direction = LineAngle(p0.X(), p0.Y(), p2.X(), p2.Y());
        // Measured along the side of the text box from vertex 0 to vertex 6, so it is already in
        // drawing units; that is why the draw call below gets a scale of 1.0.
        const double height = Distance(p0.X(), p0.Y(), p6.X(), p6.Y()) * scale;
        std::string text = el->TextString();
        DrawTextWithFont(x1, y1, (direction + angle) * 180 / kPi, text, height,
                         el->TextAttributes().Width(), h, v, colour, 1.0, attrs->FontIndex());
        break;
      }
      default:
        break;
    }
  }
  // The last element may have left "M2-1" current; later drawing starts from "M2-0" again.
  if (layout13) SetCurrentLayer(doc, "M2-0");
}

}  // namespace zelvart
