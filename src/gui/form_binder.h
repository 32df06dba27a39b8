// The forms binder: mirrors the toolkit-neutral forms on screen with Qt widgets (one widget per
// control, twips converted to pixels), applies model changes with the widgets' signals
// blocked, and feeds user actions back into the model's user entry points. The windows, the
// focus and the properties every control has are bound in form_binder.cc; each kind of control
// has a file of its own (form_binder_text.cc, _lists.cc, _buttons.cc, _frames.cc).
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "ui/app.h"
#include "ui/binding.h"
#include "ui/controls.h"

namespace zelvart::gui {

class FormBinder final : public ui::Binding {
 public:
  // `engine_window` owns forms whose owner is the engine window.
  FormBinder(ui::App& app, QWidget* engine_window);
  ~FormBinder() override;

  QWidget* WindowOf(const ui::Form& form) const;
  QWidget* WidgetOf(const ui::Control& control) const;
  // Called when the program has ended (the front end quits its loop there).
  std::function<void()> on_program_ended;

  void FormLoaded(ui::Form& form) override;
  void FormShown(ui::Form& form, bool modal) override;
  void PaintForm(ui::Form& form) override;
  void FormHidden(ui::Form& form) override;
  void FormUnloaded(ui::Form& form) override;
  void FormChanged(ui::Form& form, ui::FormProperty what) override;
  void ControlChanged(ui::Control& control, ui::ControlProperty what) override;
  void FocusChanged(ui::Control* control) override;
  void ProgramEnded() override;

  // Pixels of a twips value on this screen.
  int PxX(ui::Twips t) const;
  int PxY(ui::Twips t) const;
  // Centres a form over its owner window (the engine window when it has none), on the screen.
  void PlaceOverOwner(ui::Form& form);
  // A model colour, or `system` for a system colour.
  static QColor ToQColor(ui::Color c, const QColor& system);

 private:
  struct Bound {
    ui::Form* form = nullptr;
    QPointer<QWidget> widget;
    // A list's: takes the rows its widget shows chosen that the model has not taken yet.
    std::function<void()> take_pending;
  };
  void Build(ui::Form& form);
  QWidget* MakeWidget(ui::Control& control, QWidget* parent);
  void ApplyAll(ui::Control& control);
  void Apply(ui::Control& control, ui::ControlProperty what);
  void ApplyForm(ui::Form& form, ui::FormProperty what);
  void Place(ui::Control& control, QWidget* widget);
  // One kind of control each: makes its widget, or applies a property only its kind shows
  // (caption, text, value, rows, style, address).
  QWidget* MakeTextBox(ui::TextBox& box, QWidget* parent);
  void ApplyTextBox(ui::TextBox& box, QLineEdit& edit, ui::ControlProperty what);
  QWidget* MakeList(ui::ListControl& control, QWidget* parent);
  void ApplyList(ui::ListControl& control, QWidget& widget, ui::ControlProperty what);
  QWidget* MakeButton(ui::Control& control, QWidget* parent);
  void ApplyButton(ui::Control& control, QWidget& widget, ui::ControlProperty what);
  // Frames, labels, lines, shapes, images and browsers: what shows without taking input.
  QWidget* MakeShown(ui::Control& control, QWidget* parent);
  void ApplyShown(ui::Control& control, QWidget& widget, ui::ControlProperty what);
  // Runs a user action as a top-level event, then brings the control's widget back in line
  // with the model (the model may have refused or changed what the widget shows).
  void User(ui::Control* control, const std::function<void()>& action);
  bool Live(const ui::Control* control) const { return controls_.count(control) != 0; }
  // Qt gives a window that becomes active the focus of its last (or first) focus widget; the
  // model decides which control of `form` has it, and the control shows it.
  void FocusOnActivation(ui::Form& form);
  // A text box takes the caret and selection its widget shows, when it shows the box's text.
  void TakeCaret(ui::Control& control);
  QWidget* ParentWindowFor(const ui::Form& form) const;
  // Makes the model's list follow the rows its widget shows as chosen, however the user chose.
  void FollowRows(ui::ListBox& model, QListWidget& list);

  ui::App& app_;
  QPointer<QWidget> engine_window_;
  std::map<const ui::Form*, QPointer<QWidget>> forms_;
  std::map<const ui::Control*, Bound> controls_;
  // Windows of unloaded forms waiting for their deferred deletion; their widgets call back into
  // this binder, so the ones still there go with it.
  std::vector<QPointer<QWidget>> retired_;
  bool applying_focus_ = false;
  // The model's rows are being shown in a list widget: its selection changes are no user's.
  bool applying_rows_ = false;
  // The text box a key is being typed into: the model's changes of its text are the user's
  // edits, made in its widget so that they can be undone there.
  const ui::Control* typing_ = nullptr;
  // The control whose focus arrives by a click: its widget keeps the clicked caret while the
  // model's focus events run.
  const ui::Control* keep_caret_ = nullptr;
  // The control a press went to while its window was not active (the focus that the window's
  // activation then brings is the press's).
  const ui::Control* pressed_ = nullptr;
};

}  // namespace zelvart::gui
