// The spreadsheet hand-off.
#include "output/spreadsheet_handoff.h"

#include <vector>

#include "host/app_folder.h"
#include "host/document_files.h"
#include "host/globals.h"
#include "output/output_dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/app.h"
#include "ui/desktop.h"

namespace zelvart {
namespace {

void Show(const std::string& message, const char* title) {
  if (ui::App* forms = Globals().Forms) forms->MsgBox(message, ui::Buttons::kOk, title);
}

// `text`, then the note of the hand-off (HandoffNote) after a blank line where there is one.
std::string WithNote(std::string text, const std::string& note) {
  return note.empty() ? text : text + "\r\r" + note;
}

// One box for a file that could not be written: the message, the file and why, then `note`.
void ReportFile(const char* message, const std::string& path, const std::string& error,
                const std::string& note = "") {
  const std::string reason = platform::ErrorReason(error, path);
  Show(WithNote(std::string(message) + "\r\r" + path + (reason.empty() ? "" : "\r" + reason), note),
       "ｴﾗｰ");
}

// A file of the hand-off that is an open drawing's file, under any name of it: reported with
// `message` as a failed write (true); nothing is written.
bool RefusedAsDrawing(const char* message, const std::string& path, const std::string& note) {
  std::string error;
  if (!WritesOverOpenDrawing(path, &error)) return false;
  ReportFile(message, path, error, note);
  return true;
}

}  // namespace

HandoffPaths MakeHandoffPaths(const std::string& desktop, const std::string& app_folder,
                              const std::string& workbook_name) {
  HandoffPaths p;
  const std::string name = TrimBlanks(workbook_name);
  p.desktop = desktop;
  p.data_file = platform::JoinPath(desktop, name + ".gst");
  p.workbook_copy = platform::JoinPath(desktop, name + ".xls");
  p.workbook_template = platform::JoinPath(app_folder, "frm", "f1-1.xls");
  return p;
}

bool PrepareHandoffFolder(HandoffPaths& paths) {
  std::string error;
  if (!platform::FolderExists(paths.desktop)) {
    if (!platform::CreateFolders(paths.desktop, &error)) {
      ReportFile(kHandoffDataFailedMessage, paths.data_file, error);
      return false;
    }
    paths.desktop_made = true;
  }
  return true;
}

HandoffOutcome WriteSpreadsheetHandoff(const CellList& cells, const std::string& header,
                                       const HandoffPaths& paths) {
  // The template is looked for first, so the box after the data file can say all there is to say.
  const bool has_template = platform::FileExists(paths.workbook_template);
  std::vector<std::string> lines{header};
  for (const std::string& record : cells.Lines()) lines.push_back("Sheet1," + record);
  const platform::EncodeResult bytes = platform::JoinFileLines(lines);
  // The desktop folder made for the files is said in the box that ends the hand-off, whichever
  // it is (the run's end message when both files went through).
  const std::string note = HandoffNote(paths);
  // Neither file is written when either is an open drawing's, and a data file that cannot be
  // written is said so before any warning about its characters.
  if (platform::FolderExists(paths.data_file)) {
    ReportFile(kHandoffDataFailedMessage, paths.data_file, "書き込めません: ﾌｫﾙﾀﾞです", note);
    return HandoffOutcome::kFailed;
  }
  if (RefusedAsDrawing(kHandoffDataFailedMessage, paths.data_file, note) ||
      (has_template && RefusedAsDrawing(kCloseSpreadsheetMessage, paths.workbook_copy, note))) {
    return HandoffOutcome::kFailed;
  }
  if (ui::App* forms = Globals().Forms) {
    WarnUnwritableCharacters(*forms, bytes.unmappable, kHandoffDataWord, paths.data_file);
  }
  std::string error;
  if (!platform::WriteFileKeepingOldBytes(paths.data_file, bytes.bytes, &error)) {
    ReportFile(kHandoffDataFailedMessage, paths.data_file, error, note);
    return HandoffOutcome::kFailed;
  }
  if (!has_template) {
    Show(WithNote(std::string(kHandoffDataWrittenMessage) + "\r" + paths.data_file + "\r\r" +
                      kHandoffNoTemplateMessage + "\r" + paths.workbook_template,
                  note),
         "警告");
    return HandoffOutcome::kNoTemplate;
  }
  // The copy goes to a temporary file and is renamed over the old one.
  if (!platform::CopyFile(paths.workbook_template, paths.workbook_copy, &error)) {
    ReportFile(kCloseSpreadsheetMessage, paths.workbook_copy, error, note);
    return HandoffOutcome::kFailed;
  }
  return HandoffOutcome::kWritten;
}

std::optional<HandoffPaths> InstallationHandoffPaths(const std::string& workbook_name) {
  // Without a name the data file would be a bare ".gst": 集計実行 refuses such a name.
  if (TrimBlanks(workbook_name).empty()) {
    Show(kHandoffNoNameMessage, "警告");
    return std::nullopt;
  }
  if (workbook_name.find_first_of("/\\") != std::string::npos) {
    Show(kHandoffBadNameMessage, "ｴﾗｰ");
    return std::nullopt;
  }
  std::string desktop;
  if (ui::App* forms = Globals().Forms; forms && forms->desktop()) {
    desktop = forms->desktop()->DesktopFolder();
  }
  if (desktop.empty()) desktop = platform::DesktopFolder();
  HandoffPaths paths = MakeHandoffPaths(desktop, AppFolder(), workbook_name);
  if (!PrepareHandoffFolder(paths)) return std::nullopt;
  return paths;
}

std::string HandoffNote(const HandoffPaths& paths) {
  return paths.desktop_made ? std::string(kHandoffDesktopMadeMessage) + "\r" + paths.desktop : "";
}

}  // namespace zelvart
