// Shared pieces of the sketch tests: a plate to draw inner elements into, and points along a
// direction.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/attributes.h"
#include "engine/constants.h"
#include "engine/text_format.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "sheets/sheets_fixture.h"

namespace zelvart::testing {

// The point `length` from p in the direction `deg` (degrees).
inline Vec2 From(Vec2 p, double deg, double length) {
  const double a = deg * engine::kPi / 180;
  return {p.x + length * std::cos(a), p.y + length * std::sin(a)};
}

class SketchTest : public SheetsTest {
 protected:
  // A 400 x 200 rectangle, room for arrows and marks.
  std::int32_t NewPlate() { return AddRect(0, 0, 400, 200); }

  // The elements drawn since id `before`, one text each, numbers to 4 decimals, angles in
  // degrees: "L x1,y1 x2,y2", "A cx,cy r start sweep", "T text x,y angle height width h v".
  // Every one must have line type 1 and colour 7.
  std::vector<std::string> DrawnSince(std::int32_t before) {
    auto n = [](double v) { return platform::FormatNumber(RoundTo(v, 4)); };
    auto deg = [&n](double rad) { return n(rad * 180 / engine::kPi); };
    std::vector<std::string> out;
    for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* e = doc.PeekElement(id);
      if (e == nullptr) continue;
      EXPECT_EQ(doc.GetAttributes(id)->Colour(), 7) << id;
      EXPECT_EQ(doc.GetAttributes(id)->LineType(), 1) << id;
      if (e->Kind() == engine::kKindLine) {
        out.push_back("L " + n(e->StartX()) + "," + n(e->StartY()) + " " + n(e->EndX()) + "," +
                      n(e->EndY()));
      } else if (e->Kind() == engine::kKindArc) {
        out.push_back("A " + n(e->X()) + "," + n(e->Y()) + " " + n(e->Radius()) + " " +
                      deg(e->StartAngle()) + " " + deg(e->SweepAngle()));
      } else if (e->Kind() == engine::kKindText) {
        const engine::EngineTextAttributes& t = e->TextAttributes();
        out.push_back("T " + e->TextString() + " " + n(t.X()) + "," + n(t.Y()) + " " +
                      deg(t.Angle()) + " " + n(t.Height()) + " " + n(t.Width()) + " " +
                      std::to_string(engine::TextFormatHAlign(t.Format())) + " " +
                      std::to_string(engine::TextFormatVAlign(t.Format())));
      }
    }
    return out;
  }
};

}  // namespace zelvart::testing
