// A form: its controls (a registry by name in definition order), its life (load, show, modal
// show, hide, unload with a cancellable QueryUnload), owner window and form-level events.
//
// A form class derives from Form, declares its controls as members initialised with Add<T>()
// (declaration order is the collection order), wires handlers in its constructor and overrides
// the OnLoad/OnActivate/OnQueryUnload/OnUnload hooks. Instances are made by App::Get<F>():
//
//   class EtcSet_Form : public ui::Form {
//    public:
//     explicit EtcSet_Form(ui::App& app) : Form(app, "EtcSet_Form") {
//       SetCaption(" その他設定");          // design values: no events, no binding calls
//       Check3.Move(240, 240, 3000, 300);
//       Command1.SetCaption("OK");
//       Command1.OnClick([this] { Unload(); });  // safe inside the form's own event
//     }
//     ui::CheckBox& Check3 = Add<ui::CheckBox>("Check3");
//     ui::Button& Command1 = Add<ui::Button>("Command1");
//    protected:
//     void OnLoad() override { Check3.SetValue(1); }  // raises Check3's Click
//     void OnQueryUnload(ui::CloseReason, bool& cancel) override { cancel = false; }
//   };
//   app.Get<EtcSet_Form>().Show();  // loads it first when needed, then activates it
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"
#include "ui/control_array.h"
#include "ui/properties.h"

namespace zelvart::ui {

class App;
class Button;

// Whether the user sees the whole control: it lies inside its frame's area, the frame inside its
// own, and so on up to the form's. A control placed outside (the usual way of keeping one out of
// view, or a header row below a folded frame) is not seen although it is shown.
bool PlacedInView(const Control& control);

// Why a form is asked to close.
enum class CloseReason {
  kCloseBox = 0,  // the user closed the window
  kCode = 1,      // the program unloads it
  kSystem = 2,    // the desktop session ends
};

class Form {
 public:
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  App& app() const { return app_; }
  const std::string& Name() const { return name_; }

  // ---- controls --------------------------------------------------------------------------
  // Declares a control. Throws std::logic_error on a name already used (arrays: the same name
  // and index), a container that is not a frame of this form, or after loading.
  template <class T>
  T& Add(std::string name, Control* container = nullptr) {
    return AddIndexed<T>(std::move(name), -1, container);
  }
  template <class T>
  T& AddIndexed(std::string name, int index, Control* container = nullptr) {
    CheckNewControl(name, index, container);
    auto owned = std::make_unique<T>(*this, std::move(name), index, container);
    T& ref = *owned;
    Register(std::move(owned));
    return ref;
  }
  // Declares the elements 0..count-1 of a control array.
  template <class T>
  ControlArray<T> AddArray(const std::string& name, int count, Control* container = nullptr) {
    std::vector<T*> items;
    for (int i = 0; i < count; ++i) items.push_back(&AddIndexed<T>(name, i, container));
    return ControlArray<T>(std::move(items));
  }

  // The control named `name` (ASCII case-insensitive) with Index `index` (-1: a control that is
  // not an array element); nullptr when there is none.
  Control* Find(std::string_view name, int index = -1) const;
  // As Find, but also nullptr when the control is of another kind.
  template <class T>
  T* FindAs(std::string_view name, int index = -1) const {
    return dynamic_cast<T*>(Find(name, index));
  }
  // As FindAs, but throws std::out_of_range naming the form and control when missing.
  template <class T>
  T& Get(std::string_view name, int index = -1) const {
    if (T* c = FindAs<T>(name, index)) return *c;
    throw std::out_of_range(MissingMessage(name, index));
  }
  // Every control in definition order (the collection order walked "by index").
  const std::vector<Control*>& Controls() const { return order_; }
  // The controls that can be reached with Tab, by TabIndex.
  std::vector<Control*> TabOrder() const;

  // The control of this form that has (or last had) the focus.
  Control* ActiveControl() const { return active_control_; }

