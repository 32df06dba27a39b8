// Form life, the control registry and the form-level user actions.
#include "ui/form.h"

#include <algorithm>

#include "platform/text.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/event_loop.h"

namespace zelvart::ui {

// Carries a form through its life and keeps its controls. The state moves forward from new through
// loading and loaded to unloaded, and controls are accepted only while it is new. Changes are
// stored first and then reported to the binding, if there is one, while the App raises the
// handlers and tracks activation and focus. Handlers can hide or unload the form or end the
// program, so the state is tested again after they run. User actions go through the App and take
// effect only on a loaded, visible form that accepts input.
Form::Form(App& app, std::string name) : app_(app), name_(std::move(name)) {}

Form::~Form() = default;

// ---- controls -------------------------------------------------------------------------------

void Form::CheckNewControl(const std::string& name, int index, Control* container) const {
  if (state_ != State::kNew) {
    throw std::logic_error("control " + name + " added to " + name_ + " after loading");
  }
  if (name.empty()) throw std::logic_error("control without a name on " + name_);
  if (index < -1) throw std::logic_error("negative index for " + name + " on " + name_);
  for (const Control* c : order_) {
    if (!platform::EqualsIgnoreAsciiCase(c->Name(), name)) continue;
    // Elements of one array share a name but need different indexes, and a plain control cannot
    // share its name with an array. With "Opt" 0 present, "Opt" 1 passes, while "Opt" 0 and "Opt"
    // -1 both throw.
    if ((c->Index() < 0) != (index < 0) || c->Index() == index) {
      throw std::logic_error("control " + name + " declared twice on " + name_);
    }
  }
  if (container != nullptr &&
      (&container->form() != this || container->Kind() != ControlKind::kFrame)) {
    throw std::logic_error("container of " + name + " is not a frame of " + name_);
  }
}

void Form::Register(std::unique_ptr<Control> control) {
  Control* c = control.get();
  if (c->Kind() != ControlKind::kTimer) {
    // Counted before the new control is added and without timers, so a button, a timer and a text
    // box declared in that order give the button 0 and the text box 1.
    c->tab_index_ = static_cast<int>(std::count_if(
        order_.begin(), order_.end(), [](Control* o) { return o->Kind() != ControlKind::kTimer; }));
  }
  c->tab_stop_ = c->TakesFocus();
  // owned_ keeps the control alive and order_ holds the plain pointer for walking. The control
  // itself does not move when either vector grows, so references returned by Add stay valid.
  owned_.push_back(std::move(control));
  order_.push_back(c);
}

Control* Form::Find(std::string_view name, int index) const {
  for (Control* c : order_) {
    if (c->Index() == index && platform::EqualsIgnoreAsciiCase(c->Name(), name)) return c;
  }
  return nullptr;
}

std::string Form::MissingMessage(std::string_view name, int index) const {
  std::string what(name);
  if (index >= 0) what += "(" + std::to_string(index) + ")";
  return name_ + " has no control " + what + " of the requested kind";
}

std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> result;
  for (Control* c : order_) {
    if (c->TakesFocus() && c->TabStop()) result.push_back(c);
  }
  // Controls with equal TabIndex keep their definition order because the sort is stable.
  std::stable_sort(result.begin(), result.end(), [](const Control* a, const Control* b) {
    return a->TabIndex() < b->TabIndex();
  });
  return result;
}

// ---- properties -----------------------------------------------------------------------------

namespace {
void Notify(Form& form, FormProperty what) {
  // Values set before loading are only stored; the binding first hears of the form through
  // FormLoaded in LoadNow.
  if (!form.IsLoaded() || form.app().Ended()) return;
  if (Binding* b = form.app().binding()) b->FormChanged(form, what);
}
}  // namespace

void Form::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(*this, FormProperty::kCaption);
}

void Form::Move(Twips left, Twips top, Twips width, Twips height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Notify(*this, FormProperty::kGeometry);
}

void Form::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Notify(*this, FormProperty::kEnabled);
}

void Form::SetBackColor(Color c) {
  if (c == back_color_) return;
  back_color_ = c;
  Notify(*this, FormProperty::kBackColor);
}

void Form::SetOwner(WindowRef owner) {
  if (owner == owner_) return;
  owner_ = owner;
  Notify(*this, FormProperty::kOwner);
}

// ---- life -----------------------------------------------------------------------------------

void Form::NotifyTimers() {
  for (Control* c : order_) {
    if (auto* t = dynamic_cast<Timer*>(c)) app_.loop().TimerChanged(*t);
  }
}

void Form::LoadNow() {
  if (state_ != State::kNew || app_.Ended()) return;
  // Set before the hook runs, so the form already counts as loaded inside OnLoad: setters reach
  // the binding, and a Show from there does not load again.
  state_ = State::kLoading;
  if (Binding* b = app_.binding()) b->FormLoaded(*this);
  NotifyTimers();
  app_.Raise(*this, [this] { OnLoad(); });
  // OnLoad may have unloaded the form, and that final state must not be overwritten.
  if (state_ == State::kLoading) state_ = State::kLoaded;
}

void Form::Show() {
  if (app_.Ended() || IsUnloaded()) return;
  if (state_ == State::kNew) LoadNow();
  if (!IsLoaded()) return;
  if (!visible_) {
    visible_ = true;
    if (Binding* b = app_.binding()) b->FormShown(*this, modal_);
  }
  app_.ActivateForm(*this);
}

void Form::Refresh() {
  if (app_.Ended() || !IsLoaded() || !visible_) return;
  if (Binding* b = app_.binding()) b->PaintForm(*this);
}

