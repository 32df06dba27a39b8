// The interface a front end attaches to the forms model to mirror it on screen.
//
// The model calls the binding after every visible change; the binding applies the change to its
// widgets without feeding it back. User actions flow the other way through the model's User*
// entry points (Control::UserClick, Form::UserClose, App::UserActivate ...), which apply the
// classic event semantics, the busy guard and modality. A headless run attaches no binding.
#pragma once

namespace zelvart::ui {

class Control;
class Form;

enum class ControlProperty {
  kCaption,
  kText,       // text box text, combo box text
  kSelection,  // text box SelStart/SelLength
  kValue,      // check box / option button value
  kGeometry,   // Left, Top, Width, Height
  kVisible,
  kEnabled,
  kTabOrder,  // TabStop, TabIndex
  kToolTip,
  kBackColor,
  kForeColor,
  kFont,
  kItems,      // list and combo items added, removed or cleared
  kListIndex,  // list and combo current index
  kSelected,   // list box selection flags
  kStyle,      // style flags (graphical, border, line coordinates ...)
  kTimer,      // timer interval / enabled
  kUrl,        // browser navigation
};

enum class FormProperty { kCaption, kGeometry, kEnabled, kBackColor, kOwner };

class Binding {
 public:
  virtual ~Binding() = default;
  virtual void FormLoaded(Form& /*form*/) {}
  virtual void FormShown(Form& /*form*/, bool /*modal*/) {}
  virtual void FormHidden(Form& /*form*/) {}
  // The shown form is painted now, once its window is on the screen (waited for a moment at
  // most), before the code that asked goes on.
  virtual void PaintForm(Form& /*form*/) {}
  // After this call the form's controls must no longer be referenced by the binding.
  virtual void FormUnloaded(Form& /*form*/) {}
  virtual void FormChanged(Form& /*form*/, FormProperty /*what*/) {}
  virtual void ControlChanged(Control& /*control*/, ControlProperty /*what*/) {}
  // The control that now has the keyboard focus; nullptr when the engine window has it.
  virtual void FocusChanged(Control* /*control*/) {}
  virtual void ProgramEnded() {}
};

}  // namespace zelvart::ui
