// The drawing view widget.
#include "gui/drawing_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "engine/runtime/protocol.h"
#include "ui/app.h"

namespace zelvart::gui {

// Shows the active drawing from a cached image, lays highlights and the temporary preview over it
// at each paint, and turns mouse and keys into engine calls. Painting and the mouse handlers get
// their transform from ActiveView(), which first matches it to the widget's size. Input then
// passes InputAllowed() and runs through Deliver(), inside the forms application's entry when
// there is one. Panning and wheel zoom act on the view directly and skip both. The engine is
// looked up anew at each use, because it can go while the widget lives.
DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Qt does not erase the widget before paintEvent(), which therefore has to cover every pixel
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(1, 1);
  // Changes made without a display call (an edit that is not followed by a redraw) still reach
  // the screen within a moment.
  auto* watch = new QTimer(this);
  QObject::connect(watch, &QTimer::timeout, this, [this] {
    engine::EngineApp* engine = Engine();
    if (engine == nullptr || engine->IsShutDown()) return;
    engine::EngineDocument* doc = engine->ActiveDocument();
    if (doc != nullptr && (doc->NeedsRedraw() || StampOf(doc) != cache_stamp_)) Invalidate();
  });
  watch->start(100);
}

void DrawingView::SetColourTable(const render::ColourTable& table) {
  renderer_.options().colours = table;
  Invalidate();
}

// Only marks the cache stale and asks for a paint; paintEvent() rebuilds the image, so several
// calls before the next paint cost one rebuild.
void DrawingView::Invalidate() {
  cache_valid_ = false;
  update();
}

void DrawingView::SetTemporary(const engine::TemporaryDrawing& temp) {
  // A preview that only moved keeps its items: copying them on every pointer move would cost as
  // much as the move itself.
  if (temp.items_version != temp_.items_version) temp_.items = temp.items;
  temp_.items_version = temp.items_version;
  temp_.offset = temp.offset;
  temp_.drag_preview = temp.drag_preview;
  temp_.shape = temp.shape;
  // The cache stays valid, since the preview is painted over it and not into it.
  update();
}

void DrawingView::SetSelectionMode(bool on) {
  selection_mode_ = on;
  UpdateCursorShape();
}

engine::EngineViewControl* DrawingView::ActiveView() {
  engine::EngineApp* engine = Engine();
  if (engine == nullptr || engine->IsShutDown()) return nullptr;
  engine::EngineViewControl& view = engine->ViewControl();
  engine::ViewTransform& t = view.transform();
  // A widget of no width or height counts as one pixel, so the transform never gets a zero size.
  const int w = std::max(width(), 1), h = std::max(height(), 1);
  if (t.width() != w || t.height() != h) {
    // A view sized elsewhere (made before the window had its size): keep what it showed.
    const engine::WorldPoint a = t.ToWorld(0, 0);
    const engine::WorldPoint b = t.ToWorld(t.width(), t.height());
    // Both corners were read with the old size, so they have to be taken before this call; Fit()
    // then shows the same area in the new size.
    t.SetWindowSize(w, h);
    t.Fit(a.x, a.y, b.x, b.y);
    cache_valid_ = false;
  }
  return &view;
}