void Form::ShowModal() {
  if (app_.Ended() || IsUnloaded()) return;
  if (state_ == State::kNew) LoadNow();
  if (!IsLoaded() || modal_) return;
  if (visible_) Hide();  // a shown form is shown again as modal
  modal_ = true;
  app_.modal_.push_back(this);
  // The destructor also runs when ProgramEnded or another exception leaves this method, so the
  // form never stays marked as modal.
  struct PopModal {
    Form& form;
    ~PopModal() {
      form.modal_ = false;
      form.app_.ModalClosed(&form);
    }
  } pop{*this};
  visible_ = true;
  if (Binding* b = app_.binding()) b->FormShown(*this, /*modal=*/true);
  app_.ActivateForm(*this);
  App::PumpScope scope(app_);
  // Hide and Unload do not stop the loop themselves; they change the flags tested here.
  app_.loop().RunModal(*this, [this] { return !visible_ || !IsLoaded() || app_.Ended(); });
  if (app_.Ended()) throw ProgramEnded();
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  if (!app_.Ended()) {
    if (Binding* b = app_.binding()) b->FormHidden(*this);
  }
  app_.FormGone(*this, /*raise_lost_focus=*/true);
}

bool Form::Unload(CloseReason reason) {
  if (app_.Ended() || unloading_) return false;
  if (state_ == State::kUnloaded) return true;
  // A form that was never loaded finishes without OnQueryUnload, OnUnload or a call to the
  // binding.
  if (state_ == State::kNew) {
    state_ = State::kUnloaded;
    app_.Forget(*this);
    return true;
  }
  unloading_ = true;
  // Clears the guard on every way out, including a cancel or an exception, so that a later Unload
  // can try again.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{unloading_};
  bool cancel = false;
  app_.Raise(*this, [&] { OnQueryUnload(reason, cancel); });
  // This is the last point where the form's own handlers can refuse, since OnUnload has no cancel
  // argument.
  if (cancel || app_.Ended() || state_ == State::kUnloaded) return false;
  app_.Raise(*this, [this] { OnUnload(); });
  if (app_.Ended()) return false;

  // Remembered because visible_ is cleared before the binding is told, and FormHidden is due only
  // for a form that was showing.
  const bool was_visible = visible_;
  visible_ = false;
  // Must precede NotifyTimers, so the loop finds the form no longer loaded and stops its timers.
  state_ = State::kUnloaded;
  NotifyTimers();
  active_control_ = nullptr;
  app_.FormGone(*this, /*raise_lost_focus=*/false);
  if (Binding* b = app_.binding()) {
    if (was_visible) b->FormHidden(*this);
    b->FormUnloaded(*this);
  }
  app_.Forget(*this);
  return true;
}

// ---- user actions ---------------------------------------------------------------------------

bool Form::UserClose() {
  bool closed = false;
  app_.Entry([&] {
    if (!IsLoaded() || !visible_ || !app_.AcceptsUserInput(this)) return;
    closed = Unload(CloseReason::kCloseBox);
  });
  return closed;
}

void Form::UserActivate() {
  app_.AnswerActivation(WindowRef::Of(*this), [&] {
    if (IsLoaded() && visible_ && app_.AcceptsUserInput(this)) app_.ActivateForm(*this);
  });
}

void Form::UserMouseMove() {
  app_.Entry([&] {
    if (IsLoaded() && visible_ && app_.AcceptsUserInput(this)) {
      app_.Raise(*this, [this] { OnMouseMove(); });
    }
  });
}

bool PlacedInView(const Control& control) {
  // Each step compares a control with the area of its direct container, then moves up to that
  // container. Touching the edge is still inside: in a form 4800 wide, Left 4000 with Width 800
  // fits, but Width 801 does not.
  for (const Control* c = &control; c != nullptr; c = c->Container()) {
    const Twips width = c->Container() ? c->Container()->Width() : control.form().Width();
    const Twips height = c->Container() ? c->Container()->Height() : control.form().Height();
    if (c->Left() < 0 || c->Top() < 0 || c->Left() + c->Width() > width ||
        c->Top() + c->Height() > height) {
      return false;
    }
  }
  return true;
}

Button* Form::CancelButton() const {
  for (Control* c : order_) {
    auto* button = dynamic_cast<Button*>(c);
    if (button != nullptr && button->Cancel()) return button;
  }
  return nullptr;
}

bool Form::UserEscape() {
  bool pressed = false;
  app_.Entry([&] {
    if (!IsLoaded() || !visible_ || !app_.AcceptsUserInput(this)) return;
    if (Button* cancel = CancelButton()) {
      // A cancel button that cannot be pressed still uses up the key: the result is false and
      // OnEscape is not raised.
      if (!cancel->AcceptsUserInput()) return;
      pressed = true;
      static_cast<Control*>(cancel)->RaiseClick();
      return;
    }
    app_.Raise(*this, [this] { OnEscape(); });
  });
  return pressed;
}

void Form::UserTab(bool backwards) {
  app_.Entry([&] {
    if (!IsLoaded() || !visible_ || !app_.AcceptsUserInput(this)) return;
    std::vector<Control*> order = TabOrder();
    // Tab stops only on what the user sees.
    std::erase_if(order, [](Control* c) { return !c->CanReceiveFocus() || !PlacedInView(*c); });
    if (order.empty()) return;
    // Reversing the list lets the same forward search serve both directions. With stops A, B, C
    // and the focus on A, going backwards searches C, B, A, finds A at the end and wraps to C.
    if (backwards) std::reverse(order.begin(), order.end());
    auto it = std::find(order.begin(), order.end(), app_.Focused());
    // When the focus is on none of these stops, the first in the chosen direction takes it.
    Control* next = (it == order.end() || it + 1 == order.end()) ? order.front() : *(it + 1);
    if (app_.Focused() != next) app_.MoveFocus(*next);
  });
}

}  // namespace zelvart::ui
