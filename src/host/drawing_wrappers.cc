// The five element-drawing wrappers, gated by the output target.
#include "host/drawing_wrappers.h"

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "engine/text_attributes.h"
#include "host/drawing_layers.h"
#include "host/globals.h"
#include "host/output_target.h"
#include "platform/text.h"

namespace zelvart {
namespace {

// Adds points, lines, arcs and texts to the active drawing, or to a separate sink document when
// the output target leaves the drawing out. Each wrapper asks GatedDrawing for the document, gives
// up on null, then builds its element and adds it on the layer TargetLayer names. The sink is one
// pointer shared by all wrappers, set and put back by DrawingSinkScope. Elements that went to the
// sink report no id, so a caller cannot take one for an id in the drawing.
constexpr char kSecondStandardFont[] = "標準ﾌｫﾝﾄ2";

// Returned by reference so that DrawingSinkScope can replace the pointer. It owns nothing: the
// sink document has to outlive its scope.
engine::EngineDocument*& Sink() {
  static engine::EngineDocument* sink = nullptr;
  return sink;
}

// The drawing the wrappers add to; null when they must not draw. `sunk` tells that the elements
// go to the sink instead of the drawing.
engine::EngineDocument* GatedDrawing(bool* sunk = nullptr) {
  // The sink counts only while the target excludes the drawing. Otherwise the active drawing is
  // used, even inside a DrawingSinkScope.
  if (!OutputTargetIncludesDrawing()) {
    if (sunk != nullptr) *sunk = Sink() != nullptr;
    return Sink();
  }
  if (sunk != nullptr) *sunk = false;
  engine::EngineApp* engine = Globals().EngineRoot;
  return engine ? engine->ActiveDocument() : nullptr;
}

std::int32_t AddWithAttributes(engine::EngineDocument& doc, const engine::EngineElement& el,
                               int colour, int line_type) {
  // The layer is worked out anew for each element and against the receiving document, so in a sink
  // CurrentLayerIndex is checked against the sink's own layer count.
  engine::EngineAttributes attrs = engine::MakeAttributes(TargetLayer(doc), colour, line_type, 0);
  return doc.AddElement(el, attrs, true);
}

// Both text wrappers fill this by position, so the member order must match their brace lists; two
// swapped doubles would still compile.
struct TextRequest {
  double x, y, angle, height, width_factor, scale, spacing;
  int h_align, v_align, colour, font_index;
};

std::int32_t AddText(engine::EngineDocument& doc, const TextRequest& r, const std::string& text) {
  engine::EngineTextAttributes ta;
  ta.SetX(r.x);
  ta.SetY(r.y);
  // A height of 2.5 at scale 100 gives 250.
  ta.SetHeight(r.height * r.scale);
  ta.SetWidth(r.width_factor);
  ta.SetSpacing(r.spacing);
  ta.SetSlant(0);
  // Degrees become radians here: 90 gives pi / 2.
  ta.SetAngle(engine::ConstantsObject().Pi() * r.angle / 180.0);
  ta.SetText(text);
  ta.SetLength(static_cast<int>(platform::Len(text)));
  ta.SetFormat(
      engine::MakeTextFormat(r.h_align, r.v_align, Globals().TextStyleFlag == -1 ? -1 : 0));
  engine::EngineElement el;
  el.Define(ta, ta.Text(), r.font_index);
  engine::EngineAttributes attrs =
      engine::MakeAttributes(TargetLayer(doc), r.colour, 1, r.font_index == 0 ? 1 : r.font_index);
  return el.AddTo(doc, attrs, true);
}

}  // namespace

DrawingSinkScope::DrawingSinkScope(engine::EngineDocument& sink) : previous_(Sink()) {
  Sink() = &sink;
}

// Nested scopes must end in reverse order, as local variables do, or an outer scope's sink would
// come back after that scope has ended.
DrawingSinkScope::~DrawingSinkScope() { Sink() = previous_; }

std::int32_t DrawPoint(double x, double y, int colour) {
  bool sunk = false;
  engine::EngineDocument* doc = GatedDrawing(&sunk);
  if (doc == nullptr) return 0;
  engine::EngineElement el;
  el.Define(x, y);
  const std::int32_t id = AddWithAttributes(*doc, el, colour, 0);
  return sunk ? 0 : id;
}

std::int32_t DrawLine(double x1, double y1, double x2, double y2, int line_type, int colour) {
  bool sunk = false;
  engine::EngineDocument* doc = GatedDrawing(&sunk);
  if (doc == nullptr) return 0;
  engine::EngineElement el;
  el.Define(x1, y1, x2, y2);
  const std::int32_t id = AddWithAttributes(*doc, el, colour, line_type);
  return sunk ? 0 : id;
}

std::optional<std::int32_t> DrawArc(double cx, double cy, double radius, double start_angle,
                                    double sweep_angle, int line_type, int colour) {
  bool sunk = false;
  engine::EngineDocument* doc = GatedDrawing(&sunk);
  if (doc == nullptr) return std::nullopt;
  engine::EngineElement el;
  el.Define(cx, cy, radius, start_angle, sweep_angle);
  const std::int32_t id = AddWithAttributes(*doc, el, colour, line_type);
  if (sunk) return std::nullopt;
  return id;
}

std::int32_t DrawText(double x, double y, double angle, std::string& text_in, double height,
                      double width_factor, int h_align, int v_align, int colour, double scale) {
  bool sunk = false;
  engine::EngineDocument* doc = GatedDrawing(&sunk);
  if (doc == nullptr) return 0;
  std::string copy;
  // The reference binds to the local copy for a sink and to the caller's string otherwise, so the
  // full-width assignment below reaches the caller only when the real drawing is used.
  std::string& text = sunk ? (copy = text_in) : text_in;
  const ProgramGlobals& g = Globals();
  int font = 1;
  if (g.SheetFontName == kSecondStandardFont) {
    font = 2;
  } else if (!g.SheetFontName.empty()) {
    // Look-up first, then adding, then font 1: the index is never 0 when it reaches AddText.
    font = engine::FindFont(g.SheetFontName, 0);
    if (font == 0) font = engine::AddFont(g.SheetFontName);
    if (font == 0) font = 1;
  }
  double spacing = g.TextSpacingOverride != 0 ? g.TextSpacingOverride : 1.0;
  if (g.SheetFontName == kSecondStandardFont &&
      !(g.LayoutNumber == 8 && (text == "ｼｬｰ" || text == "ﾃﾞｰﾀ"))) {
    // Converted before AddText, so the length set there is that of the full-width text.
    text = platform::ToFullWidth(text);
  }
  const std::int32_t id = AddText(
      *doc, {x, y, angle, height, width_factor, scale, spacing, h_align, v_align, colour, font},
      text);
  return sunk ? 0 : id;
}

std::int32_t DrawTextWithFont(double x, double y, double angle, std::string& text_in, double height,
                              double width_factor, int h_align, int v_align, int colour,
                              double scale, int font_index) {
  bool sunk = false;
  engine::EngineDocument* doc = GatedDrawing(&sunk);
  if (doc == nullptr) return 0;
  std::string copy;
  std::string& text = sunk ? (copy = text_in) : text_in;
  // Here SheetFontName only decides the conversion; the font itself is font_index, whatever the
  // name says.
  if (!Globals().SheetFontName.empty()) text = platform::ToFullWidth(text);
  const std::int32_t id = AddText(
      *doc, {x, y, angle, height, width_factor, scale, 1.0, h_align, v_align, colour, font_index},
      text);
  return sunk ? 0 : id;
}

}  // namespace zelvart
