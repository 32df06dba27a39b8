// Layers and layer groups of a drawing.
#pragma once

#include <string>

namespace zelvart::engine {

// One layer: a name and the layer group it belongs to (1-based group index).
struct EngineLayer {
  std::string name;
  int group = 1;

  friend bool operator==(const EngineLayer&, const EngineLayer&) = default;
};

// A layer group: name and paper mapping. GetLayerGroup hands out a copy that remembers its
// index; UpdateLayerGroup writes a changed copy back.
// ScaleX / ScaleY: paper length per drawing length (DrawingScale = 1 / ScaleX).
// Paper mapping keeps one origin in drawing units: x_paper = (x - OriginX) x ScaleX; the offset
// form of the same mapping is x_paper = x x ScaleX + OffsetX with OffsetX = -OriginX x ScaleX.
class EngineLayerGroup {
 public:
  EngineLayerGroup() = default;
  EngineLayerGroup(int index, std::string name) : index_(index), name_(std::move(name)) {}

  int Index() const { return index_; }
  const std::string& Name() const { return name_; }
  double ScaleX() const { return scale_x_; }
  double ScaleY() const { return scale_y_; }
  double OriginX() const { return origin_x_; }
  double OriginY() const { return origin_y_; }
  double OffsetX() const { return -origin_x_ * scale_x_; }
  double OffsetY() const { return -origin_y_ * scale_y_; }

  void SetName(std::string name) { name_ = std::move(name); }
  void SetScaleX(double v) { scale_x_ = v; }
  void SetScaleY(double v) { scale_y_ = v; }
  void SetOriginX(double v) { origin_x_ = v; }
  void SetOriginY(double v) { origin_y_ = v; }
  // Sets the origin that gives this offset (ignored while the scale is 0).
  void SetOffsetX(double v) {
    if (scale_x_ != 0) origin_x_ = -v / scale_x_;
  }
  void SetOffsetY(double v) {
    if (scale_y_ != 0) origin_y_ = -v / scale_y_;
  }

  friend bool operator==(const EngineLayerGroup&, const EngineLayerGroup&) = default;

 private:
  friend class EngineDocument;
  int index_ = 0;
  std::string name_;
  double scale_x_ = 1.0;
  double scale_y_ = 1.0;
  double origin_x_ = 0.0;
  double origin_y_ = 0.0;
};

}  // namespace zelvart::engine
