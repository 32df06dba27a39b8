// The spreadsheet hand-off.
#include "output/spreadsheet_handoff.h"

#include <vector>

#include "host/app_folder.h"
#include "host/globals.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/app.h"
#include "ui/desktop.h"

namespace zelvart {
namespace {

void Report(const std::string& message) {
  if (ui::App* forms = Globals().Forms) forms->MsgBox(message, ui::Buttons::kOk, "ｴﾗｰ");
}

}  // namespace

HandoffPaths MakeHandoffPaths(const std::string& desktop, const std::string& app_folder,
                              const std::string& workbook_name) {
  HandoffPaths p;
  const std::string name = TrimBlanks(workbook_name);
  p.data_file = platform::JoinPath(desktop, name + ".gst");
  p.workbook_copy = platform::JoinPath(desktop, name + ".xls");
  p.workbook_template = platform::JoinPath(app_folder, "frm", "f1-1.xls");
  return p;
}

bool WriteSpreadsheetHandoff(const CellList& cells, const std::string& header,
                             const HandoffPaths& paths) {
  std::vector<std::string> lines{header};
  for (const std::string& record : cells.Lines()) lines.push_back("Sheet1," + record);
  const platform::EncodeResult bytes = platform::JoinFileLines(lines);
  if (!platform::WriteFileAtomic(paths.data_file, bytes.bytes)) {
    Report(std::string(kHandoffDataFailedMessage) + "\r\r" + paths.data_file);
    return false;
  }
  if (!platform::FileExists(paths.workbook_template)) {
    Report(std::string(kHandoffNoTemplateMessage) + "\r\r" + paths.workbook_template);
    return false;
  }
  // The copy goes to a temporary file and is renamed over the old one.
  if (!platform::CopyFile(paths.workbook_template, paths.workbook_copy)) {
    Report(kCloseSpreadsheetMessage);
    return false;
  }
  return true;
}

bool WriteSpreadsheetHandoff(const CellList& cells, const std::string& header,
                             const std::string& workbook_name) {
  if (workbook_name.find_first_of("/\\") != std::string::npos) {
    Report(kHandoffBadNameMessage);
    return false;
  }
  std::string desktop;
  if (ui::App* forms = Globals().Forms; forms && forms->desktop()) {
    desktop = forms->desktop()->DesktopFolder();
  }
  if (desktop.empty()) desktop = platform::DesktopFolder();
  return WriteSpreadsheetHandoff(cells, header,
                                 MakeHandoffPaths(desktop, AppFolder(), workbook_name));
}

}  // namespace zelvart
