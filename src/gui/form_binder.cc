// Qt windows for the forms model: their forms, the focus, and what every control has.
#include "gui/form_binder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/form_events.h"
#include "render/text_painter.h"

namespace zelvart::gui {
namespace {

// How long a form that is to be painted at once waits for the window manager to map it.
constexpr int kExposeWaitMs = 500;

// Runs events, but no user input, until `window` is exposed or the time is up.
class ExposeWait : public QObject {
 public:
  explicit ExposeWait(QWindow& window) : window_(&window) { window.installEventFilter(this); }
  ~ExposeWait() override {
    if (window_ != nullptr) window_->removeEventFilter(this);
  }
  void Run(int ms) {
    if (window_ == nullptr || window_->isExposed()) return;
    QTimer::singleShot(ms, &loop_, &QEventLoop::quit);
    loop_.exec(QEventLoop::ExcludeUserInputEvents);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Expose) loop_.quit();
    return false;
  }

 private:
  QPointer<QWindow> window_;
  QEventLoop loop_;
};

// A form's top-level window: the close box asks the model, activation tells it.
class FormWindow : public QWidget {
 public:
  FormWindow(ui::Form& form, std::function<void(std::function<void()>)> run)
      : form_(&form), run_(std::move(run)) {}
  void Detach() { form_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (form_ == nullptr) {
      event->accept();
      return;
    }
    event->ignore();  // the model decides; an unload hides and removes the window
    ui::Form* form = form_;
    run_([form] { form->UserClose(); });
  }
  // Esc that no control of the window took (the window itself has the keyboard, or a window
  // without controls that take keys, such as the progress window) is the form's: it presses the
  // form's cancel button, or the form's own OnEscape takes it.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier ||
        form_ == nullptr) {
      QWidget::keyPressEvent(event);
      return;
    }
    ui::Form* form = form_;
    run_([form] { form->UserEscape(); });
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    QWidget::mouseMoveEvent(event);
    if (form_ != nullptr) {
      ui::Form* form = form_;
      run_([form] { form->UserMouseMove(); });
    }
  }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && form_ != nullptr) {
      ui::Form* form = form_;
      QTimer::singleShot(0, this, [this, form] {
        if (form_ == form && isActiveWindow() &&
            (form->app().ActiveForm() != form || form->app().Focused() == nullptr)) {
          run_([form] { form->UserActivate(); });
        }
      });
    }
  }

 private:
  ui::Form* form_;
  std::function<void(std::function<void()>)> run_;
};

}  // namespace

