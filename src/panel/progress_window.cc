// The progress window.
#include "panel/progress_window.h"

#include <string>

#include "engine/runtime/engine_app.h"
#include "host/globals.h"
#include "ui/app.h"

namespace zelvart {

GuidMsg_Form::GuidMsg_Form(ui::App& app) : Form(app, "GuidMsg_Form") {
  Move(0, 0, 4800, 1500);
  Label2.Move(120, 120, 4500, 300);
  Label2.SetVisible(false);
  Label1.Move(120, 600, 4500, 300);
}

void GuidMsg_Form::OnLoad() {
  const ui::ScreenInfo& screen = app().Screen();
  SetLeft((screen.width - Width()) / 2);
  SetTop((screen.height - Height()) / 2);
}

// Closing is not refused, whatever the reason. The engine is sent "@STOP" first, provided an
// engine root is set.
void GuidMsg_Form::OnQueryUnload(ui::CloseReason /*reason*/, bool& cancel) {
  cancel = false;
  if (engine::EngineApp* engine = Globals().EngineRoot) engine->ExecCommand("@STOP", nullptr, true);
}

// Escape unloads with the same reason as the close box, so the user has two equal ways to stop.
void GuidMsg_Form::OnEscape() { Unload(ui::CloseReason::kCloseBox); }

GuidMsg_Form* GuidMsgProgress::Live() const {
  // The window the user closed may already be freed: compare, never dereference, the old one.
  GuidMsg_Form* loaded = app_.Loaded<GuidMsg_Form>();
  return form_ != nullptr && loaded == form_ ? loaded : nullptr;
}

// Handles waiting events first, so that a stop requested by one of them is noticed in the same
// call. Close runs before the throw, so the window and the busy state are gone when RunStopped
// reaches the caller. Every method that ends in Pump can throw this way.
void GuidMsgProgress::Pump() {
  if (!app_.Ended()) app_.loop().Pump();
  if (busy_ && busy_->StopRequested()) {
    Close();
    throw RunStopped();
  }
}

void GuidMsgProgress::Open(std::string_view caption, std::string_view bar,
                           std::string_view message) {
  // A second Open without a Close keeps the busy state already held, along with any stop requested
  // on it.
  if (!busy_) busy_.emplace(app_, "GuidMsg_Form");
  form_ = &app_.Get<GuidMsg_Form>();
  form_->SetCaption(std::string(caption));
  form_->Label2.SetCaption(std::string(bar));
  form_->Label2.SetForeColor(ui::Rgb(247, 122, 22));
  form_->Label2.SetVisible(true);
  form_->Label1.SetCaption(std::string(message));
  form_->Show();
  Pump();
}

void GuidMsgProgress::SetStage(std::string_view caption, std::string_view bar) {
  // With the window gone the texts are dropped, but Pump still runs and can end the run.
  if (GuidMsg_Form* f = Live()) {
    f->SetCaption(std::string(caption));
    f->Label2.SetCaption(std::string(bar));
  }
  Pump();
}

void GuidMsgProgress::SetBar(std::string_view bar) {
  if (GuidMsg_Form* f = Live()) f->Label2.SetCaption(std::string(bar));
  Pump();
}

void GuidMsgProgress::SetMessage(std::string_view message) {
  if (GuidMsg_Form* f = Live()) f->Label1.SetCaption(std::string(message));
  Pump();
}

void GuidMsgProgress::Close() {
  // Going through Live keeps a window the user has already closed from being unloaded again, so
  // calling Close twice does no harm.
  if (GuidMsg_Form* f = Live()) f->Unload();
  form_ = nullptr;
  busy_.reset();
}

}  // namespace zelvart
