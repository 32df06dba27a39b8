// File dialogs answered from a script, with a log.
#include "ui/scripted_file_dialogs.h"

namespace zelvart::ui {

namespace {
// Answers file dialogs from a queue of expectations filled in beforehand. OpenFile and
// BrowseFolder both ask Next for the front entry, turn it into their own answer type and append
// the request with that answer to the log. Entries are used strictly in order, so the script must
// follow the order in which the program opens its dialogs.
const char* KindName(ScriptedFileDialogs::Kind kind) {
  return kind == ScriptedFileDialogs::Kind::kOpenFile ? "open-file" : "folder";
}
}  // namespace

void ScriptedFileDialogs::ExpectOpenFile(std::string path) {
  expected_.push_back(Expectation{Kind::kOpenFile, std::move(path)});
}

void ScriptedFileDialogs::ExpectBrowseFolder(std::optional<std::string> folder) {
  expected_.push_back(Expectation{Kind::kBrowseFolder, std::move(folder)});
}

std::optional<ScriptedFileDialogs::Expectation> ScriptedFileDialogs::Next(
    Kind kind, const std::string& title) {
  // A mismatch leaves the front entry queued: if a folder is expected and an open-file dialog
  // comes, lenient mode cancels that dialog and the folder answer still waits.
  if (!expected_.empty() && expected_.front().kind == kind) {
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    return e;
  }
  if (strict_) {
    std::string message = std::string("unexpected ") + KindName(kind) + " dialog \"" + title + "\"";
    if (!expected_.empty())
      message += std::string("; expected a ") + KindName(expected_.front().kind) + " dialog";
    throw UnexpectedDialog(message);
  }
  return std::nullopt;
}

std::string ScriptedFileDialogs::OpenFile(const OpenFileRequest& request) {
  std::optional<Expectation> e = Next(Kind::kOpenFile, request.title);
  std::string answer = e ? e->answer.value_or("") : "";
  log_.push_back(Shown{Kind::kOpenFile, request.title, request.filters, answer, request.owner});
  return answer;
}

std::optional<std::string> ScriptedFileDialogs::BrowseFolder(const BrowseFolderRequest& request) {
  std::optional<Expectation> e = Next(Kind::kBrowseFolder, request.title);
  // No entry and an entry holding nullopt come out the same, as a cancelled dialog.
  std::optional<std::string> answer = e ? e->answer : std::nullopt;
  log_.push_back(Shown{Kind::kBrowseFolder, request.title, {}, answer, request.owner});
  return answer;
}

}  // namespace zelvart::ui
