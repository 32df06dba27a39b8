// Layers and layer groups of the open drawing.
#include "host/drawing_layers.h"

#include <cmath>

#include "host/globals.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// The LayerMessageOnce scopes alive (all on the UI thread), and whether one of them has shown
// the message.
int once_scopes = 0;
bool once_shown = false;

}  // namespace

LayerMessageOnce::LayerMessageOnce() {
  // The flag is cleared only when the count goes from 0 to 1. A scope opened inside another leaves
  // it alone, so a message already shown under the outer scope is not shown again.
  if (once_scopes++ == 0) once_shown = false;
}

LayerMessageOnce::~LayerMessageOnce() { --once_scopes; }

TargetLayerScope::TargetLayerScope() : found_(Globals().CurrentLayerIndex) {}

// The index goes back without a check, even if its layer has gone meanwhile; TargetLayer tests the
// range at each use.
TargetLayerScope::~TargetLayerScope() { Globals().CurrentLayerIndex = found_; }

void SetCurrentLayer(engine::EngineDocument& doc, std::string_view name) {
  if (name.empty()) return;
  // Read before AddLayer, so the new layer joins the group that was current on entry.
  std::string group_name = doc.GetLayerGroupName(0);
  ProgramGlobals& g = Globals();
  if (LayerExists(doc, name)) {
    g.CurrentLayerIndex = static_cast<std::int16_t>(FindLayer(doc, name));
    return;
  }
  int index = doc.AddLayer(name);
  if (index != 0) {
    doc.SetLayerGroupOf(index, doc.FindLayerGroup(group_name));
    g.CurrentLayerIndex = static_cast<std::int16_t>(index);
    return;
  }
  // With no scope alive each refusal shows the message. Inside one, the flag is set before the box
  // opens, and also when there is no Forms to show it.
  if (once_scopes > 0) {
    if (once_shown) return;
    once_shown = true;
  }
  if (g.Forms != nullptr) g.Forms->MsgBox("画層設定に失敗しました", ui::Buttons::kOk);
}

bool LayerExists(const engine::EngineDocument& doc, std::string_view name) {
  return FindLayer(doc, name) != 0;
}

int FindLayer(const engine::EngineDocument& doc, std::string_view name) {
  for (int i = 1; i <= doc.LayerCount(); ++i) {
    if (doc.GetLayerName(i, 0) == name) return i;
  }
  return 0;
}

int TargetLayer(const engine::EngineDocument& doc) {
  // An index set for another drawing (or for a layer an undo took back) names no layer here.
  const int index = Globals().CurrentLayerIndex;
  // With 5 layers, a leftover index of 12 gives the drawing's own current layer, as does an unset
  // 0.
  return index >= 1 && index <= doc.LayerCount() ? index : doc.CurrentLayer();
}

double DrawingScale(const engine::EngineDocument& doc) {
  double scale_x = doc.GetLayerGroup(0).ScaleX();
  // Tested before the division, which would otherwise give infinity for 0. A ScaleX of 0.01 gives
  // 100.
  if (scale_x == 0 || !std::isfinite(scale_x)) return 1.0;
  return 1.0 / scale_x;
}

std::uint8_t LayerGroupIndex(const engine::EngineDocument& doc, std::string_view name) {
  for (int i = 1; i <= doc.LayerGroupCount(); ++i) {
    if (doc.GetLayerGroupName(i) == name) return static_cast<std::uint8_t>(i);
  }
  return 0;
}

std::uint8_t SelectLayerGroupByName(engine::EngineDocument& doc, std::string_view name) {
  std::uint8_t index = LayerGroupIndex(doc, name);
  if (index != 0) doc.SelectLayerGroup(index, 0);
  return index;
}

void SetLayerGroupScale(engine::EngineDocument& doc, std::string_view /*group_name*/,
                        double scale_x, double scale_y) {
  // All values are tested before the group is touched, so one bad scale cannot leave the other
  // half applied.
  if (scale_x == 0 || scale_y == 0 || !std::isfinite(scale_x) || !std::isfinite(scale_y)) return;
  engine::EngineLayerGroup group = doc.GetLayerGroup(0);
  // The inverse of DrawingScale: a scale_x of 50 is stored as 0.02, which DrawingScale turns back
  // into 50.
  group.SetScaleX(1.0 / scale_x);
  group.SetScaleY(1.0 / scale_y);
  doc.UpdateLayerGroup(group, 0x40000, 0);
}

}  // namespace zelvart
