// Common control properties, focus and the user entry points.
#include "ui/control.h"

#include <algorithm>
#include <vector>

#include "ui/app.h"
#include "ui/form.h"

namespace zelvart::ui {

// Setters store a value and report it to the binding through Changed only when it differs, and
// hiding or disabling a control also has the app take the focus out of it. User input takes a
// longer path: UserAction opens an app event, checks that input is accepted, moves the focus or
// activates the form, checks again and only then runs the action. Handlers go through App::Raise,
// so none starts once the form is no longer live or the program has ended.
std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel:
      return "Label";
    case ControlKind::kTextBox:
      return "TextBox";
    case ControlKind::kButton:
      return "CommandButton";
    case ControlKind::kCheckBox:
      return "CheckBox";
    case ControlKind::kOptionButton:
      return "OptionButton";
    case ControlKind::kComboBox:
      return "ComboBox";
    case ControlKind::kListBox:
      return "ListBox";
    case ControlKind::kFrame:
      return "Frame";
    case ControlKind::kTimer:
      return "Timer";
    case ControlKind::kLine:
      return "Line";
    case ControlKind::kImage:
      return "Image";
    case ControlKind::kShape:
      return "Shape";
    case ControlKind::kBrowser:
      return "WebBrowser";
  }
  return "Control";
}

Control::Control(Form& form, ControlKind kind, std::string name, int index, Control* container)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index), container_(container) {}

App& Control::app() const { return form_.app(); }

// The setters store the value before calling this, so a change made while the form is not live, or
// with no binding attached, stays in the model and just goes unreported.
void Control::Changed(ControlProperty what) {
  if (!form_.Live() || app().Ended()) return;
  if (Binding* b = app().binding()) b->ControlChanged(*this, what);
}

void Control::Raise(const Handler& h) {
  if (h) app().Raise(form_, h);
}

void Control::Move(Twips left, Twips top, Twips width, Twips height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed(ControlProperty::kGeometry);
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed(ControlProperty::kVisible);
  // Runs after visible_ is false, so a LostFocus handler that tries to take the focus back is
  // refused by CanReceiveFocus. A focused control inside this container loses the focus too.
  if (!v) app().ControlGone(*this);
}

// Walks outwards through the containers; a control in a hidden frame keeps its own flag and
// reappears with the frame.
bool Control::EffectivelyVisible() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->visible_) return false;
  }
  return form_.Visible();
}

void Control::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed(ControlProperty::kEnabled);
  EnabledChanged();
  if (!v) app().ControlGone(*this);
}

bool Control::EffectivelyEnabled() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->enabled_) return false;
  }
  return form_.Enabled();
}

bool Control::HasCaption() const {
  switch (kind_) {
    case ControlKind::kLabel:
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
    case ControlKind::kOptionButton:
    case ControlKind::kFrame:
      return true;
    default:
      return false;
  }
}

// False means that this kind has no caption; an unchanged caption still returns true.
bool Control::SetCaption(std::string caption) {
  if (!HasCaption()) return false;
  if (caption == caption_) return true;
  caption_ = std::move(caption);
  Changed(ControlProperty::kCaption);
  return true;
}

void Control::SetTabStop(bool v) {
  if (v == tab_stop_) return;
  tab_stop_ = v;
  Changed(ControlProperty::kTabOrder);
}

// Takes this control out of the order, inserts it at the wanted place and renumbers. With A, B, C,
// D at 0 to 3, moving C to 0 gives C, A, B, D; D keeps 3 and is not reported.
void Control::SetTabIndex(int index) {
  // Every control but timers has a place in the tab order; keep 0..n-1 without gaps.
  std::vector<Control*> order;
  for (Control* c : form_.Controls()) {
    if (c != this && c->kind_ != ControlKind::kTimer) order.push_back(c);
  }
  // Stable, so controls sharing an index keep the order in which the form lists them.
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->tab_index_ < b->tab_index_;
  });
  // The list lacks this control, so its size is the last valid place: with three others, 99
  // becomes 3 and -5 becomes 0.
  index = std::clamp(index, 0, static_cast<int>(order.size()));
  order.insert(order.begin() + index, this);
  for (int i = 0; i < static_cast<int>(order.size()); ++i) {
    if (order[i]->tab_index_ != i) {
      order[i]->tab_index_ = i;
      order[i]->Changed(ControlProperty::kTabOrder);
    }
  }
}

