// View operations on a drawing.
#include "engine/runtime/view_control.h"

#include <optional>

#include "engine/document.h"
#include "engine/runtime/front_end.h"

namespace zelvart::engine {

void EngineViewControl::ZoomAll() {
  std::optional<EngineBox> box;
  if (doc_ != nullptr) {
    for (std::int32_t id = doc_->FirstElementId(); id != 0; id = doc_->NextElementId(id)) {
      const EngineElement* el = doc_->PeekElement(id);
      // The id walk can meet an id whose element cannot be read, so a null is passed over and the
      // walk goes on.
      if (el == nullptr) continue;
      auto e = el->Extents();
      // One non-finite corner in the box would make Fit refuse it and leave the old view, so such
      // an element is left out of the extents.
      if (!e || !IsFinite(e->min) || !IsFinite(e->max)) continue;
      if (!box) {
        box = *e;
      } else {
        box->Add(e->min);
        box->Add(e->max);
      }
    }
  }
  if (box) {
    transform_.Fit(box->min.x, box->min.y, box->max.x, box->max.y, 0.05);
  } else {
    // With scale 1 and the centre at half the window, the drawing's origin falls on screen x = 0,
    // y = height.
    transform_ = ViewTransform(transform_.width(), transform_.height(), transform_.width() / 2.0,
                               transform_.height() / 2.0, 1.0);
  }
  Changed();
}

bool EngineViewControl::ZoomWindow(double x1, double y1, double x2, double y2) {
  if (!transform_.Fit(x1, y1, x2, y2)) return false;
  Changed();
  return true;
}

bool EngineViewControl::ZoomAt(double x, double y, double factor) {
  if (!transform_.ZoomAt(x, y, factor)) return false;
  Changed();
  return true;
}

bool EngineViewControl::Pan(double x1, double y1, double x2, double y2) {
  if (!transform_.Pan(x1, y1, x2, y2)) return false;
  Changed();
  return true;
}

void EngineViewControl::Repaint() {
  ++repaint_count_;
  if (front_end_ != nullptr) front_end_->Repaint(*this);
  if (on_repaint_) on_repaint_();
}

void EngineViewControl::Changed() {
  ++repaint_count_;
  // on_repaint_ is not called here, only in Repaint, so what that callback does on a repaint does
  // not happen on a zoom or pan.
  if (front_end_ != nullptr) front_end_->ViewChanged(*this);
}

}  // namespace zelvart::engine
