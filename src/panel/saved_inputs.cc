// The saved inputs file.
#include "panel/saved_inputs.h"

#include <algorithm>

#include "host/text_utils.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/program_file_lines.h"
#include "ui/app.h"
#include "ui/form.h"

namespace zelvart {
namespace {

// Writes the form-state store to a text file beside a drawing and reads it back. Saving formats
// each record as one line; loading empties the store, parses the lines into records, and then lets
// the panel take its values from the store. The store is shared with the code that remembers form
// values, so a load replaces what it held. Fields are joined by "&" without escaping, so the
// parser has to work out which "&" belongs to a value.
std::string JoinRange(const std::vector<std::string>& pieces, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += "&";
    out += pieces[i];
  }
  return out;
}

bool IsItemOf(const std::string& value, const std::string& items) {
  const std::vector<std::string> list = SplitToArray(items, ",");
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::optional<std::string> SavedInputsPath(std::string_view drawing_path) {
  const std::string name = platform::FileName(drawing_path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  // Cuts from the last dot of the name: "plan.v2.dxf" has 11 characters with that dot at 7, so 4
  // go and the result is "plan.v2.ADW".
  const std::size_t cut = drawing_path.size() - (name.size() - dot);
  return std::string(drawing_path.substr(0, cut)) + ".ADW";
}

FormStateRecord ParseSavedInputsLine(std::string_view line) {
  std::vector<std::string> p = platform::Split(line, "&");
  FormStateRecord r;
  // A short line is padded with empty pieces, so p[0] to p[3] exist and n is at least 4.
  p.resize(std::max<std::size_t>(p.size(), 4));
  r.FormName = p[0];
  r.ControlName = p[1];
  const std::size_t n = p.size();
  if (n == 4) {
    r.Value = p[2];
    r.Extra = p[3];
  } else if (r.ControlName.find("Combo") != std::string::npos) {
    r.Value = p[2];
    r.Extra = p[3];
    // Tries the shortest value first: for "F&Combo1&A&B&X,A&B", k = 3 looks for "A" among "B&X"
    // and "A&B" and fails; k = 4 finds "A&B" among "X" and "A&B".
    for (std::size_t k = 3; k < n; ++k) {
      std::string value = JoinRange(p, 2, k);
      std::string extra = JoinRange(p, k, n);
      if (IsItemOf(value, extra)) {
        r.Value = std::move(value);
        r.Extra = std::move(extra);
        break;
      }
    }
  } else {
    r.Value = JoinRange(p, 2, n - 1);
    r.Extra = p[n - 1];
  }
  return r;
}

std::string FormatSavedInputs(const std::string& stem,
                              const std::vector<FormStateRecord>& records) {
  std::vector<std::string> lines{stem};
  for (const FormStateRecord& r : records) {
    lines.push_back(r.FormName + "&" + r.ControlName + "&" + r.Value + "&" + r.Extra);
  }
  return platform::Cp932OrUtf8Bom(platform::JoinFileLines(lines), lines);
}

bool SaveInputData(ui::App& app, const std::string& path) {
  const std::string name = platform::FileName(path);
  const std::size_t dot = name.rfind('.');
  const std::string stem =
      dot == std::string::npos ? path : path.substr(0, path.size() - (name.size() - dot));
  std::string error;
  if (!platform::WriteFileKeepingOldBytes(path, FormatSavedInputs(stem, FormStateRecords()),
                                          &error)) {
    app.MsgBox(
        "入力ﾃﾞｰﾀを保存できませんでした !!\r\r" + path + "\r" + platform::ErrorReason(error, path),
        ui::Buttons::kOk, "ｴﾗｰ報告");
    return false;
  }
  app.MsgBox("入力ﾃﾞｰﾀを保存しました !!\r\r" + path + "     ", ui::Buttons::kOk, "保存確認");
  return true;
}

bool LoadInputData(const std::string& path, ui::Form& panel) {
  // Emptied before the file is looked for: without a readable file the store stays empty and the
  // panel is not restored from it.
  ClearFormStateStore();
  if (!platform::FileExists(path)) return false;
  const std::optional<std::string> bytes = platform::ReadFile(path);
  if (!bytes) return false;
  const std::vector<std::string> lines = ProgramFileLines(*bytes);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].find('&') == std::string::npos) continue;
    const FormStateRecord r = ParseSavedInputsLine(lines[i]);
    if (FindFormStateRecord(r.FormName, r.ControlName) >= 0) continue;
    PutFormStateRecord(r);
  }
  RestoreFormState(panel);
  return true;
}

}  // namespace zelvart