QColor FormBinder::ToQColor(ui::Color c, const QColor& system) {
  if ((c & 0x80000000u) != 0) return system;
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

FormBinder::FormBinder(ui::App& app, QWidget* engine_window)
    : app_(app), engine_window_(engine_window) {}

FormBinder::~FormBinder() {
  for (auto& [form, window] : forms_) {
    if (window) {
      static_cast<FormWindow*>(window.data())->Detach();
      delete window.data();
    }
  }
  for (const QPointer<QWidget>& window : retired_) delete window.data();
}

int FormBinder::PxX(ui::Twips t) const {
  const int tpp = std::max(app_.Screen().twips_per_pixel_x, 1);
  return static_cast<int>(std::lround(static_cast<double>(t) / tpp));
}

int FormBinder::PxY(ui::Twips t) const {
  const int tpp = std::max(app_.Screen().twips_per_pixel_y, 1);
  return static_cast<int>(std::lround(static_cast<double>(t) / tpp));
}

QWidget* FormBinder::WindowOf(const ui::Form& form) const {
  auto it = forms_.find(&form);
  return it == forms_.end() ? nullptr : it->second.data();
}

QWidget* FormBinder::WidgetOf(const ui::Control& control) const {
  auto it = controls_.find(&control);
  return it == controls_.end() ? nullptr : it->second.widget.data();
}

void FormBinder::User(ui::Control* control, const std::function<void()>& action) {
  if (control != nullptr) {
    auto it = controls_.find(control);
    if (it == controls_.end()) return;
    // The rows a press chose are the user's before anything else the control does: the focus
    // the press brings must not show the model's old rows over them.
    const std::function<void()> take_pending = it->second.take_pending;
    if (take_pending) take_pending();
    if (!Live(control)) return;
  }
  try {
    app_.Entry(action);
  } catch (const std::exception& e) {
    qWarning("zelvart: a form event failed: %s", e.what());
  }
  if (control == nullptr || !Live(control)) return;
  // The values the user's action may have changed or the model refused; items, geometry and
  // looks change only through the model's own notifications (a list keeps its scroll place).
  for (ui::ControlProperty p : {ui::ControlProperty::kText, ui::ControlProperty::kValue,
                                ui::ControlProperty::kListIndex, ui::ControlProperty::kSelected}) {
    Apply(*control, p);
  }
}

QWidget* FormBinder::ParentWindowFor(const ui::Form& form) const {
  const ui::WindowRef owner = form.Owner();
  if (owner.IsEngineWindow()) return engine_window_.data();
  if (owner.form() != nullptr) return WindowOf(*owner.form());
  return nullptr;
}

void FormBinder::FormLoaded(ui::Form& form) {
  if (forms_.count(&form) == 0) Build(form);
}

void FormBinder::Build(ui::Form& form) {
  auto run = [this](std::function<void()> action) { User(nullptr, action); };
  auto* window = new FormWindow(form, run);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->setMouseTracking(true);
  forms_[&form] = window;
  // Containers first: a control's parent is its frame's widget.
  for (ui::Control* c : form.Controls()) {
    QWidget* parent = window;
    if (c->Container() != nullptr) {
      QWidget* frame = WidgetOf(*c->Container());
      if (frame != nullptr) parent = frame;
    }
    QWidget* w = MakeWidget(*c, parent);
    Bound& bound = controls_[c];  // a list's widget has set its `take_pending`
    bound.form = &form;
    bound.widget = w;
    if (w != nullptr) ApplyAll(*c);
  }
  for (ui::FormProperty p :
       {ui::FormProperty::kCaption, ui::FormProperty::kGeometry, ui::FormProperty::kEnabled,
        ui::FormProperty::kBackColor, ui::FormProperty::kOwner}) {
    ApplyForm(form, p);
  }
}

QWidget* FormBinder::MakeWidget(ui::Control& control, QWidget* parent) {
  ui::Control* c = &control;
  auto live = [this, c] { return Live(c); };
  auto run = [this, c](std::function<void()> action) { User(c, action); };
  QWidget* widget = nullptr;
  switch (control.Kind()) {
    case ui::ControlKind::kTimer:
      return nullptr;
    case ui::ControlKind::kTextBox:
      widget = MakeTextBox(static_cast<ui::TextBox&>(control), parent);
      break;
    case ui::ControlKind::kComboBox:
    case ui::ControlKind::kListBox:
      widget = MakeList(static_cast<ui::ListControl&>(control), parent);
      break;
    case ui::ControlKind::kButton:
    case ui::ControlKind::kCheckBox:
    case ui::ControlKind::kOptionButton:
      widget = MakeButton(control, parent);
      break;
    case ui::ControlKind::kLabel:
    case ui::ControlKind::kFrame:
    case ui::ControlKind::kLine:
    case ui::ControlKind::kShape:
    case ui::ControlKind::kImage:
    case ui::ControlKind::kBrowser:
      widget = MakeShown(control, parent);
      break;
  }
  widget->setMouseTracking(true);
  std::function<void(Qt::FocusReason)> focus_in;
  std::function<void()> press;
  if (control.TakesFocus()) {
    auto type = [this, c](std::function<void()> action) {
      const ui::Control* outer = std::exchange(typing_, c);
      User(c, action);
      typing_ = outer;
    };
    widget->installEventFilter(new KeyRouter(control, run, type, live, widget));
    // A click into a window that is not active focuses the control before the window system
    // activates the window, and Qt then brings that focus as the window's: it is the click's.
    press = [this, c, widget] {
      if (!widget->isActiveWindow()) pressed_ = c;
    };
    focus_in = [this, c, widget](Qt::FocusReason reason) {
      if (applying_focus_) return;
      const bool by_mouse = reason == Qt::MouseFocusReason;
      const bool by_activation = reason == Qt::ActiveWindowFocusReason;
      QTimer::singleShot(0, widget, [this, c, widget, by_mouse, by_activation] {
        if (!Live(c)) return;
        const bool by_click = by_mouse || pressed_ == c;
        if (pressed_ == c) pressed_ = nullptr;
        // A focus that no click brought and that Qt has taken away again since (passed on from
        // a disabled control and cleared, or moved where the model put it) was nobody's choice.
        if (!by_click && !widget->hasFocus()) return;
        if (by_activation && !by_click) {
          FocusOnActivation(c->form());
          return;
        }
        if (c->HasFocus()) return;
        // The click that gives the focus places the caret, as any click does: a focus handler
        // that selects the whole text (for the keyboard's way in) does not take it away.
        if (by_click) keep_caret_ = c;
        User(c, [c] { c->UserFocus(); });
        if (!by_click) return;
        keep_caret_ = nullptr;
        TakeCaret(*c);
      });
    };
  }
  auto mouse_move = [this, c] {
    if (!Live(c)) return;
    try {
      app_.Entry([c] { c->UserMouseMove(); });
    } catch (const std::exception& e) {
      qWarning("zelvart: a form event failed: %s", e.what());
    }
  };
  widget->installEventFilter(new PointerWatcher(focus_in, mouse_move, press, widget));
  return widget;
}

void FormBinder::Place(ui::Control& control, QWidget* widget) {
  if (auto* line = dynamic_cast<ui::Line*>(&control)) {
    const int x = PxX(std::min(line->X1(), line->X2())), y = PxY(std::min(line->Y1(), line->Y2()));
    const int w = PxX(std::abs(line->X2() - line->X1())) + line->BorderWidth() + 1;
    const int h = PxY(std::abs(line->Y2() - line->Y1())) + line->BorderWidth() + 1;
    widget->setGeometry(x, y, w, h);
    return;
  }
  widget->setGeometry(PxX(control.Left()), PxY(control.Top()), std::max(PxX(control.Width()), 1),
                      std::max(PxY(control.Height()), 1));
}

void FormBinder::ApplyAll(ui::Control& control) {
  for (ui::ControlProperty p :
       {ui::ControlProperty::kStyle, ui::ControlProperty::kItems, ui::ControlProperty::kCaption,
        ui::ControlProperty::kText, ui::ControlProperty::kValue, ui::ControlProperty::kListIndex,
        ui::ControlProperty::kSelected, ui::ControlProperty::kGeometry,
        ui::ControlProperty::kVisible, ui::ControlProperty::kEnabled, ui::ControlProperty::kToolTip,
        ui::ControlProperty::kBackColor, ui::ControlProperty::kForeColor,
        ui::ControlProperty::kFont, ui::ControlProperty::kUrl}) {
    Apply(control, p);
  }
}

void FormBinder::ControlChanged(ui::Control& control, ui::ControlProperty what) {
  if (Live(&control)) Apply(control, what);
}

void FormBinder::Apply(ui::Control& control, ui::ControlProperty what) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  const QSignalBlocker block(widget);
  switch (what) {
    case ui::ControlProperty::kGeometry:
      Place(control, widget);
      if (control.Kind() == ui::ControlKind::kFrame) widget->raise();
      break;
    case ui::ControlProperty::kVisible:
    case ui::ControlProperty::kEnabled: {
      // Qt passes the keyboard of a widget it hides or disables on to the next one of the window
      // (from 図面読込 to 終  了, which it disables while its dialog is open). The model's focus
      // goes nowhere then, and so does Qt's: Enter would press a button nobody gave it to.
      QWidget* held = widget->window()->focusWidget();
      const bool had_it = held != nullptr && (held == widget || widget->isAncestorOf(held));
      if (what == ui::ControlProperty::kVisible) {
        widget->setVisible(control.Visible());
      } else {
        widget->setEnabled(control.Enabled());
      }
      QWidget* passed = widget->window()->focusWidget();
      if (had_it && passed != nullptr && passed != held) passed->clearFocus();
      break;
    }
    case ui::ControlProperty::kTabOrder:
      break;
    case ui::ControlProperty::kToolTip:
      widget->setToolTip(QString::fromStdString(control.ToolTipText()));
      break;
    case ui::ControlProperty::kBackColor:
    case ui::ControlProperty::kForeColor: {
      QPalette pal = widget->palette();
      const bool custom_back = (control.BackColor() & 0x80000000u) == 0;
      const bool graphical =
          (dynamic_cast<ui::Button*>(&control) && static_cast<ui::Button&>(control).Graphical()) ||
          control.Kind() == ui::ControlKind::kLabel || control.Kind() == ui::ControlKind::kFrame ||
          control.Kind() == ui::ControlKind::kTextBox ||
          control.Kind() == ui::ControlKind::kListBox ||
          control.Kind() == ui::ControlKind::kCheckBox ||
          control.Kind() == ui::ControlKind::kOptionButton;
      if (custom_back && graphical) {
        const QColor back = ToQColor(control.BackColor(), pal.color(QPalette::Window));
        pal.setColor(QPalette::Window, back);
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Button, back);
        widget->setAutoFillBackground(true);
      }
      if ((control.ForeColor() & 0x80000000u) == 0) {
        const QColor fore = ToQColor(control.ForeColor(), Qt::black);
        pal.setColor(QPalette::WindowText, fore);
        pal.setColor(QPalette::Text, fore);
        pal.setColor(QPalette::ButtonText, fore);
      }
      widget->setPalette(pal);
      break;
    }
    case ui::ControlProperty::kFont: {
      const ui::Font& f = control.GetFont();
      QFont font(render::FontFamilyFor(f.name));
      font.setPointSizeF(f.size_pt > 0 ? f.size_pt : 9);
      font.setBold(f.bold);
      font.setItalic(f.italic);
      font.setUnderline(f.underline);
      widget->setFont(font);
      break;
    }
    case ui::ControlProperty::kTimer:
      break;
    case ui::ControlProperty::kCaption:
    case ui::ControlProperty::kText:
    case ui::ControlProperty::kSelection:
    case ui::ControlProperty::kValue:
    case ui::ControlProperty::kItems:
    case ui::ControlProperty::kListIndex:
    case ui::ControlProperty::kSelected:
    case ui::ControlProperty::kStyle:
    case ui::ControlProperty::kUrl:
      switch (control.Kind()) {
        case ui::ControlKind::kTextBox:
          ApplyTextBox(static_cast<ui::TextBox&>(control), static_cast<QLineEdit&>(*widget), what);
          break;
        case ui::ControlKind::kComboBox:
        case ui::ControlKind::kListBox:
          ApplyList(static_cast<ui::ListControl&>(control), *widget, what);
          break;
        case ui::ControlKind::kButton:
        case ui::ControlKind::kCheckBox:
        case ui::ControlKind::kOptionButton:
          ApplyButton(control, *widget, what);
          break;
        default:
          ApplyShown(control, *widget, what);
          break;
      }
      break;
  }
}

