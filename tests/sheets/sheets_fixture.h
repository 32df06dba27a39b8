// Shared fixture of the sheet tests: the host test environment with an open drawing, and a
// builder of plate tables whose outlines are also drawn into the drawing.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/element.h"
#include "engine/text_attributes.h"
#include "host/element_geometry.h"
#include "host/globals.h"
#include "host/host_test_env.h"
#include "panel/panel_request.h"
#include "panel/sheet_settings.h"
#include "tally/drawing_builder.h"
#include "tally/plate_table.h"

namespace zelvart::testing {

using tally_testing::DrawingBuilder;
using tally_testing::kOutline;
using tally_testing::Vec2;

struct PlateSpec {
  std::string name;
  std::string material = "SS400";
  double thickness = 12;
  std::string label = "PL12";
  std::int32_t quantity = 1;
  int colour = kOutline;
};

class SheetsTest : public HostTest {
 protected:
  SheetsTest() : doc(NewDrawing("sheet.zrw")), builder(doc) {
    ResetPanelRequest();
    Globals().OutputBlockCounter = 1;
    settings.use_outline_colour = true;
    settings.outline_colour = kOutline;
  }
  ~SheetsTest() override { ResetPanelRequest(); }

  // A record for the closed polygon `pts` (any direction), drawn into the drawing too.
  std::int32_t AddPolygon(const std::vector<Vec2>& pts, const PlateSpec& spec = {}) {
    std::vector<Vec2> v = pts;
    double twice_area = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Vec2& a = v[i];
      const Vec2& b = v[(i + 1) % v.size()];
      twice_area += a.x * b.y - b.x * a.y;
    }
    if (twice_area < 0) std::reverse(v.begin() + 1, v.end());
    PlateRecord r;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Vec2& a = v[i];
      const Vec2& b = v[(i + 1) % v.size()];
      engine::EngineElement e;
      e.Define(a.x, a.y, b.x, b.y);
      r.Elements.Add(e);
      r.ElementIds.push_back(builder.Line(a, b, spec.colour));
    }
    return AddRecord(std::move(r), spec);
  }
  // A rectangle w × h with its lower-left corner at (x, y), long bottom edge first.
  std::int32_t AddRect(double x, double y, double w, double h, const PlateSpec& spec = {}) {
    return AddPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, spec);
  }
  std::int32_t AddCircle(Vec2 c, double radius, const PlateSpec& spec = {}) {
    PlateRecord r;
    engine::EngineElement e;
    e.Define(c.x, c.y, radius, 0, 2 * engine::kPi);
    r.Elements.Add(e);
    r.ElementIds.push_back(builder.Circle(c, radius, spec.colour));
    return AddRecord(std::move(r), spec);
  }
  std::int32_t AddRecord(PlateRecord r, const PlateSpec& spec) {
    double area = 0, cx = 0, cy = 0;
    LoopAreaAndCentroid(r.Elements, r.ElementCount(), area, cx, cy);
    r.Area = std::fabs(area);
    r.CentroidX = cx;
    r.CentroidY = cy;
    r.MinX = r.MinY = 9999999;
    r.MaxX = r.MaxY = -9999999;
    LoopExtents(r.MinX, r.MinY, r.MaxX, r.MaxY, r.Elements, r.ElementCount());
    r.Colour = spec.colour;
    r.PartName = spec.name;
    r.Material = spec.material;
    r.Thickness = spec.thickness;
    r.ThicknessLabel = spec.label;
    r.Quantity = spec.quantity;
    tally.PlateTable.push_back(std::move(r));
    return tally.PlateCount() - 1;
  }
  // A text inside plate `plate` (listed as inner and contained element).
  std::int32_t AddInnerText(std::int32_t plate, Vec2 at, const std::string& text,
                            double height = 5) {
    const std::int32_t id = builder.Text(at, text, tally_testing::kTextColour, height);
    tally.PlateTable[static_cast<std::size_t>(plate)].InnerElementIds.push_back(id);
    tally.PlateTable[static_cast<std::size_t>(plate)].ContainedElementIds.push_back(id);
    return id;
  }
  // A text inside plate `plate`, its baseline turned `angle_deg` about its anchor.
  std::int32_t AddTurnedInnerText(std::int32_t plate, Vec2 at, const std::string& text,
                                  double angle_deg, double height = 5) {
    const tally_testing::Placement before = builder.placement();
    builder.SetPlacement({angle_deg, false, at});
    const std::int32_t id = builder.Text({0, 0}, text, tally_testing::kTextColour, height);
    builder.SetPlacement(before);
    tally.PlateTable[static_cast<std::size_t>(plate)].InnerElementIds.push_back(id);
    tally.PlateTable[static_cast<std::size_t>(plate)].ContainedElementIds.push_back(id);
    return id;
  }
  // A line inside plate `plate` (listed as inner and contained element).
  std::int32_t AddInnerLine(std::int32_t plate, Vec2 a, Vec2 b) {
    const std::int32_t id = builder.Line(a, b, tally_testing::kTextColour);
    tally.PlateTable[static_cast<std::size_t>(plate)].InnerElementIds.push_back(id);
    tally.PlateTable[static_cast<std::size_t>(plate)].ContainedElementIds.push_back(id);
    return id;
  }
  // The material text of plate `plate`: its text (also listed as inner element) and the
  // baseline the tally keeps for it, from its bottom-left to its bottom-right corner.
  std::int32_t AddMaterialText(std::int32_t plate, Vec2 at, const std::string& material,
                               double height = 5) {
    const std::int32_t id = AddInnerText(plate, at, material, height);
    const engine::EngineElement* text = doc.PeekElement(id);
    PlateRecord& r = tally.PlateTable[static_cast<std::size_t>(plate)];
    r.Material = material;
    r.MaterialTextX0 = text->Vertex(0).X();
    r.MaterialTextY0 = text->Vertex(0).Y();
    r.MaterialTextX2 = text->Vertex(2).X();
    r.MaterialTextY2 = text->Vertex(2).Y();
    return id;
  }
  void Group(std::vector<std::int32_t> members) { tally.PartGroups.push_back(std::move(members)); }
  // One group per plate, in order.
  void GroupEach() {
    for (std::int32_t i = 0; i < tally.PlateCount(); ++i) Group({i});
  }
  PlateRecord& Plate(std::int32_t i) { return tally.PlateTable[static_cast<std::size_t>(i)]; }
  // The texts added after element `after` whose insertion point is (x, y).
  std::vector<std::string> TextsNear(std::int32_t after, double x, double y) {
    std::vector<std::string> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (!el || el->Kind() != engine::kKindText) continue;
      const engine::EngineTextAttributes& ta = el->TextAttributes();
      if (std::fabs(ta.X() - x) < 1e-6 && std::fabs(ta.Y() - y) < 1e-6)
        out.push_back(el->TextString());
    }
    return out;
  }

  engine::EngineDocument& doc;
  DrawingBuilder builder;
  TallyResult tally;
  SheetSettings settings;
};

}  // namespace zelvart::testing
