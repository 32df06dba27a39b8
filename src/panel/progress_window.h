// The progress window GuidMsg_Form that long runs show while they work, and its adapter for the
// tally's progress interface.
#pragma once

#include <optional>
#include <string_view>

#include "tally/tally_progress.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

// Caption: the stage title; Label2: the stage bar of squares; Label1: the message line. It
// centres itself when it loads; closing it (by the user, with its close box or Esc, or by its
// caller) stops the running engine command ("@STOP").
class GuidMsg_Form : public ui::Form {
 public:
  explicit GuidMsg_Form(ui::App& app);

  ui::Label& Label1 = Add<ui::Label>("Label1");
  ui::Label& Label2 = Add<ui::Label>("Label2");

 protected:
  void OnLoad() override;
  void OnQueryUnload(ui::CloseReason reason, bool& cancel) override;
  void OnEscape() override;
};

// The tally's progress interface on GuidMsg_Form. Every update lets pending window events run.
// From Open to Close the run holds the forms busy (ui::App::BusyScope): only the progress
// window takes user input. A stop asked for meanwhile ("@STOP", which closing the window runs,
// or App::StopBusyRun) ends the run: the update that let the events run closes the window and
// throws RunStopped. Once the window is gone, later updates change nothing and never bring it
// back.
class GuidMsgProgress final : public TallyProgress {
 public:
  explicit GuidMsgProgress(ui::App& app) : app_(app) {}
  void Open(std::string_view caption, std::string_view bar, std::string_view message) override;
  void SetStage(std::string_view caption, std::string_view bar) override;
  void SetBar(std::string_view bar) override;
  void SetMessage(std::string_view message) override;
  void Close() override;

 private:
  GuidMsg_Form* Live() const;
  void Pump();

  ui::App& app_;
  GuidMsg_Form* form_ = nullptr;
  std::optional<ui::App::BusyScope> busy_;
};

}  // namespace zelvart