void FormBinder::FocusOnActivation(ui::Form& form) {
  const auto in_form = [&form](const ui::Control* c) {
    return c != nullptr && &c->form() == &form;
  };
  if (!in_form(app_.Focused())) {
    // The window was activated by the window system (a box or dialog over it has closed, the
    // user clicked it): the form's activation gives the focus to its last focused control, the
    // one that opened the box or dialog, or to its first in the tab order.
    User(nullptr, [&form] { form.UserActivate(); });
    if (!in_form(app_.Focused())) return;  // the model keeps the keyboard elsewhere
  }
  QWidget* shown = WidgetOf(*app_.Focused());
  if (shown == nullptr) return;
  // Enter presses a button that has the keyboard: it shows that it has it.
  shown->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  if (!shown->hasFocus()) {
    applying_focus_ = true;
    shown->setFocus(Qt::OtherFocusReason);
    applying_focus_ = false;
  }
  shown->update();
}

void FormBinder::ApplyForm(ui::Form& form, ui::FormProperty what) {
  QWidget* window = WindowOf(form);
  if (window == nullptr) return;
  switch (what) {
    case ui::FormProperty::kCaption:
      window->setWindowTitle(QString::fromStdString(form.Caption()));
      break;
    case ui::FormProperty::kGeometry:
      // A form's controls stand at fixed places: the user cannot resize its window (smaller cuts
      // controls off, larger uncovers the parked ones); the model alone changes its size.
      window->move(PxX(form.Left()), PxY(form.Top()));
      window->setFixedSize(std::max(PxX(form.Width()), 1), std::max(PxY(form.Height()), 1));
      break;
    case ui::FormProperty::kEnabled:
      window->setEnabled(form.Enabled());
      break;
    case ui::FormProperty::kBackColor:
      if ((form.BackColor() & 0x80000000u) == 0) {
        QPalette pal = window->palette();
        pal.setColor(QPalette::Window, ToQColor(form.BackColor(), Qt::white));
        window->setPalette(pal);
        window->setAutoFillBackground(true);
      }
      break;
    case ui::FormProperty::kOwner: {
      QWidget* parent = ParentWindowFor(form);
      const bool visible = window->isVisible();
      const QPoint pos = window->pos();
      window->setParent(parent, parent ? (Qt::Window | Qt::Tool) : Qt::Window);
      window->move(pos);
      if (visible) window->show();
      break;
    }
  }
}

