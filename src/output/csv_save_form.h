// CsvSave_Form: writes the table of one generated order sheet (its CSV table item) to a CSV file
// in the system code page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/shown_drawing.h"
#include "output/print_area_list.h"
#include "sheets/frame/output_items.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

inline constexpr char kCsvSavedMessage[] = "保存しました!!";
inline constexpr char kCsvNoFolderMessage[] = "保存先ﾎﾙﾀﾞが存在しません!!";
inline constexpr char kCsvNoExtensionMessage[] = "拡張子は不要です!!";
inline constexpr char kCsvOverwriteQuestion[] = "上書き保存しますか？";
inline constexpr char kCsvNoDataMessage[] = "CSV出力ﾃﾞｰﾀがありません!!";
inline constexpr char kCsvBadNameMessage[] = "ﾌｧｲﾙ名に\"/\"や\"\\\"は使えません!!";
inline constexpr char kCsvWriteFailedMessage[] = "CSVﾌｧｲﾙを保存できませんでした!!";
inline constexpr char kCsvFileWord[] = "CSVﾌｧｲﾙ";  // what the file is, in its warnings

// The conversions of the save.
struct CsvOptions {
  bool layout_10 = false;    // the column choice applies (layout number 10)
  bool narrow = false;       // Check1: table rows in narrow characters ("，" stays)
  bool drop_mai = false;     // Check2: the first "枚" of each table row removed
  bool all_columns = false;  // Check3: every column of layout 10 kept
};

// The lines of the file: the table's lines (project name, date, header, rows, the empty last)
// after the conversions.
std::vector<std::string> CsvFileLines(const CsvTable& table, const CsvOptions& options);

class CsvSave_Form : public ui::Form {
 public:
  explicit CsvSave_Form(ui::App& app);

  bool Activated() const { return activated_; }
  // The dialog follows the drawing shown: when another drawing is shown than the one it lists,
  // or the same one changed (an edit, undo or redo) so that its print areas or CSV tables are no
  // longer those listed, it lists those now there and returns false; true when its lists are the
  // drawing shown's. In the same drawing the entry the user chose last is chosen again where it
  // is listed (a sheet undone and redone, with or without a list between), with the file name
  // the user typed for it; else the first entry. Once activated, the entry chosen is named (the
  // name typed for it, else the one proposed; none when nothing is listed) and highlighted.
  bool FollowShownDrawing();

  ui::Label& Label4 = Add<ui::Label>("Label4");
  ui::ListBox& List1 = Add<ui::ListBox>("List1");
  ui::TextBox& Text2 = Add<ui::TextBox>("Text2");
  ui::Button& Command1 = Add<ui::Button>("Command1");
  ui::Label& Label1 = Add<ui::Label>("Label1");
  ui::TextBox& Text1 = Add<ui::TextBox>("Text1");
  ui::Label& Label2 = Add<ui::Label>("Label2");
  ui::CheckBox& Check1 = Add<ui::CheckBox>("Check1");
  ui::CheckBox& Check2 = Add<ui::CheckBox>("Check2");
  ui::CheckBox& Check3 = Add<ui::CheckBox>("Check3");
  ui::Button& Command10 = Add<ui::Button>("Command10");

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnQueryUnload(ui::CloseReason reason, bool& cancel) override;

 private:
  void List1_Click();
  void Text1_Change();
  void Command1_Click();
  void Command10_Click();
  // Fills the list and the CSV table names from the drawing shown and remembers it.
  void ListShownDrawing();
  // Names the entry at the index and highlights it.
  void ShowChosenEntry();
  // The file name proposed for an entry: the 工事名 of its sheet and its block number.
  std::string ProposedName(const std::string& entry) const;

  bool activated_ = false;
  // The names of the drawing's CSV table items, in id order.
  std::vector<std::string> csv_tables_;
  DrawingStamp listed_;  // the drawing listed, as it was then
  // What the user chose last in the drawing listed (a click in the list, a name typed) and the
  // name typed for that entry; the dialog's own choice of the first entry, where the one chosen
  // is not listed, replaces neither.
  ChosenEntries chosen_;
  std::optional<std::string> typed_name_;
  bool listing_ = false;  // the dialog fills its list or names its entry: not the user's doing
};

// Shows the CSV dialog modeless, owned by the engine window (brings an open one forward).
void OpenCsvDialog();

}  // namespace zelvart