  // ---- properties ------------------------------------------------------------------------
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  Twips Left() const { return left_; }
  Twips Top() const { return top_; }
  Twips Width() const { return width_; }
  Twips Height() const { return height_; }
  void SetLeft(Twips v) { Move(v, top_, width_, height_); }
  void SetTop(Twips v) { Move(left_, v, width_, height_); }
  void SetWidth(Twips v) { Move(left_, top_, v, height_); }
  void SetHeight(Twips v) { Move(left_, top_, width_, v); }
  void Move(Twips left, Twips top, Twips width, Twips height);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  Color BackColor() const { return back_color_; }
  void SetBackColor(Color c);
  WindowRef Owner() const { return owner_; }
  void SetOwner(WindowRef owner);

  // ---- life ------------------------------------------------------------------------------
  // Loaded: Load has run (or is running) and the form has not been unloaded.
  bool IsLoaded() const { return state_ == State::kLoading || state_ == State::kLoaded; }
  // Unloaded: this instance is finished; App::Get<F>() builds a fresh one. An unloaded instance
  // stays a valid, inert object until the front end's next top-level event.
  bool IsUnloaded() const { return state_ == State::kUnloaded; }
  bool Visible() const { return visible_; }
  bool IsModal() const { return modal_; }

  // Shows the form modeless (loading it first when needed) and activates it. Showing a shown
  // form only brings it forward; Load never runs twice.
  void Show();
  // Shows the form modal and returns when it is hidden or unloaded. While it is open only this
  // form takes user input and no timer of another form ticks.
  void ShowModal();
  void Hide();
  // Paints the shown form now, before the code that follows: what a long step right after its
  // opening would otherwise keep blank until it ends. Nothing without a screen.
  void Refresh();
  // QueryUnload (may cancel: returns false), Unload, then the instance is finished. Unloading
  // from inside one of the form's own handlers is safe. A second Unload while QueryUnload or
  // Unload runs is ignored (false).
  bool Unload(CloseReason reason = CloseReason::kCode);

  // ---- user actions (front end, tests) ---------------------------------------------------
  // The window's close box: Unload(kCloseBox), subject to the busy guard and modality.
  bool UserClose();
  // The user brings the window to the front (clicks its frame).
  void UserActivate();
  void UserMouseMove();
  // Tab / Shift+Tab from the focused control along the tab order, past the controls the user
  // cannot take (hidden, disabled) or cannot see (placed outside its frame's or the form's area).
  void UserTab(bool backwards = false);
  // The form's cancel button (the first button whose Cancel is set), or nullptr.
  Button* CancelButton() const;
  // Esc in the form, subject to the busy guard and modality: its cancel button is pressed (its
  // Click, as a click raises it; the focus stays where it is) when the user can press it; a form
  // without one gets OnEscape. Returns whether a cancel button took the key.
  bool UserEscape();

 protected:
  Form(App& app, std::string name);

  virtual void OnLoad() {}
  virtual void OnActivate() {}
  virtual void OnQueryUnload(CloseReason /*reason*/, bool& /*cancel*/) {}
  virtual void OnUnload() {}
  virtual void OnMouseMove() {}
  // Esc in the window (UserEscape); a form without a use for it does nothing.
  virtual void OnEscape() {}

 private:
  friend class App;
  friend class Control;
  enum class State { kNew, kLoading, kLoaded, kUnloaded };

  void CheckNewControl(const std::string& name, int index, Control* container) const;
  void Register(std::unique_ptr<Control> control);
  std::string MissingMessage(std::string_view name, int index) const;
  void LoadNow();
  void NotifyTimers();
  // Events of this form run only while it is loaded.
  bool Live() const { return IsLoaded(); }

  App& app_;
  std::string name_;
  State state_ = State::kNew;
  bool visible_ = false;
  bool modal_ = false;
  bool unloading_ = false;
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<Control*> order_;
  Control* active_control_ = nullptr;

  std::string caption_;
  Twips left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  bool enabled_ = true;
  Color back_color_ = kSystemButtonFace;
  WindowRef owner_ = WindowRef::None();
};

}  // namespace zelvart::ui