void DrawingView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  engine::EngineViewControl* view = ActiveView();
  engine::EngineDocument* doc = view ? view->Document() : nullptr;
  if (doc == nullptr) {
    painter.fillRect(rect(), renderer_.options().background);
    painter.setPen(QColor(150, 150, 150));
    painter.drawText(rect(), Qt::AlignCenter,
                     "図面が開かれていません。\nファイル → 開く で図面を開いてください。");
    return;
  }
  const engine::ViewTransform& t = view->transform();
  const DrawingStamp stamp = StampOf(doc);
  // The request is acknowledged here because the timer in the constructor invalidates the view for
  // as long as NeedsRedraw() holds.
  if (!cache_stamp_.SameDrawing(stamp) || doc->NeedsRedraw()) {
    doc->MarkRedrawn();
    cache_valid_ = false;
  }
  // The cache has device pixels (sharp on high-density screens); painting is in view pixels.
  const qreal ratio = devicePixelRatioF();
  // Rounded up so that a fraction of a device pixel at the edge is covered: 801 view pixels at a
  // ratio of 1.25 give 1001.25, hence 1002.
  const QSize device_size(static_cast<int>(std::ceil(t.width() * ratio)),
                          static_cast<int>(std::ceil(t.height() * ratio)));
  // Exact comparison of the doubles is enough, as the cached values are plain copies of the
  // transform's. A pan or zoom is thus noticed here even without Invalidate().
  if (!cache_valid_ || cache_stamp_ != stamp || cache_.size() != device_size ||
      cache_cx_ != t.centre_x() || cache_cy_ != t.centre_y() || cache_scale_ != t.scale()) {
    cache_ = QImage(device_size, QImage::Format_ARGB32_Premultiplied);
    cache_.setDevicePixelRatio(ratio);
    QPainter p(&cache_);
    renderer_.PaintDocument(p, *doc, t);
    p.end();
    cache_valid_ = true;
    cache_stamp_ = stamp;
    cache_cx_ = t.centre_x();
    cache_cy_ = t.centre_y();
    cache_scale_ = t.scale();
    ++cached_paints_;
  }
  painter.drawImage(0, 0, cache_);
  // What the engine shows over this drawing (highlights, markers), from its record.
  renderer_.PaintShown(painter, *doc, t, Engine()->Shown());
  renderer_.PaintTemporary(painter, t, temp_);
}

void DrawingView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // With the size set here, ActiveView() finds it matching and does not refit the view.
  if (engine::EngineApp* engine = Engine(); engine != nullptr && !engine->IsShutDown()) {
    // A resize keeps the centre and the scale, as drawing programs do.
    engine->ViewControl().transform().SetWindowSize(std::max(width(), 1), std::max(height(), 1));
  }
  cache_valid_ = false;
}

bool DrawingView::InputAllowed() const {
  engine::EngineApp* engine = Engine();
  if (engine == nullptr || engine->IsShutDown()) return false;
  return forms_ == nullptr || (!forms_->Ended() && forms_->AcceptsUserInput(nullptr));
}

void DrawingView::Deliver(const std::function<engine::InputStatus()>& send) {
  // Stays kIgnored if the entry does not run the action, so no refusal is reported then.
  engine::InputStatus status = engine::InputStatus::kIgnored;
  auto run = [&] { status = send(); };
  if (forms_ != nullptr) {
    forms_->Entry(run);
  } else {
    run();
  }
  // Looked up after the input has run, which may have ended the engine.
  engine::EngineApp* engine = Engine();
  if (status == engine::InputStatus::kRefused && engine != nullptr && on_refused) {
    on_refused(engine->last_refusal());
  }
  UpdateCursorShape();
}

