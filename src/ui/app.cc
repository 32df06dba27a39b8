// Form instances, focus and activation, modality, the busy guard, dispatch and program end.
#include "ui/app.h"

#include <algorithm>

#include "platform/text.h"
#include "ui/controls.h"

namespace zelvart::ui {

App::App(EventLoop& loop, MessageBoxes& boxes, FileDialogs& dialogs)
    : loop_(loop), boxes_(boxes), dialogs_(dialogs) {
  loop_.Attach(this);
}

App::~App() {
  binding_ = nullptr;
  focused_ = nullptr;
  active_form_ = nullptr;
  forms_.clear();
  unloaded_.clear();
  loop_.Attach(nullptr);
}

// ---- forms ------------------------------------------------------------------------------------

void App::Adopt(std::type_index type, std::unique_ptr<Form> form) {
  Form& ref = *form;
  forms_.push_back(Instance{type, std::move(form)});
  ref.LoadNow();
}

Form* App::FindLoaded(std::type_index type) const {
  for (const Instance& i : forms_) {
    if (i.type == type && !i.form->IsUnloaded()) return i.form.get();
  }
  return nullptr;
}

void App::Forget(Form& form) {
  auto it = std::find_if(forms_.begin(), forms_.end(),
                         [&](const Instance& i) { return i.form.get() == &form; });
  if (it == forms_.end()) return;
  unloaded_.push_back(std::move(it->form));
  forms_.erase(it);
}

std::vector<Form*> App::LoadedForms() const {
  std::vector<Form*> result;
  for (const Instance& i : forms_) {
    if (i.form->IsLoaded()) result.push_back(i.form.get());
  }
  return result;
}

Form* App::FindForm(std::string_view name) const {
  for (const Instance& i : forms_) {
    if (i.form->IsLoaded() && platform::EqualsIgnoreAsciiCase(i.form->Name(), name)) {
      return i.form.get();
    }
  }
  return nullptr;
}

void App::CollectUnloaded() {
  if (entry_depth_ > 0 || dispatch_depth_ > 0 || pump_depth_ > 0 || !modal_.empty()) return;
  unloaded_.clear();
}

// ---- message boxes and dialogs ----------------------------------------------------------------

App::HeldDialog::HeldDialog(App* app) : app_(app) {
  if (app_ == nullptr) return;
  app_->modal_.push_back(nullptr);
  ++app_->pump_depth_;  // the dialog's loop lets events run
}

App::HeldDialog::~HeldDialog() {
  if (app_ == nullptr) return;
  --app_->pump_depth_;
  // Its closing lets a request that waited for the top level run.
  app_->ModalClosed(nullptr);
}

void App::ModalClosed(const Form* form) {
  // The innermost entry that stands for it: a box or form opened over it has closed already.
  if (auto it = std::find(modal_.rbegin(), modal_.rend(), form); it != modal_.rend()) {
    modal_.erase(std::next(it).base());
  }
  ScheduleWaiting();
}

WindowRef App::BoxOwner(WindowRef owner) const {
  if (owner.IsNone() && !handler_forms_.empty()) owner = WindowRef::Of(*handler_forms_.back());
  // A form that unloaded or hid itself before its box (a dialog that closes and then confirms)
  // leaves the box to the window it was owned by.
  for (int hops = 0; owner.form() != nullptr && hops < 100; ++hops) {
    const Form& form = *owner.form();
    if (form.IsLoaded() && form.Visible()) return owner;
    owner = form.Owner();
  }
  return owner.form() != nullptr ? WindowRef::None() : owner;
}

Answer App::MsgBox(std::string text, Buttons buttons, std::string title, int default_button) {
  if (ended_) throw ProgramEnded();
  BoxRequest request{std::move(text), std::move(title), buttons, default_button,
                     BoxOwner(WindowRef::None())};
  Answer answer;
  {
    const HeldDialog held(this);
    answer = boxes_.Show(request);
  }
  if (ended_) throw ProgramEnded();
  return answer;
}

std::string App::OpenFileDialog(const OpenFileRequest& request) {
  if (ended_) throw ProgramEnded();
  std::string path;
  {
    OpenFileRequest owned = request;
    owned.owner = BoxOwner(request.owner);
    const HeldDialog held(this);
    path = dialogs_.OpenFile(owned);
  }
  if (ended_) throw ProgramEnded();
  return path;
}

std::optional<std::string> App::BrowseFolderDialog(const BrowseFolderRequest& request) {
  if (ended_) throw ProgramEnded();
  std::optional<std::string> folder;
  {
    BrowseFolderRequest owned = request;
    owned.owner = BoxOwner(request.owner);
    const HeldDialog held(this);
    folder = dialogs_.BrowseFolder(owned);
  }
  if (ended_) throw ProgramEnded();
  return folder;
}

// ---- focus and activation ---------------------------------------------------------------------

void App::NotifyFocus() {
  if (binding_ != nullptr && !ended_) binding_->FocusChanged(focused_);
}

bool App::DropFocusFrom(bool raise_lost_focus) {
  Control* old = focused_;
  if (old == nullptr) return true;
  focused_ = nullptr;
  NotifyFocus();
  if (raise_lost_focus) Raise(old->form(), old->lost_focus_);
  return focused_ == nullptr;
}

bool App::MoveFocus(Control& target) {
  if (ended_) return false;
  if (focused_ == &target) return true;
  if (!target.CanReceiveFocus()) return false;
  // LostFocus of the old control comes first; a handler that takes the focus back wins.
  if (!DropFocusFrom(/*raise_lost_focus=*/true)) return focused_ == &target;
  if (!target.CanReceiveFocus()) return false;
  Form& form = target.form();
  if (active_form_ != &form) {
    active_form_ = &form;
    engine_active_ = false;
    Raise(form, [&form] { form.OnActivate(); });
    if (focused_ != nullptr) return focused_ == &target;
    if (!target.CanReceiveFocus()) return false;
  }
  focused_ = &target;
  form.active_control_ = &target;
  engine_active_ = false;
  NotifyFocus();
  Raise(form, target.got_focus_);
  return true;
}

void App::ActivateForm(Form& form) {
  if (ended_ || !form.IsLoaded() || !form.Visible()) return;
  // The active form keeps its focus; one whose focus went nowhere (its control was hidden or
  // disabled) takes it back as it is activated again.
  if (active_form_ == &form && focused_ != nullptr) return;
  Control* next = nullptr;
  if (form.active_control_ != nullptr && form.active_control_->CanReceiveFocus()) {
    next = form.active_control_;
  } else {
    for (Control* c : form.TabOrder()) {
      if (c->CanReceiveFocus()) {
        next = c;
        break;
      }
    }
  }
  if (next != nullptr) {
    MoveFocus(*next);
    return;
  }
  if (active_form_ == &form) return;
  if (!DropFocusFrom(/*raise_lost_focus=*/true)) return;
  active_form_ = &form;
  engine_active_ = false;
  Raise(form, [&form] { form.OnActivate(); });
}

void App::FormGone(Form& form, bool raise_lost_focus) {
  if (focused_ != nullptr && &focused_->form() == &form) DropFocusFrom(raise_lost_focus);
  if (active_form_ != &form) return;
  active_form_ = nullptr;
  // Closing or hiding an owned window activates its owner.
  const WindowRef owner = form.Owner();
  if (Form* o = owner.form(); o != nullptr && o->IsLoaded() && o->Visible()) {
    ActivateForm(*o);
  } else if (owner.IsEngineWindow()) {
    engine_active_ = true;
    NotifyFocus();
  }
}

void App::ControlGone(Control& control) {
  if (focused_ == nullptr) return;
  for (const Control* c = focused_; c != nullptr; c = c->Container()) {
    if (c == &control) {
      DropFocusFrom(/*raise_lost_focus=*/true);
      return;
    }
  }
}

void App::FocusEngineWindow() {
  if (ended_) return;
  if (!DropFocusFrom(/*raise_lost_focus=*/true)) return;
  active_form_ = nullptr;
  engine_active_ = true;
  NotifyFocus();
}

void App::UserActivateEngineWindow() {
  AnswerActivation(WindowRef::EngineWindow(), [this] {
    if (AcceptsUserInput(nullptr)) FocusEngineWindow();
  });
}

void App::AnswerActivation(WindowRef window, const std::function<void()>& action) {
  const WindowRef outer = activated_by_user_;
  activated_by_user_ = window;
  struct Restore {
    WindowRef& ref;
    WindowRef value;
    ~Restore() { ref = value; }
  } restore{activated_by_user_, outer};
  Entry(action);
}

// ---- modality and busy guard ------------------------------------------------------------------

App::BusyScope::BusyScope(App& app, std::string exempt_form)
    : app_(app), exempt_form_(std::move(exempt_form)), stop_requested_(!app.waiting_.empty()) {
  app_.busy_.push_back(this);
}

App::BusyScope::~BusyScope() {
  // A scope held by an object (a progress window's run) may end before one begun after it: it
  // leaves the runs that still live as they are, the innermost one's exemption included.
  std::erase(app_.busy_, this);
  app_.ScheduleWaiting();
}

bool App::Busy() const { return !busy_.empty() || InCallback(); }

bool App::InCallback() const { return in_callback_ && in_callback_(); }

void App::StopBusyRun() {
  for (BusyScope* run : busy_) run->stop_requested_ = true;
}

void App::AfterBusy(std::function<void()> action) {
  if (!action) return;
  waiting_.push_back(std::move(action));
  ScheduleWaiting();
}

App::PumpScope::~PumpScope() {
  if (--app_.pump_depth_ == 0) app_.ScheduleWaiting();
}

bool App::Settled(int entries) const {
  return entry_depth_ <= entries && pump_depth_ == 0 && dispatch_depth_ == 0 && modal_.empty() &&
         !Busy();
}

void App::ScheduleWaiting() {
  if (waiting_.empty() || waiting_posted_ || ended_ || !Settled(0)) return;
  // Posted, so that it runs once the code that ended the run or closed the box has returned.
  waiting_posted_ = true;
  loop_.Post([this] { RunWaiting(); });
}

void App::RunWaiting() {
  waiting_posted_ = false;
  // A posted event runs as a top-level event of its own, maybe inside a box's or a run's loop:
  // then the end of that box or run schedules the requests again.
  while (!waiting_.empty() && !ended_ && Settled(1)) {
    std::function<void()> action = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    action();
  }
}

bool App::AcceptsUserInput(const Form* form) const {
  if (ended_) return false;
  if (!modal_.empty()) return modal_.back() != nullptr && modal_.back() == form;
  if (!busy_.empty()) {
    return form != nullptr &&
           platform::EqualsIgnoreAsciiCase(form->Name(), busy_.back()->exempt_form_);
  }
  // An engine callback that lets events run is a run without a window of its own.
  return !InCallback();
}

// ---- program end ------------------------------------------------------------------------------

void App::EndProgram() {
  if (ended_) return;
  ended_ = true;
  focused_ = nullptr;
  active_form_ = nullptr;
  for (const Instance& i : forms_) {
    i.form->visible_ = false;
    i.form->NotifyTimers();
  }
  if (binding_ != nullptr) binding_->ProgramEnded();
}

// ---- dispatch ---------------------------------------------------------------------------------

void App::Raise(Form& form, const std::function<void()>& handler) {
  if (!handler || ended_ || !form.Live()) return;
  // A copy, so that a handler may replace itself while it runs.
  const std::function<void()> run = handler;
  ++dispatch_depth_;
  handler_forms_.push_back(&form);
  // However the handler ends, a request that waited for it runs once the program is at its top
  // level (a handler raised outside any event, by a script or a load, may be the last thing on
  // the stack).
  struct Leave {
    App& app;
    ~Leave() {
      --app.dispatch_depth_;
      app.handler_forms_.pop_back();
      app.ScheduleWaiting();
    }
  } leave{*this};
  run();
}

void App::Entry(const std::function<void()>& action) {
  if (entry_depth_ == 0) CollectUnloaded();
  ++entry_depth_;
  // However the event ends (an exception included), a request that waited for it is scheduled
  // once the program is at its top level.
  struct Leave {
    App& app;
    ~Leave() {
      --app.entry_depth_;
      app.ScheduleWaiting();
    }
  } leave{*this};
  try {
    action();
  } catch (const ProgramEnded&) {
    // Stops at the outermost event.
    if (entry_depth_ > 1) throw;
  }
}

bool App::TimerMayFire(const Timer& timer) const {
  if (ended_ || !timer.Armed() || timer.Running()) return false;
  return modal_.empty() || modal_.back() == &timer.form();
}

void App::FireTimer(Timer& timer) {
  Entry([&] {
    if (!TimerMayFire(timer)) return;
    timer.running_ = true;
    struct Done {
      Timer& t;
      ~Done() { t.running_ = false; }
    } done{timer};
    Raise(timer.form(), timer.timer_);
  });
}

}  // namespace zelvart::ui
