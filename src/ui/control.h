// The control base: name, array index, container, geometry in twips, common properties, event
// handlers and the user entry points that apply the classic form event semantics.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/binding.h"
#include "ui/properties.h"

namespace zelvart::ui {

class App;
class Form;

enum class ControlKind {
  kLabel,
  kTextBox,
  kButton,
  kCheckBox,
  kOptionButton,
  kComboBox,
  kListBox,
  kFrame,
  kTimer,
  kLine,
  kImage,
  kShape,
  kBrowser,
};
std::string_view KindName(ControlKind kind);

using Handler = std::function<void()>;
// KeyPress handlers receive the character code and may change it (0 swallows the key).
using KeyHandler = std::function<void(int& key_ascii)>;

class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  const std::string& Name() const { return name_; }
  int Index() const { return index_; }  // -1 unless the control is an element of an array
  ControlKind Kind() const { return kind_; }
  Form& form() const { return form_; }
  App& app() const;
  Control* Container() const { return container_; }  // the frame it lies in, or nullptr

  // Geometry in twips, relative to the container (or the form's client area).
  Twips Left() const { return left_; }
  Twips Top() const { return top_; }
  Twips Width() const { return width_; }
  Twips Height() const { return height_; }
  void SetLeft(Twips v) { Move(v, top_, width_, height_); }
  void SetTop(Twips v) { Move(left_, v, width_, height_); }
  void SetWidth(Twips v) { Move(left_, top_, v, height_); }
  void SetHeight(Twips v) { Move(left_, top_, width_, v); }
  void Move(Twips left, Twips top, Twips width, Twips height);

  // The control's own flags; the Effectively* forms also require every container and the form
  // to be shown / enabled.
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool EffectivelyVisible() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool EffectivelyEnabled() const;

  // Captions exist on labels, buttons, check boxes, option buttons and frames; SetCaption on
  // other kinds changes nothing and returns false.
  bool HasCaption() const;
  const std::string& Caption() const { return caption_; }
  bool SetCaption(std::string caption);

  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool v);
  int TabIndex() const { return tab_index_; }
  // Moves the control to position `index` of the form's tab order and renumbers the others so
  // that the indices stay 0..n-1 without gaps.
  void SetTabIndex(int index);

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  const std::string& ToolTipText() const { return tool_tip_; }
  void SetToolTipText(std::string text);
  Color BackColor() const { return back_color_; }
  void SetBackColor(Color c);
  Color ForeColor() const { return fore_color_; }
  void SetForeColor(Color c);
  const Font& GetFont() const { return font_; }
  void SetFont(Font font);

  // Focus. TakesFocus: the kind can hold the keyboard focus at all. SetFocus returns false (and
  // changes nothing) when the control cannot take the focus now: a kind without focus, hidden
  // or disabled (itself, a container or the form), a form that is not shown, program ended.
  bool TakesFocus() const;
  bool CanReceiveFocus() const;
  bool HasFocus() const;
  bool SetFocus();

  // Event handlers. Events raised while the form is not loaded (during construction, after
  // unload) or after program end run no handler.
  void OnClick(Handler h) { click_ = std::move(h); }
  void OnDblClick(Handler h) { dbl_click_ = std::move(h); }
  void OnGotFocus(Handler h) { got_focus_ = std::move(h); }
  void OnLostFocus(Handler h) { lost_focus_ = std::move(h); }
  void OnChange(Handler h) { change_ = std::move(h); }
  void OnMouseMove(Handler h) { mouse_move_ = std::move(h); }
  void OnKeyPress(KeyHandler h) { key_press_ = std::move(h); }

  // User actions, as the front end or a test delivers them. They are dropped when the control
  // cannot take user input: hidden or disabled, form not shown, another form is modal, a
  // message box is open, the system is busy (see App::BusyScope) or the program has ended.
  // UserClick first moves the focus (LostFocus of the old control, Activate of the form when
  // it changes, GotFocus) and then performs the click of the kind: a button clicks, a check box
  // toggles, an option button selects itself. When a focus handler keeps the focus elsewhere
  // (a validation that refocuses its box), the click is not performed.
  void UserClick();
  void UserDblClick();
  void UserKey(int key_ascii);
  void UserMouseMove();
  // The user moved the focus here (mouse or the front end's own focus change): the focus
  // events run as for a click, without the click. Returns whether the control has the focus.
  bool UserFocus();
  bool AcceptsUserInput() const;
  // Whether a user can type text into the control when it takes input: a text box that is not
  // locked (read-only), an editable combo box; no other kind.
  virtual bool Typeable() const { return false; }

 protected:
  Control(Form& form, ControlKind kind, std::string name, int index, Control* container);

  void Changed(ControlProperty what);
  // Runs a handler through the application's dispatcher (nothing when the form is not live).
  void Raise(const Handler& h);
  void RaiseClick() { Raise(click_); }
  void RaiseDblClick() { Raise(dbl_click_); }
  void RaiseChange() { Raise(change_); }

  // What a user click does once the focus has arrived; default: raise Click.
  virtual void ClickAction() { RaiseClick(); }
  // What a key does after KeyPress left it non-zero; default: nothing.
  virtual void KeyAction(int /*key_ascii*/) {}
  virtual void EnabledChanged() {}
  // Runs `action` as a user action: focus first (for kinds that take it), then the action.
  void UserAction(const std::function<void()>& action);

 private:
  friend class App;
  friend class Form;

  Form& form_;
  ControlKind kind_;
  std::string name_;
  int index_;
  Control* container_;

  Twips left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  bool tab_stop_ = true;
  int tab_index_ = 0;
  std::string caption_;
  std::string tag_;
  std::string tool_tip_;
  Color back_color_ = kSystemButtonFace;
  Color fore_color_ = kSystemWindowText;
  Font font_;

  Handler click_, dbl_click_, got_focus_, lost_focus_, change_, mouse_move_;
  KeyHandler key_press_;
};

}  // namespace zelvart::ui
