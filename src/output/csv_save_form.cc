// The CSV save dialog.
#include "output/csv_save_form.h"

#include <utility>

#include "engine/runtime/engine_app.h"
#include "host/document_files.h"
#include "host/form_state.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "host/window_selection.h"
#include "output/output_dialogs.h"
#include "output/print_area_list.h"
#include "panel/com_menu_form.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sheets/sheet_text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

constexpr char kSection[] = "InputData";
constexpr const char* kCheckKeys[] = {"InputData_Check1", "InputData_Check2", "InputData_Check3"};

// Narrow characters, but "，" (a "," inside a value) stays full-width.
std::string NarrowKeepingCommas(const std::string& line) {
  std::vector<std::string> parts = platform::Split(line, "，");
  for (std::string& part : parts) part = platform::ToHalfWidth(part);
  return platform::Join(parts, "，");
}

// The CSV table of sheet `block` among the names listed for the drawing shown. Only that
// sheet's table is split into lines: a big drawing's other tables are passed over by their block
// number.
std::optional<CsvTable> ListedCsvTable(const std::vector<std::string>& names,
                                       const std::string& block) {
  for (const std::string& item : names) {
    if (engine::OutputItemBlock(item, kCsvTableItem) == block) return ReadCsvTableName(item);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> CsvFileLines(const CsvTable& table, const CsvOptions& options) {
  std::vector<std::string> lines;
  std::size_t weight_column = 0;
  constexpr std::size_t kLastKept = 5;  // ﾏｰｸ, 材質, 板厚, 横, 縦, 枚数
  for (std::size_t i = 0; i < table.lines.size(); ++i) {
    std::string line = table.lines[i];
    const std::size_t element = i + 1;  // element 1 is the project name
    if (options.layout_10 && !options.all_columns && element >= 3) {
      const std::vector<std::string> columns = platform::Split(line, ",");
      if (element == 3) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
          if (columns[c] == "重量") {
            weight_column = c;
            break;
          }
        }
      }
      if (!line.empty()) {
        std::string kept;
        for (std::size_t c = 0; c < columns.size(); ++c) {
          if (c <= kLastKept || c >= weight_column) kept += columns[c] + ",";
        }
        line = kept;
      }
    }
    if (element >= 4) {
      if (options.narrow) line = NarrowKeepingCommas(line);
      if (options.drop_mai) {
        if (const std::size_t at = line.find("枚"); at != std::string::npos) {
          line.erase(at, std::string_view("枚").size());
        }
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

CsvSave_Form::CsvSave_Form(ui::App& app) : Form(app, "CsvSave_Form") {
  Move(0, 0, 7200, 4560);
  SetCaption(" CSVﾌｧｲﾙ保存");
  Label4.Move(120, 120, 6840, 240);
  Label4.SetCaption("部品ﾘｽﾄ一覧                 保存先ﾎﾙﾀﾞ名称");
  List1.Move(120, 360, 2640, 2040);
  Text2.Move(2880, 360, 3240, 330);
  Command1.Move(6180, 360, 840, 330);
  Command1.SetCaption("参照");
  Label1.Move(2880, 840, 1440, 240);
  Label1.SetCaption("保存ﾌｧｲﾙ名");
  Text1.Move(2880, 1080, 4140, 330);
  Label2.Move(2880, 1440, 2400, 240);
  Label2.SetCaption("※ 拡張子は不要");
  Check1.Move(120, 2520, 6840, 300);
  Check1.SetCaption("CSVﾌｧｲﾙ内の文字は、半角で記述する");
  Check2.Move(120, 2880, 6840, 300);
  Check2.SetCaption("CSVﾌｧｲﾙ内の員数において、文字の \"枚\" は記述しない");
  Check3.Move(120, 3240, 6840, 300);
  Check3.SetCaption("ﾃﾞｰﾀ, 孔, ﾒｯｷ等項目を追加出力する");
  Command10.Move(5280, 3720, 1740, 390);
  Command10.SetCaption("CSV保存");
  List1.SetTabIndex(0);
  Text2.SetTabIndex(1);
  Command1.SetTabIndex(2);
  Text1.SetTabIndex(3);
  Command10.SetTabIndex(4);

  List1.OnClick([this] { List1_Click(); });
  Text1.OnChange([this] { Text1_Change(); });
  Command1.OnClick([this] { Command1_Click(); });
  Command10.OnClick([this] { Command10_Click(); });
}

void CsvSave_Form::OnLoad() {
  activated_ = false;
  Text2.SetText(ReadIniValue(kSection, "CsvHolder"));
  const bool layout_10 = Globals().LayoutNumber == 10;
  ui::CheckBox* checks[] = {&Check1, &Check2, &Check3};
  if (layout_10) {
    for (int i = 0; i < 3; ++i) {
      checks[i]->SetValue(ReadIniValue(kSection, kCheckKeys[i]) == "1" ? ui::CheckBox::kChecked
                                                                       : ui::CheckBox::kUnchecked);
    }
  }
  ListShownDrawing();
  if (!layout_10) {
    for (ui::CheckBox* check : checks) check->SetVisible(false);
  }
}

void CsvSave_Form::ListShownDrawing() {
  engine::EngineDocument* doc = ActiveDrawing();
  const DrawingStamp shown = StampOf(doc);
  // A choice made in another drawing, or in one since closed, is not looked for in this one.
  if (!shown.SameDrawing(listed_)) {
    chosen_ = {};
    typed_name_.reset();
  }
  listed_ = shown;
  const bool listing = std::exchange(listing_, true);
  List1.Clear();
  Text1.SetText("");
  if (doc != nullptr && FillPrintAreaList(List1, *doc) > 0) ChooseAgain(List1, chosen_);
  csv_tables_ =
      doc != nullptr ? FindOutputItemNames(*doc, kCsvTableItem) : std::vector<std::string>();
  listing_ = listing;
}

bool CsvSave_Form::FollowShownDrawing() {
  const engine::EngineDocument* doc = ActiveDrawing();
  const DrawingStamp shown = StampOf(doc);
  if (shown == listed_) return true;
  // A change of the drawing listed that left its sheets as listed keeps the choices made.
  if (shown.SameDrawing(listed_) && doc != nullptr && PrintAreaEntries(*doc) == List1.Items() &&
      FindOutputItemNames(*doc, kCsvTableItem) == csv_tables_) {
    listed_ = shown;
    if (activated_ && List1.ListIndex() >= 0) {
      HighlightPrintAreaAgain(*ActiveDrawing(), List1.List(List1.ListIndex()));
    }
    return true;
  }
  ListShownDrawing();
  if (activated_) ShowChosenEntry();  // named and shown on the drawing, as at the first activation
  return false;
}

void CsvSave_Form::OnActivate() {
  if (activated_) return;
  activated_ = true;
  // Painted before the first highlight, as the print dialog is.
  Refresh();
  app().loop().Pump();
  if (IsLoaded()) List1_Click();
}

void CsvSave_Form::List1_Click() {
  if (listing_ || !activated_ || !FollowShownDrawing()) return;
  if (List1.ListIndex() >= 0) {
    chosen_ = ChosenIn(List1);
    typed_name_.reset();
  }
  ShowChosenEntry();
}

void CsvSave_Form::Text1_Change() {
  if (listing_) return;
  // A name typed is the name of the entry chosen as it was typed.
  if (List1.ListIndex() < 0) {
    chosen_ = {};
    typed_name_.reset();
    return;
  }
  chosen_ = ChosenIn(List1);
  typed_name_ = Text1.Text();
}

std::string CsvSave_Form::ProposedName(const std::string& entry) const {
  if (entry.find('[') == std::string::npos) return "";
  // The name of the 工事名 the sheet was drawn with, as its table holds it; the panel's box only
  // for a sheet without a table (which has nothing to save).
  const std::string block = EntryBlockNumber(entry);
  std::string project;
  if (const std::optional<CsvTable> table = ListedCsvTable(csv_tables_, block);
      table && !table->lines.empty()) {
    project = table->ProjectName();
  } else if (const ComMenu_Form* panel = app().Loaded<ComMenu_Form>()) {
    project = panel->Text2.Text();
  }
  return TrimBlanks(project) + "[" + block + "]";
}

void CsvSave_Form::ShowChosenEntry() {
  if (List1.ListCount() == 0 || List1.ListIndex() < 0) return;
  const std::string entry = List1.List(List1.ListIndex());
  const bool listing = std::exchange(listing_, true);
  Text1.SetText(typed_name_ && entry == chosen_.current ? *typed_name_ : ProposedName(entry));
  listing_ = listing;
  if (engine::EngineDocument* doc = ActiveDrawing()) HighlightPrintArea(*doc, entry);
  app().loop().Pump();
  // Followed at the panel's tick while another window has the keyboard, the dialog leaves it there.
  if (app().ActiveForm() == this) Text1.SetFocus();
}

void CsvSave_Form::Command1_Click() {
  ui::BrowseFolderRequest request;
  request.owner = ui::WindowRef::Of(*this);
  request.initial_folder = platform::Trim(Text2.Text());
  if (std::optional<std::string> folder = app().BrowseFolderDialog(request)) {
    Text2.SetText(folder->substr(0, folder->find('\0')));
  }
}

void CsvSave_Form::Command10_Click() {
  // A list of another drawing's sheets, or of sheets the drawing no longer has, is shown again
  // for the drawing as it is; nothing is saved.
  const bool listed = FollowShownDrawing();
  engine::EngineDocument* doc = ActiveDrawing();
  // The drawing closed since the list was made leaves nothing to save, as another drawing
  // without sheets does; that is said even where no name is left to save under.
  const bool nothing_listed = doc == nullptr || List1.ListCount() == 0;
  const auto say_nothing_to_save = [this] {
    app().MsgBox(kCsvNoDataMessage, ui::Buttons::kOk, "警告");
  };
  const std::string name = platform::Trim(Text1.Text());
  const std::string folder = platform::Trim(Text2.Text());
  if (name.empty() || folder.empty()) {
    if (nothing_listed) say_nothing_to_save();
    return;
  }
  if (!platform::FolderExists(folder)) {
    app().MsgBox(kCsvNoFolderMessage, ui::Buttons::kOk, "ｴﾗｰ報告");
    return;
  }
  if (platform::UCase(Text1.Text()).find(".CSV") != std::string::npos) {
    app().MsgBox(kCsvNoExtensionMessage, ui::Buttons::kOk, "ｴﾗｰ報告");
    return;
  }
  if (Text1.Text().find_first_of("/\\") != std::string::npos) {
    app().MsgBox(kCsvBadNameMessage, ui::Buttons::kOk, "ｴﾗｰ報告");
    return;
  }
  if (nothing_listed) {
    say_nothing_to_save();
    return;
  }
  if (!listed || List1.ListIndex() < 0 || List1.SelCount() == 0) return;
  // The folder as it passed the test; the name as typed (blanks in it are the user's choice).
  const std::string path = platform::JoinPath(folder, Text1.Text() + ".csv");
  const std::optional<CsvTable> table =
      ListedCsvTable(csv_tables_, EntryBlockNumber(List1.List(List1.ListIndex())));
  if (!table) {
    say_nothing_to_save();
    return;
  }
  std::string error;
  // Never into an open drawing's file, under any of its names: asked nothing, written nothing.
  if (WritesOverOpenDrawing(path, &error)) {
    app().MsgBox(std::string(kCsvWriteFailedMessage) + "\r\r" + error, ui::Buttons::kOk, "ｴﾗｰ報告");
    return;
  }
  if (platform::FileExists(path) &&
      app().MsgBox(kCsvOverwriteQuestion, ui::Buttons::kYesNo, "上書き保存確認",
                   ui::kSecondButton) != ui::Answer::kYes) {
    return;
  }
  CsvOptions options;
  options.layout_10 = Globals().LayoutNumber == 10;
  options.narrow = Check1.Value() == ui::CheckBox::kChecked;
  options.drop_mai = Check2.Value() == ui::CheckBox::kChecked;
  options.all_columns = Check3.Value() == ui::CheckBox::kChecked;
  const platform::EncodeResult bytes = platform::JoinFileLines(CsvFileLines(*table, options));
  if (WritesOverOpenDrawing(path, &error) ||
      !platform::WriteFileKeepingOldBytes(path, bytes.bytes, &error)) {
    app().MsgBox(std::string(kCsvWriteFailedMessage) + "\r\r" + error, ui::Buttons::kOk, "ｴﾗｰ報告");
    return;
  }
  WriteIniValue(kSection, "CsvHolder", Text2.Text());
  const ui::CheckBox* checks[] = {&Check1, &Check2, &Check3};
  for (int i = 0; i < 3; ++i) {
    WriteIniValue(kSection, kCheckKeys[i],
                  checks[i]->Value() == ui::CheckBox::kChecked ? "1" : "0");
  }
  ClearHighlight(*doc);
  Unload();
  WarnUnwritableCharacters(app(), bytes.unmappable, kCsvFileWord);
  app().MsgBox(kCsvSavedMessage, ui::Buttons::kOk, "確認");
}

void CsvSave_Form::OnQueryUnload(ui::CloseReason, bool&) {
  if (engine::EngineDocument* doc = ActiveDrawing()) ClearHighlight(*doc);
  SaveFormState(*this);
}

void OpenCsvDialog() { ShowOwnedByEngineWindow<CsvSave_Form>(); }

}  // namespace zelvart
