// Message boxes, file dialogs and the engine front end of a scripted run.
#include "app/script_services.h"

#include "engine/document.h"
#include "ui/app.h"

namespace zelvart::app {

ui::Answer ScriptBoxes::Show(const ui::BoxRequest& request) {
  shown_.push_back(request);
  // A box the script did not foresee, or answers with a button it lacks, is answered so that
  // nothing changes (whatever its default button): the run stops at the failure afterwards, and
  // what the box guarded (a file, a list) is as it was.
  const auto unforeseen = [&](std::string failure) {
    if (failure_.empty()) failure_ = std::move(failure);
    return ui::AnswerChangingNothing(request.buttons);
  };
  std::string what = "box \"" + request.title + "\": \"" + request.text + "\"";
  if (expected_.empty()) return unforeseen("unexpected " + what);
  Expectation e = expected_.front();
  if (e.title != request.title || request.text.find(e.text_part) == std::string::npos) {
    return unforeseen(what + " is not the box expected on line " + std::to_string(e.line));
  }
  expected_.pop_front();
  if (!ui::AnswerFits(request.buttons, e.answer)) {
    return unforeseen("line " + std::to_string(e.line) + " answers " + ui::AnswerName(e.answer) +
                      " but the box has " + ui::ButtonsName(request.buttons));
  }
  return e.answer;
}

std::optional<ScriptDialogs::Expectation> ScriptDialogs::Next(const std::string& title) {
  if (expected_.empty()) {
    if (failure_.empty()) failure_ = "unexpected dialog \"" + title + "\"";
    return std::nullopt;
  }
  Expectation e = expected_.front();
  expected_.pop_front();
  return e;
}

std::string ScriptDialogs::OpenFile(const ui::OpenFileRequest& request) {
  std::optional<Expectation> e = Next(request.title);
  return e && e->answer ? *e->answer : std::string();
}

std::optional<std::string> ScriptDialogs::BrowseFolder(const ui::BrowseFolderRequest& request) {
  std::optional<Expectation> e = Next(request.title);
  return e ? e->answer : std::nullopt;
}

void ScriptFrontEnd::ReportError(std::string_view title, std::string_view message) {
  engine::HeadlessFrontEnd::ReportError(title, message);
  if (forms_ != nullptr && !forms_->Ended()) {
    forms_->MsgBox(std::string(message), ui::Buttons::kOk, std::string(title));
  }
}

engine::SaveChoice ScriptFrontEnd::AskSaveChanges(engine::EngineDocument& doc) {
  if (PendingSaveAnswers() == 0 && failure_.empty()) {
    failure_ = "unexpected question whether to save the changes of \"" + doc.FilePath() +
               "\" (answer save|discard|cancel)";
  }
  if (PendingSaveAnswers() == 0) {
    save_questions.push_back(doc.FilePath());
    return engine::SaveChoice::kCancel;
  }
  return engine::HeadlessFrontEnd::AskSaveChanges(doc);
}

}  // namespace zelvart::app
