// The application object of the forms model: auto-instantiated forms, focus and activation,
// modality, the busy guard, message boxes and dialogs, event dispatch and program end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "ui/binding.h"
#include "ui/event_loop.h"
#include "ui/file_dialogs.h"
#include "ui/form.h"
#include "ui/message_boxes.h"
#include "ui/properties.h"

namespace zelvart::ui {

class Desktop;
class Timer;

class App {
 public:
  App(EventLoop& loop, MessageBoxes& boxes, FileDialogs& dialogs);
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App();

  EventLoop& loop() const { return loop_; }
  MessageBoxes& boxes() const { return boxes_; }
  FileDialogs& dialogs() const { return dialogs_; }
  Binding* binding() const { return binding_; }
  void SetBinding(Binding* binding) { binding_ = binding; }
  // Where Browser::Navigate sends addresses; may stay null (navigation then fails).
  Desktop* desktop() const { return desktop_; }
  void SetDesktop(Desktop* desktop) { desktop_ = desktop; }
  const ScreenInfo& Screen() const { return screen_; }
  void SetScreen(const ScreenInfo& screen) { screen_ = screen; }

  // ---- forms -----------------------------------------------------------------------------
  // The loaded instance of F; when there is none, a new one is built and loaded (not shown).
  // After an unload the next call builds a fresh instance ("loaded afresh"). F needs a
  // constructor F(App&). Returns the live instance even when Load unloaded it again.
  template <class F>
  F& Get() {
    if (F* f = Loaded<F>()) return *f;
    auto owned = std::make_unique<F>(*this);
    F& ref = *owned;
    Adopt(std::type_index(typeid(F)), std::move(owned));
    return ref;
  }
  // The loaded instance of F, or nullptr (never loads).
  template <class F>
  F* Loaded() const {
    return static_cast<F*>(FindLoaded(std::type_index(typeid(F))));
  }
  // Loaded forms in load order; FindForm compares names ASCII case-insensitively.
  std::vector<Form*> LoadedForms() const;
  Form* FindForm(std::string_view name) const;

  // ---- message boxes and dialogs (modal) -------------------------------------------------
  // A box or dialog belongs to the form whose handler shows it (the innermost one running),
  // not to whichever window is active: a dialog's box opens over that dialog. A request that
  // names its owner keeps it. A form that has left the screen hands this on to its own owner.
  // Throw ProgramEnded after program end.
  Answer MsgBox(std::string text, Buttons buttons = Buttons::kOk, std::string title = "",
                int default_button = 0);
  std::string OpenFileDialog(const OpenFileRequest& request);
  std::optional<std::string> BrowseFolderDialog(const BrowseFolderRequest& request);

  // ---- focus and activation --------------------------------------------------------------
  // The control with the keyboard focus; nullptr when the engine window (or nothing) has it.
  Control* Focused() const { return focused_; }
  // The active form; nullptr when the engine window is active.
  Form* ActiveForm() const { return active_form_; }
  // Gives the focus to the engine window: LostFocus of the focused control, no form active.
  void FocusEngineWindow();
  bool EngineWindowActive() const { return engine_active_; }
  // The user clicks into the engine window (subject to the busy guard and modality).
  void UserActivateEngineWindow();
  // While the model answers the user's activation of a window (Form::UserActivate,
  // UserActivateEngineWindow), that window; None otherwise. The binding does not activate it
  // again: the window system already has, and activating in answer to an activation can make
  // two windows take it from each other without end.
  WindowRef ActivatedByUser() const { return activated_by_user_; }
  // Runs `action` as the model's answer to the user's activation of `window`.
  void AnswerActivation(WindowRef window, const std::function<void()>& action);

  // ---- modality and busy guard -----------------------------------------------------------
  int ModalDepth() const { return static_cast<int>(modal_.size()); }
  // The innermost modal form; nullptr when none is open or a message box is innermost.
  Form* TopModalForm() const { return modal_.empty() ? nullptr : modal_.back(); }

  // While a BusyScope lives, user input to every form but `exempt_form` (by name) and to the
  // engine window is dropped: a long run that lets events run cannot be re-entered by a
  // click on the panel, while the progress window's close box still works. An empty name exempts
  // no form (a run without a window of its own, such as a print run). A modal form or box opened
  // inside the run takes the input as it does outside one.
  class BusyScope {
   public:
    BusyScope(App& app, std::string exempt_form);
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope();
    // Whether the run was asked to stop (StopBusyRun while it lived, or it began while a request
    // waited for the top level, see AfterBusy).
    bool StopRequested() const { return stop_requested_; }

   private:
    friend class App;
    App& app_;
    std::string exempt_form_;
    bool stop_requested_ = false;
  };
  // A dialog a front end shows by itself (the main window's save dialogs, its print dialogs and
  // boxes) is held as the innermost modal window while this lives, as MsgBox and the file
  // dialogs hold theirs: no form takes user input, no form's timer fires, and a request made
  // meanwhile waits for the dialog's end. A null app holds nothing.
  class HeldDialog {
   public:
    explicit HeldDialog(App* app);
    HeldDialog(const HeldDialog&) = delete;
    HeldDialog& operator=(const HeldDialog&) = delete;
    ~HeldDialog();

   private:
    App* app_;
  };