void Control::SetToolTipText(std::string text) {
  if (text == tool_tip_) return;
  tool_tip_ = std::move(text);
  Changed(ControlProperty::kToolTip);
}

void Control::SetBackColor(Color c) {
  if (c == back_color_) return;
  back_color_ = c;
  Changed(ControlProperty::kBackColor);
}

void Control::SetForeColor(Color c) {
  if (c == fore_color_) return;
  fore_color_ = c;
  Changed(ControlProperty::kForeColor);
}

void Control::SetFont(Font font) {
  if (font == font_) return;
  font_ = std::move(font);
  Changed(ControlProperty::kFont);
}

bool Control::TakesFocus() const {
  switch (kind_) {
    case ControlKind::kTextBox:
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
    case ControlKind::kOptionButton:
    case ControlKind::kComboBox:
    case ControlKind::kListBox:
    case ControlKind::kBrowser:
      return true;
    default:
      return false;
  }
}

bool Control::CanReceiveFocus() const {
  return TakesFocus() && !app().Ended() && form_.IsLoaded() && EffectivelyVisible() &&
         EffectivelyEnabled();
}

bool Control::HasFocus() const { return app().Focused() == this; }

// Also false when a LostFocus or Activate handler sends the focus elsewhere during the move.
bool Control::SetFocus() {
  if (!CanReceiveFocus()) return false;
  return app().MoveFocus(*this);
}

bool Control::AcceptsUserInput() const {
  return form_.IsLoaded() && EffectivelyVisible() && EffectivelyEnabled() &&
         app().AcceptsUserInput(&form_);
}

void Control::UserAction(const std::function<void()>& action) {
  app().Entry([&] {
    // Checked before the focus moves, so a refused click raises no focus events.
    if (!AcceptsUserInput()) return;
    if (TakesFocus()) {
      // MoveFocus returns true even if the GotFocus handler has passed the focus on, hence the
      // second look at HasFocus below.
      if (!HasFocus() && !app().MoveFocus(*this)) return;
      // A LostFocus/GotFocus handler may have refocused, hidden, disabled or unloaded.
      if (!HasFocus() || !AcceptsUserInput()) return;
    } else if (app().ActiveForm() != &form_) {
      // Kinds that take no focus, such as labels, still bring their form to the front; its
      // handlers may hide or disable this control, so input is checked again.
      app().ActivateForm(form_);
      if (!AcceptsUserInput()) return;
    }
    action();
  });
}

void Control::UserClick() {
  UserAction([this] { ClickAction(); });
}

void Control::UserDblClick() {
  UserAction([this] {
    ClickAction();
    // The click handler may have hidden the control or unloaded the form; the double-click is then
    // dropped.
    if (AcceptsUserInput()) RaiseDblClick();
  });
}

void Control::UserKey(int key_ascii) {
  UserAction([this, key_ascii] {
    int key = key_ascii;
    if (key_press_) {
      const KeyHandler handler = key_press_;  // may replace itself while it runs
      // Capturing by reference works because Raise runs the handler before it returns.
      Raise([&handler, &key] { handler(key); });
    }
    // A key that is 0 after the handler gets no KeyAction.
    if (key != 0 && AcceptsUserInput()) KeyAction(key);
  });
}

bool Control::UserFocus() {
  // The empty action borrows UserAction's checks and focus move alone.
  UserAction([] {});
  return HasFocus();
}

void Control::UserMouseMove() {
  // Hovering neither moves the focus nor activates the form.
  app().Entry([this] {
    if (AcceptsUserInput()) Raise(mouse_move_);
  });
}

}  // namespace zelvart::ui
