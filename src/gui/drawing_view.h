// The drawing view: shows the active drawing through the renderer, keeps its view transform the
// size of the widget, and turns mouse and keys into engine input by the armed mode (points and
// picks with the snap aperture, raw clicks, Esc), wheel zoom and middle-button pan.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "engine/runtime/engine_app.h"
#include "host/shown_drawing.h"
#include "render/drawing_renderer.h"

namespace zelvart::ui {
class App;
}

namespace zelvart::gui {

class DrawingView : public QWidget {
 public:
  explicit DrawingView(QWidget* parent = nullptr);

  // Where the running engine is found (it is made during start-up and goes at shut-down) and
  // the forms application whose busy guard and modality hold back input.
  void SetEngineSource(std::function<engine::EngineApp*()> source) { engine_ = std::move(source); }
  void SetForms(ui::App* forms) { forms_ = forms; }
  void SetColourTable(const render::ColourTable& table);

  // ---- what the engine tells the front end ----
  void Invalidate();  // the drawing or its view changed
  // What is shown over the drawing changed (the engine keeps the record of it).
  void ShownChanged() { update(); }
  void SetTemporary(const engine::TemporaryDrawing& temp);
  void SetSelectionMode(bool on);

  // The cursor moved over the drawing (drawing units) / left it.
  std::function<void(double x, double y)> on_cursor;
  // An input was refused (the reason).
  std::function<void(const std::string&)> on_refused;
  // Enter pressed with the keyboard focus on the drawing.
  std::function<void()> on_enter;

  // The view of the active drawing with its size brought to the widget's (null when no engine).
  engine::EngineViewControl* ActiveView();
  const render::DrawingRenderer& renderer() const { return renderer_; }
  std::size_t cached_paints() const { return cached_paints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  engine::EngineApp* Engine() const { return engine_ ? engine_() : nullptr; }
  bool InputAllowed() const;
  // Runs engine input as a top-level event of the forms application.
  void Deliver(const std::function<engine::InputStatus()>& send);
  void UpdateCursorShape();

  std::function<engine::EngineApp*()> engine_;
  ui::App* forms_ = nullptr;
  render::DrawingRenderer renderer_;

  QImage cache_;
  bool cache_valid_ = false;
  // Which drawing in which state the cache shows: a drawing made where a closed one lay has
  // the address of that one, never its stamp.
  DrawingStamp cache_stamp_;
  double cache_cx_ = 0, cache_cy_ = 0, cache_scale_ = 0;
  std::size_t cached_paints_ = 0;

  engine::TemporaryDrawing temp_;
  bool selection_mode_ = false;

  bool panning_ = false;
  QPointF pan_from_;
  // A press that gave a window's first corner: its release elsewhere gives the second.
  bool box_pressed_ = false;
  QPointF box_from_;
};

}  // namespace zelvart::gui
