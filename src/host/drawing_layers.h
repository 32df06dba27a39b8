// Layers and layer groups of the open drawing: the target layer of new elements, layer and group
// look-up by name, the drawing scale and the paper scale of the current layer group.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/document.h"

namespace zelvart {

// Makes the layer `name` the target of new elements (Globals().CurrentLayerIndex). An existing
// layer is taken as it is; a missing one is added to the current layer group. When the drawing
// refuses a new layer the message "画層設定に失敗しました" is shown and the target stays. An
// empty name changes nothing.
void SetCurrentLayer(engine::EngineDocument& doc, std::string_view name);
// While one is alive, a refused layer is reported once: the first refusal shows the message,
// later ones keep the target without it. A sheet run that asks for the same layers for every
// row and every element of a sketch holds one, so a full drawing gives one box, not hundreds.
class LayerMessageOnce {
 public:
  LayerMessageOnce();
  ~LayerMessageOnce();
  LayerMessageOnce(const LayerMessageOnce&) = delete;
  LayerMessageOnce& operator=(const LayerMessageOnce&) = delete;
};

// Gives back, as it goes, the target layer (Globals().CurrentLayerIndex) it found: a run that
// draws on layers of its own leaves what is drawn after it where it went before.
class TargetLayerScope {
 public:
  TargetLayerScope();
  ~TargetLayerScope();
  TargetLayerScope(const TargetLayerScope&) = delete;
  TargetLayerScope& operator=(const TargetLayerScope&) = delete;

 private:
  std::int16_t found_;
};

// Exact, case-sensitive comparison with every layer name.
bool LayerExists(const engine::EngineDocument& doc, std::string_view name);
// The first layer index 1..count with that name, 0 when none.
int FindLayer(const engine::EngineDocument& doc, std::string_view name);
// CurrentLayerIndex when it is set and names a layer of `doc`, else the drawing's current layer.
int TargetLayer(const engine::EngineDocument& doc);

// 1 / ScaleX of the current layer group: sheet generators multiply their sizes by it. A group
// without a usable scale (0 or not finite) gives 1.
double DrawingScale(const engine::EngineDocument& doc);

// The first layer group 1..count with exactly that name, 0 when none.
std::uint8_t LayerGroupIndex(const engine::EngineDocument& doc, std::string_view name);
// Makes that group current (nothing when there is none) and returns its index.
std::uint8_t SelectLayerGroupByName(engine::EngineDocument& doc, std::string_view name);
// Gives the current layer group the paper scale 1 / scale_x, 1 / scale_y. `group_name` is the
// current group's name, as every caller passes it. A zero or non-finite scale changes nothing.
void SetLayerGroupScale(engine::EngineDocument& doc, std::string_view group_name, double scale_x,
                        double scale_y);

}  // namespace zelvart
