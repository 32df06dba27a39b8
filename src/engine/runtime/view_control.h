// EngineViewControl: the view of one drawing — its world <-> screen transform and the zoom, pan
// and repaint operations commands call. A zoom or pan shows the drawing at the new scale with
// what is shown over it (highlighted elements, markers, previews); a repaint paints it afresh and
// drops the highlights and markers.
#pragma once

#include <functional>
#include <utility>

#include "engine/runtime/view_transform.h"

namespace zelvart::engine {

class EngineDocument;
class FrontEnd;

class EngineViewControl {
 public:
  EngineViewControl(EngineDocument* doc, FrontEnd* front_end) : doc_(doc), front_end_(front_end) {}

  EngineDocument* Document() const { return doc_; }

  // Shows the extents of all live elements with a small margin; an empty drawing gets the
  // default view (origin near the lower left corner).
  void ZoomAll();
  // Shows the window given by two corners in any order. false (no change) for non-finite
  // corners.
  bool ZoomWindow(double x1, double y1, double x2, double y2);
  // factor > 1 zooms in; the point (x, y) stays where it is on screen.
  bool ZoomAt(double x, double y, double factor);
  // Moves the content by the vector from (x1, y1) to (x2, y2).
  bool Pan(double x1, double y1, double x2, double y2);
  void Repaint();

  ViewTransform& transform() { return transform_; }
  const ViewTransform& transform() const { return transform_; }
  int repaint_count() const { return repaint_count_; }

  void set_front_end(FrontEnd* front_end) { front_end_ = front_end; }
  // Called after each Repaint (the engine's record of what is shown over the drawings).
  void set_on_repaint(std::function<void()> on_repaint) { on_repaint_ = std::move(on_repaint); }

 private:
  // The transform changed: the front end shows the drawing at it.
  void Changed();

  EngineDocument* doc_;
  FrontEnd* front_end_;
  std::function<void()> on_repaint_;
  ViewTransform transform_;
  int repaint_count_ = 0;
};

}  // namespace zelvart::engine
