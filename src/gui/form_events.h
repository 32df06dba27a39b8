// Event filters that carry a bound widget's keys, focus, presses and pointer moves to the forms
// model.
#pragma once

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <functional>

#include "ui/control.h"

namespace zelvart::gui {

// Routes keys of text boxes and Tab through the model (KeyPress handlers may change or swallow
// a key; the model's tab order decides where Tab goes). `type` runs a key that edits a text box.
class KeyRouter : public QObject {
 public:
  KeyRouter(ui::Control& control, std::function<void(std::function<void()>)> run,
            std::function<void(std::function<void()>)> type, std::function<bool()> live,
            QObject* parent)
      : QObject(parent),
        control_(&control),
        run_(std::move(run)),
        type_(std::move(type)),
        live_(std::move(live)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ui::Control* control_;
  std::function<void(std::function<void()>)> run_;
  std::function<void(std::function<void()>)> type_;
  std::function<bool()> live_;
};

// Focus arriving at a widget reaches the model afterwards (queued), so focus handlers that
// show a box or move the focus do not run inside the toolkit's focus change. Mouse moves over
// the widget raise the control's MouseMove; a press is reported before the focus it brings.
class PointerWatcher : public QObject {
 public:
  PointerWatcher(std::function<void(Qt::FocusReason)> on_focus_in,
                 std::function<void()> on_mouse_move, std::function<void()> on_press,
                 QObject* parent)
      : QObject(parent),
        on_focus_in_(std::move(on_focus_in)),
        on_mouse_move_(std::move(on_mouse_move)),
        on_press_(std::move(on_press)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && on_focus_in_) {
      on_focus_in_(static_cast<QFocusEvent*>(event)->reason());
    }
    if (event->type() == QEvent::MouseMove && on_mouse_move_) on_mouse_move_();
    if (event->type() == QEvent::MouseButtonPress && on_press_) on_press_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(Qt::FocusReason)> on_focus_in_;
  std::function<void()> on_mouse_move_;
  std::function<void()> on_press_;
};

}  // namespace zelvart::gui
