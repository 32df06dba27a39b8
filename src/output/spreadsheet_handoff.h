// The spreadsheet hand-off: the cells of a sheet run written as a data file on the desktop, with
// a fresh copy of the workbook template beside it.
#pragma once

#include <string>

#include "sheets/sheet_text.h"

namespace zelvart {

inline constexpr char kCloseSpreadsheetMessage[] = "ｴｸｾﾙを閉じてください!!";
inline constexpr char kHandoffDataFailedMessage[] = "ｴｸｾﾙ用ﾃﾞｰﾀの書き込みに失敗しました!!";
inline constexpr char kHandoffNoTemplateMessage[] = "ｴｸｾﾙの雛形ﾌｧｲﾙがありません!!";
inline constexpr char kHandoffBadNameMessage[] = "ｴｸｾﾙﾌﾞｯｸ保存名に\"/\"や\"\\\"は使えません!!";

struct HandoffPaths {
  std::string data_file;          // desktop / trimmed workbook name + ".gst"
  std::string workbook_copy;      // desktop / trimmed workbook name + ".xls"
  std::string workbook_template;  // program folder / frm / f1-1.xls
};
HandoffPaths MakeHandoffPaths(const std::string& desktop, const std::string& app_folder,
                              const std::string& workbook_name);

// Writes the data file (CP932, CR LF): the header line, then "Sheet1," and each cell record
// "row,column,text" (separators inside the text made full-width, so a record stays one line),
// replacing the file through a temporary file; then replaces the workbook copy by the template,
// the old copy staying until the new one is complete. Failures are reported ("ｴﾗｰ"): the data
// file with its own message, a missing template naming its path, a failed copy with
// "ｴｸｾﾙを閉じてください!!". Returns whether both steps succeeded.
bool WriteSpreadsheetHandoff(const CellList& cells, const std::string& header,
                             const HandoffPaths& paths);

// The same for the installation: the desktop folder of the forms application (else the user's
// desktop), the program folder and the panel's workbook name. A name holding a path separator
// writes nothing (reported).
bool WriteSpreadsheetHandoff(const CellList& cells, const std::string& header,
                             const std::string& workbook_name);

}  // namespace zelvart
