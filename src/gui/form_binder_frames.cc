// Frames, labels, lines, shapes, images and browsers on screen: controls that show the model's
// values and take no keys.
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <algorithm>
#include <functional>

#include "gui/form_binder.h"
#include "render/colours.h"

namespace zelvart::gui {
namespace {

// A label that can be clicked.
class ClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // Either may stay empty; the handlers test them before calling.
  std::function<void()> on_click, on_double_click;

 protected:
  // Qt delivers the second press of a double click as a double-click event, and the override below
  // does not pass it on as a press. A double click therefore runs on_click once, then
  // on_double_click once.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && on_click) on_click();
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    if (on_double_click) on_double_click();
  }
};

// Lines and shapes painted from the model's values.
class PaintedControl : public QWidget {
 public:
  PaintedControl(ui::Control& control, FormBinder& binder, QWidget* parent)
      : QWidget(parent), control_(&control), binder_(binder) {
    // Clicks go through a line or shape to the widget beneath it, as if it were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // Not owned. Values are read from the model at each paint, so update() is enough to show a
  // changed colour or shape.
  ui::Control* control_;
  FormBinder& binder_;
};

void PaintedControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (auto* line = dynamic_cast<ui::Line*>(control_)) {
    // A border width of 0 still gives a pen one pixel wide.
    QPen pen(FormBinder::ToQColor(line->BorderColor(), Qt::black),
             std::max(1, line->BorderWidth()));
    // A line type from 1 to 8 takes precedence over the border style, which is looked at just for
    // other types. An empty pattern leaves the pen solid. Qt measures dash patterns in pen widths,
    // so an entry of 4 is 8 pixels long with a pen of width 2.
    if (line->LineType() >= 1 && line->LineType() <= 8) {
      const QVector<qreal> pattern = render::LineTypePattern(line->LineType());
      if (!pattern.isEmpty()) pen.setDashPattern(pattern);
    } else if (line->BorderStyle() == 2) {
      pen.setStyle(Qt::DashLine);
    } else if (line->BorderStyle() == 3) {
      pen.setStyle(Qt::DotLine);
    }
    p.setPen(pen);
    // The model's end points are made relative to the line's own top left corner, since painting
    // uses widget coordinates. With X1 = 600 and X2 = 200, ox is 200 and the line runs from 400 to
    // 0 twips, so its slope is kept whichever end comes first.
    const int ox = std::min(line->X1(), line->X2()), oy = std::min(line->Y1(), line->Y2());
    p.drawLine(QPointF(binder_.PxX(line->X1() - ox), binder_.PxY(line->Y1() - oy)),
               QPointF(binder_.PxX(line->X2() - ox), binder_.PxY(line->Y2() - oy)));
  } else if (auto* shape = dynamic_cast<ui::Shape*>(control_)) {
    p.setPen(Qt::black);
    // A system fill colour becomes transparent, so what lies under the shape shows through.
    p.setBrush(FormBinder::ToQColor(shape->FillColor(), Qt::transparent));
    // One pixel less each way keeps the right and bottom edges in view: in a widget 100 pixels
    // wide the right edge is drawn at 99, not at 100.
    const QRectF r = rect().adjusted(0, 0, -1, -1);
    if (shape->ShapeKind() == 2 || shape->ShapeKind() == 3) {
      p.drawEllipse(r);
    } else {
      p.drawRect(r);
    }
  }
}

}  // namespace

// Returns null for a kind it has no widget for. Of the widgets made here, just labels report
// clicks to the model.
QWidget* FormBinder::MakeShown(ui::Control& control, QWidget* parent) {
  ui::Control* c = &control;
  switch (control.Kind()) {
    case ui::ControlKind::kLabel: {
      auto* label = new ClickLabel(parent);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->on_click = [this, c] { User(c, [c] { c->UserClick(); }); };
      label->on_double_click = [this, c] { User(c, [c] { c->UserDblClick(); }); };
      return label;
    }
    case ui::ControlKind::kFrame: {
      // A frame's caption sits on its top border, as on the classic desktop; a frame is opaque,
      // so one that grows (the panel's header fold) covers what lies under it.
      auto* frame = new QGroupBox(parent);
      frame->setStyleSheet(
          "QGroupBox { border: 1px solid #a8a8a8; border-radius: 2px; margin-top: 7px;"
          " background-color: palette(window); }"
          "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
          " left: 6px; padding: 0 2px; }");
      return frame;
    }
    case ui::ControlKind::kLine:
    case ui::ControlKind::kShape:
      return new PaintedControl(control, *this, parent);
    case ui::ControlKind::kImage: {
      auto* image = new QLabel(parent);
      // The picture is stretched to the control's size, without keeping its proportions.
      image->setScaledContents(true);
      return image;
    }
    // A browser is a boxed label in which ApplyShown puts the address as text; no page is loaded.
    case ui::ControlKind::kBrowser: {
      auto* browser = new QLabel(parent);
      browser->setWordWrap(true);
      browser->setFrameShape(QFrame::Box);
      return browser;
    }
    default:
      return nullptr;
  }
}

// The casts to QLabel rely on MakeShown having made a label for that kind of control. Properties
// and kinds without a branch here are left alone.
void FormBinder::ApplyShown(ui::Control& control, QWidget& widget, ui::ControlProperty what) {
  switch (what) {
    case ui::ControlProperty::kCaption:
      if (control.Kind() == ui::ControlKind::kLabel) {
        static_cast<QLabel&>(widget).setText(QString::fromStdString(control.Caption()));
      } else if (auto* g = dynamic_cast<QGroupBox*>(&widget)) {
        g->setTitle(QString::fromStdString(control.Caption()));
      }
      break;
    case ui::ControlProperty::kStyle:
      if (auto* frame = dynamic_cast<ui::Frame*>(&control)) {
        if (!frame->Border()) widget.setStyleSheet("QGroupBox { border: none; margin: 0; }");
      } else if (control.Kind() == ui::ControlKind::kLine) {
        // Painting is relative to the line's corner, so if the end points moved, a repaint alone
        // would draw the line at its old place; the widget is placed first.
        Place(control, &widget);
        widget.update();
      } else {
        widget.update();
      }
      break;
    case ui::ControlProperty::kUrl:
      if (auto* browser = dynamic_cast<ui::Browser*>(&control)) {
        static_cast<QLabel&>(widget).setText(QString::fromStdString(browser->LocationUrl()));
      } else if (auto* image = dynamic_cast<ui::Image*>(&control)) {
        // The picture is taken as a file name. If it cannot be loaded, the pixmap is null and the
        // label shows nothing.
        static_cast<QLabel&>(widget).setPixmap(QPixmap(QString::fromStdString(image->Picture())));
      }
      break;
    default:
      break;
  }
}

}  // namespace zelvart::gui
