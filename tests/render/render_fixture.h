// Shared pieces of the render tests: a Qt GUI application without a display and a small test
// drawing with every element kind, colour and line type.
#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <memory>
#include <string>

#include "engine/document.h"
#include "engine/font_table.h"
#include "engine/text_format.h"

namespace zelvart::render::testing {

// The process's QGuiApplication (offscreen when no platform is set).
inline void EnsureGuiApp() {
  if (QGuiApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "render_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

inline std::int32_t AddLine(engine::EngineDocument& doc, double x1, double y1, double x2, double y2,
                            int colour = 1, int line_type = 1) {
  engine::EngineElement el;
  el.Define(x1, y1, x2, y2);
  return doc.AddElement(el, engine::EngineAttributes(0, colour, line_type, 1));
}

inline std::int32_t AddText(engine::EngineDocument& doc, const std::string& text, double x,
                            double y, double height, int colour = 1, double angle = 0.0,
                            int font = 1, int format = 0) {
  engine::EngineTextAttributes attrs;
  attrs.SetX(x);
  attrs.SetY(y);
  attrs.SetHeight(height);
  attrs.SetWidth(1.0);
  attrs.SetSpacing(1.0);
  attrs.SetAngle(angle);
  attrs.SetFormat(format);
  engine::EngineElement el;
  el.Define(attrs, text, font);
  return doc.AddElement(el, engine::EngineAttributes(0, colour, 1, font));
}

// A parts-list-like drawing: a frame, 16 colour swatches, 8 line types, arcs, a circle, an
// ellipse, a free curve and Japanese texts (one rotated, one in a font that does not exist).
inline std::unique_ptr<engine::EngineDocument> TestDrawing() {
  auto doc = std::make_unique<engine::EngineDocument>("test.zrw");
  AddLine(*doc, 0, 0, 400, 0);
  AddLine(*doc, 400, 0, 400, 280);
  AddLine(*doc, 400, 280, 0, 280);
  AddLine(*doc, 0, 280, 0, 0);
  for (int c = 1; c <= 16; ++c) {
    const double x = 10 + (c - 1) * 24;
    for (int k = 0; k < 6; ++k) AddLine(*doc, x + k * 2, 250, x + k * 2, 270, c);
  }
  for (int t = 1; t <= 8; ++t) AddLine(*doc, 10, 235 - t * 12, 190, 235 - t * 12, 1, t);
  engine::EngineElement arc;
  arc.Define(300, 180, 40, 0.0, M_PI);
  doc->AddElement(arc, engine::EngineAttributes(0, 2, 1, 1));
  engine::EngineElement circle;
  circle.Define(300, 180, 25, 0.0, 2 * M_PI);
  doc->AddElement(circle, engine::EngineAttributes(0, 5, 1, 1));
  engine::EngineElement ellipse;
  ellipse.Define(300, 100, 60, 25, 0.3, 0.0, 2 * M_PI);
  doc->AddElement(ellipse, engine::EngineAttributes(0, 13, 2, 1));
  engine::EngineSplineData spline;
  spline.degree = 3;
  spline.control_points = {{220, 20}, {260, 70}, {320, 0}, {380, 50}};
  engine::EngineElement curve;
  curve.DefineSpline(spline);
  doc->AddElement(curve, engine::EngineAttributes(0, 11, 1, 1));
  AddText(*doc, "部品リスト PL-9", 10, 20, 14);
  AddText(*doc, "ﾌﾟﾚｰﾄ 12x300", 10, 45, 10, 5);
  AddText(*doc, "回転文字", 200, 40, 10, 2, M_PI / 6);
  AddText(*doc, "存在しない書体", 10, 60, 8, 1, 0.0, engine::AddFont("NoSuchFontAtAll"));
  doc->SetModified(false);
  return doc;
}

inline bool IsWhite(QRgb p) { return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245; }

}  // namespace zelvart::render::testing