void FormBinder::FormShown(ui::Form& form, bool modal) {
  QWidget* window = WindowOf(form);
  if (window == nullptr) {
    Build(form);
    window = WindowOf(form);
  }
  window->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  // A form that was never given a place opens over its owner, not at the screen's corner.
  if (!window->isVisible() && form.Left() == 0 && form.Top() == 0) PlaceOverOwner(form);
  window->show();
  window->raise();
  window->activateWindow();
}

void FormBinder::PaintForm(ui::Form& form) {
  QPointer<QWidget> window = WindowOf(form);
  if (window == nullptr || !window->isVisible()) return;
  QWindow* handle = window->windowHandle();
  if (handle != nullptr && !handle->isExposed()) {
    // The window manager maps a new window after a round trip or two: the events run meanwhile,
    // but no user input.
    ExposeWait wait(*handle);
    ui::App::PumpScope scope(app_);
    wait.Run(kExposeWaitMs);
  }
  if (window != nullptr && !app_.Ended()) window->repaint();
}

void FormBinder::PlaceOverOwner(ui::Form& form) {
  QWidget* owner = ParentWindowFor(form);
  if (owner == nullptr) owner = engine_window_.data();
  QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QPoint centre =
      owner != nullptr && owner->isVisible() ? owner->frameGeometry().center() : area.center();
  const QSize size(PxX(form.Width()), PxY(form.Height()));
  QPoint corner = centre - QPoint(size.width() / 2, size.height() / 2);
  corner.setX(
      std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() - size.width())));
  corner.setY(
      std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
  const ui::ScreenInfo& info = app_.Screen();
  form.Move(std::max(1, corner.x() * std::max(info.twips_per_pixel_x, 1)),
            std::max(1, corner.y() * std::max(info.twips_per_pixel_y, 1)), form.Width(),
            form.Height());
}

