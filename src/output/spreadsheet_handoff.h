// The spreadsheet hand-off: the cells of a sheet run written as a data file on the desktop, with
// a fresh copy of the workbook template beside it.
#pragma once

#include <optional>
#include <string>

#include "sheets/sheet_text.h"

namespace zelvart {

inline constexpr char kCloseSpreadsheetMessage[] = "ｴｸｾﾙを閉じてください!!";
inline constexpr char kHandoffDataFailedMessage[] = "ｴｸｾﾙ用ﾃﾞｰﾀの書き込みに失敗しました!!";
inline constexpr char kHandoffDataWrittenMessage[] = "ｴｸｾﾙ用ﾃﾞｰﾀを書き込みました!!";
inline constexpr char kHandoffNoTemplateMessage[] = "ｴｸｾﾙの雛形ﾌｧｲﾙがありません!!";
inline constexpr char kHandoffNoNameMessage[] = "ｴｸｾﾙﾌﾞｯｸ保存名が不正です!!";
inline constexpr char kHandoffBadNameMessage[] = "ｴｸｾﾙﾌﾞｯｸ保存名に\"/\"や\"\\\"は使えません!!";
inline constexpr char kHandoffDesktopMadeMessage[] = "ﾃﾞｽｸﾄｯﾌﾟのﾌｫﾙﾀﾞがなかったため作成しました!!";

struct HandoffPaths {
  std::string desktop;            // the folder both files go to
  std::string data_file;          // desktop / trimmed workbook name + ".gst"
  std::string workbook_copy;      // desktop / trimmed workbook name + ".xls"
  std::string workbook_template;  // program folder / frm / f1-1.xls
  bool desktop_made = false;      // the desktop folder did not exist and was made for the files
};
HandoffPaths MakeHandoffPaths(const std::string& desktop, const std::string& app_folder,
                              const std::string& workbook_name);

// What a hand-off came to. Each outcome but kWritten has shown its one box.
enum class HandoffOutcome {
  kWritten,     // the data file and the workbook copy are in place
  kNoTemplate,  // the data file is written; no workbook template is installed ("警告")
  kFailed,      // the data file or the copy failed ("ｴﾗｰ", naming the file and the reason)
};

inline constexpr char kHandoffDataWord[] = "ｴｸｾﾙ用ﾃﾞｰﾀ";  // the data file, in its warnings

// Makes a missing desktop folder for the files (`desktop_made`). False after a box ("ｴﾗｰ":
// "ｴｸｾﾙ用ﾃﾞｰﾀの書き込みに失敗しました!!", the data file and the reason).
bool PrepareHandoffFolder(HandoffPaths& paths);

// Writes the data file (CP932, CR LF): the header line, then "Sheet1," and each cell record
// "row,column,text", the header as given and the texts with the cell separators made
// full-width (a record stays one line: "^" and "!" stay as typed in both), replacing the
// file through a temporary file; then replaces the workbook copy by the template, the old copy
// staying until the new one is complete. Characters CP932 lacks are written as "?" after a
// warning that names the data file. A file that cannot be written (a folder or an open drawing's
// file in its place) is one box, and neither is written into. Shows no other box when both went
// through. A box that ends the hand-off (a failure, the missing template) ends with the note of
// a desktop folder made for it (HandoffNote), as the run's end message does when both went
// through.
HandoffOutcome WriteSpreadsheetHandoff(const CellList& cells, const std::string& header,
                                       const HandoffPaths& paths);

// The paths of the installation: the desktop folder of the forms application (else the user's
// desktop as the system names it), the program folder and the run's workbook name, prepared by
// PrepareHandoffFolder. nullopt after a box: a name that is blank ("警告") or holds a path
// separator, or a desktop that cannot be had.
std::optional<HandoffPaths> InstallationHandoffPaths(const std::string& workbook_name);

// The note the end message of a handed-off run carries: where the files went when the desktop
// folder had to be made, else "".
std::string HandoffNote(const HandoffPaths& paths);

}  // namespace zelvart
