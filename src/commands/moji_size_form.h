// The text size dialog MojiSize_Form: height, character width, spacing and string of the text
// picked by "MojiSizeEdit", applied to that text or to every text of the drawing that matches
// it in the ticked properties.
#pragma once

#include "host/shown_drawing.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

inline constexpr char kNoTextMessage[] = "変更対象の文字は見つかりませんでした!!";
inline constexpr char kTextChangedMessage[] = "変更完了!!";
// OK while another drawing is shown than the one the text was picked in ("警告").
inline constexpr char kTextDrawingGoneMessage[] =
    "文字を指示した図面が表示されていません!!\r\r文字を指示し直してください!!";

class MojiSize_Form : public ui::Form {
 public:
  explicit MojiSize_Form(ui::App& app);

  ui::CheckBox& Check1 = Add<ui::CheckBox>("Check1");
  ui::TextBox& Text1 = Add<ui::TextBox>("Text1");
  ui::CheckBox& Check2 = Add<ui::CheckBox>("Check2");
  ui::TextBox& Text2 = Add<ui::TextBox>("Text2");
  ui::CheckBox& Check3 = Add<ui::CheckBox>("Check3");
  ui::TextBox& Text3 = Add<ui::TextBox>("Text3");
  ui::CheckBox& Check4 = Add<ui::CheckBox>("Check4");
  ui::TextBox& Text4 = Add<ui::TextBox>("Text4");
  ui::CheckBox& Check5 = Add<ui::CheckBox>("Check5");
  ui::Button& Command1 = Add<ui::Button>("Command1");  // OK
  ui::Button& Command2 = Add<ui::Button>("Command2");  // ｷｬﾝｾﾙ

  // Fills the four boxes from the text named by PanelRequest().PickedTextId (nothing without
  // a drawing or for an id that is no live text) and remembers the drawing it was picked in.
  // Runs on load and on every later pick.
  void FillFromPickedText();

  // OK: a height or width that is not a number above 0, or a spacing that is not a number of
  // at least 0, is refused with a "警告" box naming the box; the dialog stays open. So is a
  // number above the readers' coordinate range ("…には1E+15以下の数値を入力して下さい!!"), and a
  // width more than that many times the height ("文字の幅には文字の高さの1E+15倍以下…").
  // The picked id names a text of the drawing it was picked in: while another drawing is
  // shown, OK changes nothing, says so (kTextDrawingGoneMessage) and closes the dialog.
  void Command1_Click();

 protected:
  void OnLoad() override;

 private:
  // The drawing the text was picked in. Only which drawing counts: OK reads the picked text
  // afresh, and its id names that text or nothing in every later state of the drawing.
  DrawingStamp picked_in_;
};

}  // namespace zelvart
