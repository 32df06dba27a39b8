// Message boxes, file dialogs and the engine front end of a scripted run: boxes and dialogs are
// answered from the script's expectations, and anything unexpected is recorded (never thrown,
// so it cannot be swallowed by the code that showed it) for the runner to stop at.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/headless/headless_front_end.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace zelvart::ui {
class App;
}  // namespace zelvart::ui

namespace zelvart::app {

class ScriptBoxes final : public ui::MessageBoxes {
 public:
  struct Expectation {
    int line = 0;  // the script line that stated it
    std::string title;
    std::string text_part;
    ui::Answer answer = ui::Answer::kOk;
  };
  // The next box must have exactly this title and contain the text part.
  void Expect(Expectation e) { expected_.push_back(std::move(e)); }
  ui::Answer Show(const ui::BoxRequest& request) override;

  const std::deque<Expectation>& Pending() const { return expected_; }
  // The first box that did not match (empty when none). A box that does not match takes the
  // answer that changes nothing (ui::AnswerChangingNothing), whatever its default button.
  const std::string& Failure() const { return failure_; }
  const std::vector<ui::BoxRequest>& Shown() const { return shown_; }

 private:
  std::deque<Expectation> expected_;
  std::string failure_;
  std::vector<ui::BoxRequest> shown_;
};

class ScriptDialogs final : public ui::FileDialogs {
 public:
  struct Expectation {
    int line = 0;
    std::optional<std::string> answer;  // nullopt: the user cancels
  };
  void Expect(Expectation e) { expected_.push_back(std::move(e)); }
  std::string OpenFile(const ui::OpenFileRequest& request) override;
  std::optional<std::string> BrowseFolder(const ui::BrowseFolderRequest& request) override;

  const std::deque<Expectation>& Pending() const { return expected_; }
  const std::string& Failure() const { return failure_; }

 private:
  std::optional<Expectation> Next(const std::string& title);
  std::deque<Expectation> expected_;
  std::string failure_;
};

// The headless front end whose error reports are message boxes (title "ｴﾗｰ"), as the window's.
class ScriptFrontEnd final : public engine::HeadlessFrontEnd {
 public:
  void SetForms(ui::App* forms) { forms_ = forms; }
  void ReportError(std::string_view title, std::string_view message) override;
  // A save question no `answer` line answers is unexpected, as a box would be: it is recorded
  // and cancelled (nothing is saved or discarded).
  engine::SaveChoice AskSaveChanges(engine::EngineDocument& doc) override;

  // The first unexpected save question (empty when none).
  const std::string& Failure() const { return failure_; }

 private:
  ui::App* forms_ = nullptr;
  std::string failure_;
};

}  // namespace zelvart::app