  // Whether a run lives: a BusyScope, or the code that `SetCallbackProbe` names (an engine
  // command's callback, which may let events run) is on the stack. The one answer to "is the
  // program busy" for the panel's buttons and the main window's menu and close box.
  bool Busy() const;
  // `in_callback` tells whether the layer below runs a callback now (nullptr: never).
  void SetCallbackProbe(std::function<bool()> in_callback) {
    in_callback_ = std::move(in_callback);
  }
  // Asks every live run to stop (each looks at StopRequested where it lets events run, and
  // ends). Nothing when no run lives.
  void StopBusyRun();
  // What the user asked for while a run lived (a drawing opened, the window closed, after
  // StopBusyRun): `action` runs as a top-level event once the program is at its top level again
  // (no event, pump, box, modal form or run on the stack), never inside a run, a box or a modal
  // form, nor in the handler that ended them;
  // requests run in the order they were made, and a run begun while one waits starts stopped.
  // Both front ends' loops run it alike: it is posted only when the top level is reached.
  void AfterBusy(std::function<void()> action);
  // Whether user input to `form` (nullptr: the engine window) is taken now: not while a run
  // lives (Busy), but by the form its innermost BusyScope exempts, and by the innermost modal
  // form while one is open (a box takes its own input).
  bool AcceptsUserInput(const Form* form) const;

  // ---- program end -----------------------------------------------------------------------
  // Ends the program at once: no QueryUnload or Unload runs, every timer stops, no handler of
  // any form runs afterwards, and Pump()/RunModal()/MsgBox throw ProgramEnded.
  void EndProgram();
  bool Ended() const { return ended_; }

  // Frees the instances of unloaded forms. Runs by itself at the start of every top-level
  // event; a front end may call it when idle. Only safe when no event is running.
  void CollectUnloaded();

  // ---- plumbing for controls, forms and loops --------------------------------------------
  // Runs a handler of `form` if the form is loaded and the program has not ended.
  void Raise(Form& form, const std::function<void()>& handler);
  // Runs `action` as a top-level event: ProgramEnded thrown inside stops at the outermost one.
  void Entry(const std::function<void()>& action);
  // Whether `timer` may tick now (armed, not running its handler, not held by a modal box).
  bool TimerMayFire(const Timer& timer) const;
  // Runs one tick of `timer` (nothing when it may not fire).
  void FireTimer(Timer& timer);
  // Loops mark the code they run while pumping or in a modal loop.
  class PumpScope {
   public:
    explicit PumpScope(App& app) : app_(app) { ++app_.pump_depth_; }
    PumpScope(const PumpScope&) = delete;
    PumpScope& operator=(const PumpScope&) = delete;
    ~PumpScope();

   private:
    App& app_;
  };

 private:
  friend class Control;
  friend class Form;

  void Adopt(std::type_index type, std::unique_ptr<Form> form);
  Form* FindLoaded(std::type_index type) const;
  void Forget(Form& form);
  // Focus moves: LostFocus (old), Activate (new form if it changes), GotFocus (new). Returns
  // whether `target` has the focus afterwards; a handler that moved the focus elsewhere wins.
  bool MoveFocus(Control& target);
  // Activates a form and focuses its active (or first tab-order) control; an active form whose
  // focus went nowhere gets it back the same way.
  void ActivateForm(Form& form);
  // The form left the screen: its control loses the focus, its owner becomes active.
  void FormGone(Form& form, bool raise_lost_focus);
  // A control was hidden or disabled: when it (or a control inside it) has the focus, the focus
  // leaves it with LostFocus and goes nowhere.
  void ControlGone(Control& control);
  bool DropFocusFrom(bool raise_lost_focus);
  void NotifyFocus();
  // The owner a box or dialog shown now gets when its request names none (see MsgBox), and the
  // window that stands for `owner` while it is off the screen.
  WindowRef BoxOwner(WindowRef owner) const;
  // A box (nullptr) or a modal form leaves the modal stack; a request that waited for the top
  // level is scheduled when the program is there now.
  void ModalClosed(const Form* form);
  // The code `SetCallbackProbe` names is on the stack.
  bool InCallback() const;
  // At the top level but for `entries` top-level events (the one that asks).
  bool Settled(int entries) const;
  // Posts the running of the waiting requests when the program is at its top level.
  void ScheduleWaiting();
  void RunWaiting();

  struct Instance {
    std::type_index type;
    std::unique_ptr<Form> form;
  };

  EventLoop& loop_;
  MessageBoxes& boxes_;
  FileDialogs& dialogs_;
  Binding* binding_ = nullptr;
  Desktop* desktop_ = nullptr;
  ScreenInfo screen_;

  std::vector<Instance> forms_;
  std::vector<std::unique_ptr<Form>> unloaded_;
  Control* focused_ = nullptr;
  Form* active_form_ = nullptr;
  bool engine_active_ = true;
  std::vector<Form*> modal_;          // nullptr entries are message boxes and dialogs
  std::vector<Form*> handler_forms_;  // the forms whose handlers run, innermost last
  WindowRef activated_by_user_ = WindowRef::None();
  std::vector<BusyScope*> busy_;  // innermost last
  std::function<bool()> in_callback_;
  std::vector<std::function<void()>> waiting_;  // AfterBusy actions, first made first
  bool waiting_posted_ = false;                 // an event that runs them is posted
  bool ended_ = false;
  int entry_depth_ = 0;
  int dispatch_depth_ = 0;
  int pump_depth_ = 0;
};

}  // namespace zelvart::ui