void FormBinder::FormHidden(ui::Form& form) {
  if (QWidget* window = WindowOf(form)) window->hide();
}

void FormBinder::FormUnloaded(ui::Form& form) {
  if (pressed_ != nullptr && &pressed_->form() == &form) pressed_ = nullptr;
  for (auto it = controls_.begin(); it != controls_.end();) {
    it = it->second.form == &form ? controls_.erase(it) : std::next(it);
  }
  auto it = forms_.find(&form);
  if (it == forms_.end()) return;
  if (QWidget* window = it->second.data()) {
    static_cast<FormWindow*>(window)->Detach();
    window->hide();
    window->deleteLater();  // the unload may run inside one of its own widgets' signals
    std::erase_if(retired_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    retired_.emplace_back(window);
  }
  forms_.erase(it);
}

void FormBinder::FormChanged(ui::Form& form, ui::FormProperty what) { ApplyForm(form, what); }

void FormBinder::FocusChanged(ui::Control* control) {
  applying_focus_ = true;
  // The window the user has just activated is not activated again (the model's answer to an
  // activation never starts another one).
  const ui::WindowRef answered = app_.ActivatedByUser();
  if (control == nullptr) {
    // Only a focus that goes to the engine window activates it: a focus moving between two
    // controls, or leaving a control that was hidden, passes through "no control" on its way.
    if (engine_window_ && app_.EngineWindowActive() && !answered.IsEngineWindow()) {
      engine_window_->activateWindow();
    }
  } else if (QWidget* widget = WidgetOf(*control)) {
    if (answered != ui::WindowRef::Of(control->form()) && !widget->window()->isActiveWindow()) {
      widget->window()->activateWindow();
    }
    if (!widget->hasFocus()) {
      // The model moved the focus (Tab, the Enter walk, a handler): the user's keys go there
      // next, so the control shows it. Styles draw the focus frame of buttons, check boxes,
      // option buttons and combo boxes only after a keyboard focus change, which Qt notes for
      // its own Tab alone.
      widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
      widget->setFocus(Qt::OtherFocusReason);
    }
  }
  applying_focus_ = false;
}

void FormBinder::ProgramEnded() {
  for (auto& [form, window] : forms_) {
    if (window) {
      static_cast<FormWindow*>(window.data())->Detach();
      window->hide();
    }
  }
  if (on_program_ended) on_program_ended();
}

}  // namespace zelvart::gui