// A pan in progress outranks selection mode, and selection mode outranks the cross of armed input.
void DrawingView::UpdateCursorShape() {
  engine::EngineApp* engine = Engine();
  const bool armed =
      engine != nullptr && !engine->IsShutDown() && engine->InputArmed() &&
      (engine->ArmedMode() & (engine::kModePoint | engine::kModePick | engine::kModeClick)) != 0;
  if (panning_) {
    setCursor(Qt::ClosedHandCursor);
  } else if (selection_mode_) {
    setCursor(Qt::PointingHandCursor);
  } else {
    setCursor(armed ? Qt::CrossCursor : Qt::ArrowCursor);
  }
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
  engine::EngineViewControl* view = ActiveView();
  if (view == nullptr) return;
  const QPointF pos = event->position();
  const engine::WorldPoint w = view->transform().ToWorld(pos.x(), pos.y());
  if (panning_) {
    // The start is kept in pixels and converted afresh, since each pan changes the world point
    // under it. Moves from x 100 to 110 to 125 pan by 10 and then by 15 pixels.
    const engine::WorldPoint from = view->transform().ToWorld(pan_from_.x(), pan_from_.y());
    pan_from_ = pos;
    view->Pan(from.x, from.y, w.x, w.y);
    return;
  }
  // The position is reported even while input is held back.
  if (on_cursor) on_cursor(w.x, w.y);
  if (InputAllowed()) {
    Deliver([&] {
      Engine()->MoveCursor(w.x, w.y);
      return engine::InputStatus::kDelivered;
    });
  }
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  engine::EngineViewControl* view = ActiveView();
  if (view == nullptr) return;
  // Handled before the input check, so panning works while a form holds back input.
  if (event->button() == Qt::MiddleButton) {
    panning_ = true;
    pan_from_ = event->position();
    UpdateCursorShape();
    return;
  }
  if (!InputAllowed()) return;
  engine::EngineApp* engine = Engine();
  if (!engine->InputArmed()) return;
  const engine::WorldPoint w =
      view->transform().ToWorld(event->position().x(), event->position().y());
  const std::int32_t mode = engine->ArmedMode();
  // Raw clicks come first: when this mode is armed together with pick or point, a left press is
  // sent as a click alone.
  if ((mode & engine::kModeClick) != 0 &&
      (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
    const int button = event->button() == Qt::LeftButton ? 1 : 2;
    Deliver([&] { return Engine()->SendClick(button, w.x, w.y); });
    return;
  }
  if (event->button() == Qt::LeftButton && (mode & (engine::kModePick | engine::kModePoint)) != 0) {
    // The shape is read after this call, because a box begun by this input reaches temp_ only
    // through SetTemporary().
    Deliver([&] { return Engine()->SendPickAt(w.x, w.y); });
    // The point began a window box: dragging to the other corner works as well as a second click.
    box_pressed_ = temp_.shape.kind == engine::RubberShape::Kind::kBox;
    box_from_ = event->position();
  }
}

// Ends a pan, or gives the second corner of a dragged window box. The drag length is the sum of
// the x and y moves: with a start distance of 10, 3 across and 6 down make 9 and remain a click.
void DrawingView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && panning_) {
    panning_ = false;
    UpdateCursorShape();
  }
  if (event->button() != Qt::LeftButton || !box_pressed_) return;
  // Cleared before the checks below, so an early return leaves no half-finished drag behind.
  box_pressed_ = false;
  const QPointF pos = event->position();
  // A release where the button went down is a click: the second corner comes with the next one.
  if ((pos - box_from_).manhattanLength() < QApplication::startDragDistance()) return;
  engine::EngineViewControl* view = ActiveView();
  // Checked again because the engine, the forms or the box may have changed since the press.
  if (view == nullptr || !InputAllowed() || !Engine()->InputArmed() ||
      temp_.shape.kind != engine::RubberShape::Kind::kBox) {
    return;
  }
  if ((Engine()->ArmedMode() & (engine::kModePick | engine::kModePoint)) == 0) return;
  const engine::WorldPoint w = view->transform().ToWorld(pos.x(), pos.y());
  Deliver([&] { return Engine()->SendPickAt(w.x, w.y); });
}

void DrawingView::wheelEvent(QWheelEvent* event) {
  engine::EngineViewControl* view = ActiveView();
  if (view == nullptr || view->Document() == nullptr) return;
  // One wheel notch is 120 units. Two notches forward zoom by 1.25 squared, 1.5625; one notch back
  // gives 0.8.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  const engine::WorldPoint w =
      view->transform().ToWorld(event->position().x(), event->position().y());
  view->ZoomAt(w.x, w.y, std::pow(1.25, steps));
  event->accept();
}

void DrawingView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Esc is consumed even when input is held back, so it does not pass on to the parent widget.
    if (InputAllowed()) Deliver([&] { return Engine()->SendCancel(); });
    event->accept();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && on_enter) {
    on_enter();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void DrawingView::leaveEvent(QEvent* event) { QWidget::leaveEvent(event); }

}  // namespace zelvart::gui
