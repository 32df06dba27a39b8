// Print_Form: prints or previews the pages of the print areas the sheet runs left in the
// drawing, a page range at a time, asking before each further page of a sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/runtime/engine_app.h"
#include "host/shown_drawing.h"
#include "output/print_area_list.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

inline constexpr char kNextPageQuestion[] = "次頁を印刷します!!";
inline constexpr char kPrintFailedMessage[] = "印刷できませんでした!!";
// 印刷実行 while the drawing shown holds no print area item ("警告"); the dialog stays.
inline constexpr char kNoPrintDataMessage[] = "印刷ﾃﾞｰﾀがありません!!";
// A page range that holds no page of the chosen sheets: nothing is printed and the dialog closes.
inline constexpr char kNoPageInRangeMessage[] = "指定したﾍﾟｰｼﾞの範囲に印刷するﾍﾟｰｼﾞがありません!!";
// The confirmation of a run into a PDF file is the engine print's own.
using engine::kPdfWrittenMessage;
// Shown in Combo1 when the machine has no printer: the pages go into a PDF file.
inline constexpr char kPdfDestination[] = "PDFﾌｧｲﾙ";

class Print_Form : public ui::Form {
 public:
  explicit Print_Form(ui::App& app);

  bool Activated() const { return activated_; }
  // The dialog follows the drawing shown: when another drawing is shown than the one it lists,
  // or the same one changed (an edit, undo or redo) so that its print areas are no longer those
  // listed, it lists the print areas now there and returns false; true when its list is the
  // drawing shown's. In the same drawing the entries the user chose last are chosen again where
  // they are listed (a sheet undone and redone, with or without a list between), else the first
  // entry; once activated, the entry at the index is highlighted. Its page range is the one the
  // user typed for it where the user typed one (within the pages of the entries chosen), else
  // all its pages.
  bool FollowShownDrawing();
  // Moves the focus to the box after `control_name` in the order Text1, Text2.
  void FocusNextField(const std::string& control_name);

  ui::Frame& Frame2 = Add<ui::Frame>("Frame2");
  ui::Label& Label4 = Add<ui::Label>("Label4");
  ui::ListBox& List1 = Add<ui::ListBox>("List1");
  ui::Label& Label3 = Add<ui::Label>("Label3");
  ui::TextBox& Text1 = Add<ui::TextBox>("Text1");
  ui::TextBox& Text2 = Add<ui::TextBox>("Text2");
  ui::Label& Label1 = Add<ui::Label>("Label1");
  ui::ComboBox& Combo1 = Add<ui::ComboBox>("Combo1");
  ui::CheckBox& Check1 = Add<ui::CheckBox>("Check1");
  ui::Label& Label2 = Add<ui::Label>("Label2");
  ui::Button& Command10 = Add<ui::Button>("Command10");

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnQueryUnload(ui::CloseReason reason, bool& cancel) override;

 private:
  void List1_Click();
  void Command10_Click();
  // The print run of Command10 (no preview); false when a page failed.
  bool PrintPages(struct PrintPlan& plan);
  // Fills the list and the page range from the drawing shown and remembers it.
  void ListShownDrawing();
  // The page range of the entry at the index, and its highlight.
  void ShowChosenEntry();
  // The page range of the entry at the index: the one the user typed for it, else 1 to its page
  // count.
  void ShowPageRange();
  // A page box typed into: the range is the entry chosen's as it was typed.
  void PageBox_Change();

  bool activated_ = false;
  DrawingStamp listed_;  // the drawing listed, as it was then
  // What the user chose last in the drawing listed (a click in the list); the dialog's own
  // choice of the first entry, where none of it is listed, does not replace it.
  ChosenEntries chosen_;
  // The page range (Text1, Text2) the user typed for the entry at the index of chosen_; a click
  // in the list, which sets the range anew, forgets it.
  std::optional<std::pair<std::string, std::string>> typed_range_;
  bool listing_ = false;  // the dialog fills its list or its page boxes: not the user's doing
};

// Shows the print dialog modeless, owned by the engine window (brings an open one forward).
void OpenPrintDialog();

}  // namespace zelvart
