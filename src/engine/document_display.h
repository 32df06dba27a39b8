// The display side of a document: the interface a front end implements so that a document's
// display calls (Redraw, RefreshView, ShowElement, ShowMarker, DrawTemp) reach a view.
#pragma once

#include <cstdint>
#include <span>

#include "engine/attributes.h"
#include "engine/element.h"

namespace zelvart::engine {

class EngineDocument;

// Marker values for ShowMarker: value 1 = x, value 2 = y, value 3 = angle (radians).
class EngineMarker {
 public:
  void SetValue1(double v) { value1_ = v; }
  void SetValue2(double v) { value2_ = v; }
  void SetValue3(double v) { value3_ = v; }
  double Value1() const { return value1_; }
  double Value2() const { return value2_; }
  double Value3() const { return value3_; }

 private:
  double value1_ = 0.0;
  double value2_ = 0.0;
  double value3_ = 0.0;
};

// The drawing environment a rubber band's Draw receives; DrawTemp hands it one temporary
// element at a time.
class EngineDrawEnv {
 public:
  virtual ~EngineDrawEnv() = default;
  virtual void DrawTemp(const EngineAttributes& attrs, const EngineElement& el) = 0;
};

// Implemented by the front end and attached to a document with EngineDocument::SetDisplay.
// A document without display accepts the calls and does nothing.
class EngineDocumentDisplay {
 public:
  virtual ~EngineDocumentDisplay() = default;
  // Repaint the whole drawing and drop transient decorations (highlights, markers).
  virtual void Redraw(EngineDocument& doc) = 0;
  virtual void RefreshView(EngineDocument& doc) = 0;
  // Style 1 normal, 2 highlighted, 0 the stretch command's style.
  virtual void ShowElement(EngineDocument& doc, std::int32_t id, int style) = 0;
  // Many live elements in one style, as ShowElement for each of them in turn; a display that
  // has a cheaper way for many takes it.
  virtual void ShowElements(EngineDocument& doc, std::span<const std::int32_t> ids, int style) {
    for (std::int32_t id : ids) ShowElement(doc, id, style);
  }
  // Kind 1001 point marker, 1004 point, 1007 point with direction.
  virtual void ShowMarker(EngineDocument& doc, int kind, const EngineMarker& marker) = 0;
};

}  // namespace zelvart::engine
