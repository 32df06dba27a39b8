// Test helpers for the drawing-file tests: a drawing holding every element kind, layers, layer
// groups and nested groups; DXF text assembly; whole-drawing comparison; a DXF read's warnings.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/constants.h"
#include "engine/document.h"
#include "engine/element.h"
#include "engine/font_table.h"
#include "engine/io/dxf_reader.h"
#include "engine/text_format.h"

namespace zelvart::engine::io::iotest {

// Every warning of a DXF read and every kind it left out, a line each.
inline std::string JoinWarnings(const DxfReadReport& report) {
  std::string all;
  for (const std::string& w : report.warnings) all += w + "\n";
  for (const std::string& w : report.left_out) all += w + "\n";
  return all;
}

inline EngineElement Text(double x, double y, double height, std::string_view s, int h = 0,
                          int v = 0, double angle = 0.0, double width = 1.0, int font = 1) {
  EngineTextAttributes t;
  t.SetX(x);
  t.SetY(y);
  t.SetHeight(height);
  t.SetWidth(width);
  t.SetAngle(angle);
  t.SetFormat(MakeTextFormat(h, v, 0));
  t.SetLength(static_cast<int>(s.size()));
  EngineElement e;
  e.Define(t, s, font);
  return e;
}

// A drawing with every element kind, three layers in two layer groups, nested and long group
// names, Japanese texts, a dead id and document info.
inline EngineDocument RichDrawing() {
  EngineDocument doc("rich.zrw");
  int group2 = doc.AddLayerGroup("紙面2");
  EngineLayerGroup g = doc.GetLayerGroup(group2);
  g.SetScaleX(0.01);
  g.SetScaleY(0.02);
  g.SetOriginX(150.5);
  g.SetOriginY(-20);
  doc.UpdateLayerGroup(g);
  int plates = doc.AddLayer("板");
  int notes = doc.AddLayer("M2-0");
  doc.SetLayerGroupOf(notes, group2);
  int gothic = AddFont("ＭＳ ゴシック");
  doc.SetInfo("INSUNITS", "4");
  doc.SetInfo("comment", "大コメント, with \"quotes\"\nand a line break");

  auto add = [&](const EngineElement& e, int layer, int colour, int line_type, int font = 1) {
    EXPECT_FALSE(e.IsEmpty());
    return doc.AddElement(e, EngineAttributes(layer, colour, line_type, font));
  };
  EngineElement e;
  e.Define(10.0, 20.0);
  add(e, 1, 3, 1);
  e.Define(0.0, 0.0, 1000.0, 0.0);
  add(e, plates, 1, 1);
  e.Define(0.1, 0.2, 0.1, 0.2);  // zero length
  add(e, plates, 9, 2);
  e.Define(500.0, 250.0, 11.0, 0.0, 2 * kPi);  // full circle
  add(e, plates, 2, 1);
  e.Define(100.0, 100.0, 50.0, 1.5 * kPi, kPi);  // arc crossing 0 degrees
  add(e, plates, 16, 7);
  e.Define(700.0, 300.0, 40.0, 15.0, 0.3, 0.25, 1.2);  // elliptic arc
  add(e, plates, 10, 4);
  e.Define(700.0, 300.0, 10.0, 30.0, 0.0, 0.0, 2 * kPi);  // full ellipse, taller than wide
  add(e, plates, 11, 5);
  EngineSplineData s;
  s.degree = 3;
  s.control_points = {{0, 0}, {10, 20}, {30, 20}, {40, 0}, {60, -5}};
  EXPECT_TRUE(e.DefineSpline(s));
  add(e, plates, 12, 6);
  add(Text(10, 500, 25, "SS400 PL-12", 0, 0), notes, 7, 1);
  add(Text(200, 500, 10, "部品名 ｶﾀｶﾅ ①", 1, 1, 0.5, 0.8, gothic), notes, 8, 1, gothic);
  add(Text(400, 500, 5, "right/top", 2, 2, -1.0), notes, 13, 1);
  EngineDimensionData d;
  d.sub_kind = 2;
  d.text = "1000";
  d.text_point = {500, -30};
  d.text_height = 2.5;
  d.points = {{0, -20}, {0, 0}, {1000, 0}};
  d.parts.resize(1);
  d.parts[0].Define(0.0, -20.0, 1000.0, -20.0);
  EXPECT_TRUE(e.DefineDimension(d));
  add(e, plates, 14, 1);
  // Nested groups: an output block holding a print area point and a long CSV-like name.
  doc.BeginGroup("Action,7");
  doc.BeginGroup("PArea,3 [A-1],420,297,1000,0,1500,0");
  e.Define(1000.0, 0.0);
  add(e, notes, 3, 1);
  doc.EndGroup("PArea,3 [A-1],420,297,1000,0,1500,0");
  std::string csv = "CArea7$案件$2026/12/12$";
  for (int i = 0; i < 200; ++i) csv += "A-" + std::to_string(i) + ",PL-12,SS400,3$";
  doc.BeginGroup(csv);
  e.Define(1010.0, 0.0);
  add(e, notes, 3, 1);
  doc.EndGroup(csv);
  e.Define(0.0, 0.0, 0.0, 100.0);
  add(e, notes, 5, 3);
  doc.EndGroup("Action,7");
  // A deleted element leaves a dead id behind.
  e.Define(-5.0, -5.0, 5.0, 5.0);
  std::int32_t dead = add(e, 1, 1, 1);
  doc.DeleteElement(dead);
  e.Define(-1.0, -1.0);
  add(e, 1, 4, 1);
  doc.SetCurrentLayer(plates);
  doc.ClearUndoHistory();
  return doc;
}

// Compares everything a drawing stores (ids, elements, attributes, text attributes, groups,
// layers, layer groups, current layer / group, info).
inline void ExpectSameDrawing(const EngineDocument& a, const EngineDocument& b) {
  ASSERT_EQ(a.ElementCount(), b.ElementCount());
  for (std::int32_t id = 1; id <= a.ElementCount(); ++id) {
    SCOPED_TRACE("id " + std::to_string(id));
    ASSERT_EQ(a.IsElementAlive(id), b.IsElementAlive(id));
    if (!a.IsElementAlive(id)) continue;
    EXPECT_TRUE(*a.GetElement(id) == *b.GetElement(id));
    EXPECT_EQ(*a.GetAttributes(id), *b.GetAttributes(id));
    EXPECT_EQ(a.GetTextAttributes(id), b.GetTextAttributes(id));
    EXPECT_EQ(a.GetElementGroupNames(id), b.GetElementGroupNames(id));
  }
  ASSERT_EQ(a.LayerCount(), b.LayerCount());
  for (int l = 1; l <= a.LayerCount(); ++l) {
    EXPECT_EQ(a.GetLayerName(l), b.GetLayerName(l));
    EXPECT_EQ(a.LayerGroupOf(l), b.LayerGroupOf(l));
  }
  ASSERT_EQ(a.LayerGroupCount(), b.LayerGroupCount());
  for (int g = 1; g <= a.LayerGroupCount(); ++g) EXPECT_EQ(a.GetLayerGroup(g), b.GetLayerGroup(g));
  EXPECT_EQ(a.CurrentLayer(), b.CurrentLayer());
  EXPECT_EQ(a.CurrentLayerGroup(), b.CurrentLayerGroup());
  EXPECT_EQ(a.Info(), b.Info());
}

// DXF text from group code / value pairs: Pairs({{0, "LINE"}, {8, "0"}, ...}).
struct Pair {
  int code;
  std::string value;
};
inline std::string Pairs(const std::vector<Pair>& pairs) {
  std::string out;
  for (const Pair& p : pairs) out += std::to_string(p.code) + "\n" + p.value + "\n";
  return out;
}
// A file holding the given ENTITIES section body (and optional HEADER and BLOCKS bodies).
inline std::string DxfFile(const std::string& entities, const std::string& blocks = "",
                           const std::string& header = "") {
  std::string out;
  if (!header.empty()) out += "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n";
  if (!blocks.empty()) out += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
  out += "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
  return out;
}

}  // namespace zelvart::engine::io::iotest
