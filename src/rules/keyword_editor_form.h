// The keyword rules editor KeyWord_Form: the 22 keyword lists of recognition edited from typed
// text or from the open drawing's texts, saved, recalled and deleted as keyword sets, handed
// back to the command panel on every closing; and the layout-10 bracket and shot options.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/shown_drawing.h"
#include "rules/keyword_sets.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

inline constexpr char kKeywordSeparatorMessage[] = "ｷｰﾜｰﾄﾞに ^ と & は使えません!!";
inline constexpr char kKeywordUnencodableMessage[] = "ｷｰﾜｰﾄﾞに保存できない文字があります!!";
inline constexpr char kKeywordSetWriteFailedMessage[] = "ｷｰﾜｰﾄﾞﾌｧｲﾙを保存できませんでした!!";
inline constexpr char kKeywordSetReadFailedMessage[] = "ｷｰﾜｰﾄﾞﾌｧｲﾙを読み込めませんでした!!";
inline constexpr char kKeywordSetDeleteFailedMessage[] = "次のﾌｧｲﾙを削除できませんでした!!";

// What the editor needs of the command panel, handed over by the panel when it opens it.
struct KeywordEditorLink {
  // The panel's 22 keyword boxes in set order: read on loading and followed while the editor
  // is open; on every closing each list edited in the editor is written back to its box.
  std::array<ui::ComboBox*, kKeywordSetSize> boxes{};
  // Applies the installation's screen control file to the editor.
  std::function<void(ui::Form&)> apply_screen_control;
  // The installation's caption of the category 部品名 ("" keeps 部品名).
  std::string part_name_caption;
  // Runs after every closing, once the lists are back in the panel.
  std::function<void()> closed;
};

class KeyWord_Form : public ui::Form {
 public:
  explicit KeyWord_Form(ui::App& app);

  // The panel's 設  定: when the editor is not open, loads it with the panel's side and sets it
  // up from the panel's lists; then shows it (owned by the engine window) or brings it up.
  static KeyWord_Form& Open(ui::App& app, KeywordEditorLink link);

  // The store of set position `index` (0-based): the category's keywords joined by "^".
  ui::TextBox& Store(std::size_t index) const { return *stores_[index]; }
  // The category button of set position `index`.
  ui::OptionButton& CategoryButton(std::size_t index) const { return *buttons_[index]; }

  // Methods of the form.
  void LoadItemData();  // the current category's store into List2
  void SaveItemData();  // List2 into the store of the category it shows
  // The stores edited in the editor into the panel's keyword boxes; a store as the editor took
  // it from the panel leaves its box as the panel has it now (a keyword set chosen there).
  void SetCombo();
  void ListKeywordSets();

  // ---- controls ----------------------------------------------------------------------------
  ui::Frame& Frame3 = Add<ui::Frame>("Frame3");           // category view
  ui::Frame& Frame4 = Add<ui::Frame>("Frame4");           // file view
  ui::Frame& Frame2 = Add<ui::Frame>("Frame2", &Frame3);  // the category buttons
  ui::Frame& Frame1 = Add<ui::Frame>("Frame1");           // examples
  ui::Frame& Frame5 = Add<ui::Frame>("Frame5");           // layout-10 options

  // Category buttons (one group) in set order; Option3 (部品名) is position 4.
  ui::OptionButton& Option4 = Add<ui::OptionButton>("Option4", &Frame2);  // 材質
  ui::OptionButton& Option1 = Add<ui::OptionButton>("Option1", &Frame2);  // 板厚
  ui::OptionButton& Option2 = Add<ui::OptionButton>("Option2", &Frame2);  // 員数
  ui::OptionButton& Option3 = Add<ui::OptionButton>("Option3", &Frame2);  // 部品名
  ui::OptionButton& Option5 = Add<ui::OptionButton>("Option5", &Frame2);
  ui::OptionButton& Option6 = Add<ui::OptionButton>("Option6", &Frame2);
  ui::OptionButton& Option7 = Add<ui::OptionButton>("Option7", &Frame2);
  ui::OptionButton& Option8 = Add<ui::OptionButton>("Option8", &Frame2);
  ui::OptionButton& Option9 = Add<ui::OptionButton>("Option9", &Frame2);
  ui::OptionButton& Option10 = Add<ui::OptionButton>("Option10", &Frame2);
  ui::OptionButton& Option11 = Add<ui::OptionButton>("Option11", &Frame2);
  ui::OptionButton& Option12 = Add<ui::OptionButton>("Option12", &Frame2);
  ui::OptionButton& Option13 = Add<ui::OptionButton>("Option13", &Frame2);
  ui::OptionButton& Option14 = Add<ui::OptionButton>("Option14", &Frame2);
  ui::OptionButton& Option15 = Add<ui::OptionButton>("Option15", &Frame2);
  ui::OptionButton& Option16 = Add<ui::OptionButton>("Option16", &Frame2);
  ui::OptionButton& Option20 = Add<ui::OptionButton>("Option20", &Frame2);
  ui::OptionButton& Option21 = Add<ui::OptionButton>("Option21", &Frame2);
  ui::OptionButton& Option22 = Add<ui::OptionButton>("Option22", &Frame2);
  ui::OptionButton& Option23 = Add<ui::OptionButton>("Option23", &Frame2);
  ui::OptionButton& Option24 = Add<ui::OptionButton>("Option24", &Frame2);
  ui::OptionButton& Option25 = Add<ui::OptionButton>("Option25", &Frame2);

  // Category view.
  ui::Label& Label4 = Add<ui::Label>("Label4", &Frame3);  // caption of the current category
  ui::Label& Label2 = Add<ui::Label>("Label2", &Frame3);
  ui::ListBox& List2 = Add<ui::ListBox>("List2", &Frame3);
  ui::Label& Label3 = Add<ui::Label>("Label3", &Frame3);
  ui::TextBox& Text1 = Add<ui::TextBox>("Text1", &Frame3);
  ui::Button& Command4 = Add<ui::Button>("Command4", &Frame3);  // 追加
  ui::Button& Command1 = Add<ui::Button>("Command1", &Frame3);  // 更新
  ui::Button& Command2 = Add<ui::Button>("Command2", &Frame3);  // 削除
  ui::Button& Command6 = Add<ui::Button>("Command6", &Frame3);  // 全削除
  ui::Button& Command10 = Add<ui::Button>("Command10", &Frame3);  // ｷｰﾜｰﾄﾞのﾌｧｲﾙ保存
  ui::Button& Command5 = Add<ui::Button>("Command5", &Frame3);  // OK

  // The stores, never shown.
  ui::TextBox& Text2 = Add<ui::TextBox>("Text2", &Frame3);
  ui::TextBox& Text3 = Add<ui::TextBox>("Text3", &Frame3);
  ui::TextBox& Text4 = Add<ui::TextBox>("Text4", &Frame3);
  ui::TextBox& Text5 = Add<ui::TextBox>("Text5", &Frame3);
  ui::TextBox& Text7 = Add<ui::TextBox>("Text7", &Frame3);
  ui::TextBox& Text8 = Add<ui::TextBox>("Text8", &Frame3);
  ui::TextBox& Text9 = Add<ui::TextBox>("Text9", &Frame3);
  ui::TextBox& Text10 = Add<ui::TextBox>("Text10", &Frame3);
  ui::TextBox& Text11 = Add<ui::TextBox>("Text11", &Frame3);
  ui::TextBox& Text12 = Add<ui::TextBox>("Text12", &Frame3);
  ui::TextBox& Text13 = Add<ui::TextBox>("Text13", &Frame3);
  ui::TextBox& Text14 = Add<ui::TextBox>("Text14", &Frame3);
  ui::TextBox& Text15 = Add<ui::TextBox>("Text15", &Frame3);
  ui::TextBox& Text16 = Add<ui::TextBox>("Text16", &Frame3);
  ui::TextBox& Text17 = Add<ui::TextBox>("Text17", &Frame3);
  ui::TextBox& Text18 = Add<ui::TextBox>("Text18", &Frame3);
  ui::TextBox& Text20 = Add<ui::TextBox>("Text20", &Frame3);
  ui::TextBox& Text22 = Add<ui::TextBox>("Text22", &Frame3);
  ui::TextBox& Text23 = Add<ui::TextBox>("Text23", &Frame3);
  ui::TextBox& Text24 = Add<ui::TextBox>("Text24", &Frame3);
  ui::TextBox& Text25 = Add<ui::TextBox>("Text25", &Frame3);
  ui::TextBox& Text26 = Add<ui::TextBox>("Text26", &Frame3);

  // File view.
  ui::Label& Label6 = Add<ui::Label>("Label6", &Frame4);
  ui::ListBox& List3 = Add<ui::ListBox>("List3", &Frame4);
  ui::Label& Label11 = Add<ui::Label>("Label11", &Frame4);
  ui::TextBox& Text6 = Add<ui::TextBox>("Text6", &Frame4);
  ui::Button& Command8 = Add<ui::Button>("Command8", &Frame4);    // 登録
  ui::Button& Command9 = Add<ui::Button>("Command9", &Frame4);    // 呼出
  ui::Button& Command7 = Add<ui::Button>("Command7", &Frame4);    // 削除
  ui::Button& Command11 = Add<ui::Button>("Command11", &Frame4);  // 戻る

  // The drawing's texts.
  ui::Label& Label1 = Add<ui::Label>("Label1");
  ui::ListBox& List1 = Add<ui::ListBox>("List1");
  ui::Button& Command3 = Add<ui::Button>("Command3");  // 追加 ⇒

  // Notes under the lists and the examples.
  ui::Label& Label21 = Add<ui::Label>("Label21");
  ui::Label& Label22 = Add<ui::Label>("Label22");
  ui::Label& Label23 = Add<ui::Label>("Label23");
  ui::Label& Label24 = Add<ui::Label>("Label24", &Frame1);
  ui::Label& Label25 = Add<ui::Label>("Label25", &Frame1);
  ui::Label& Label26 = Add<ui::Label>("Label26", &Frame1);
  ui::Label& Label27 = Add<ui::Label>("Label27", &Frame1);
  ui::Label& Label15 = Add<ui::Label>("Label15", &Frame1);
  ui::Label& Label16 = Add<ui::Label>("Label16", &Frame1);
  ui::Label& Label17 = Add<ui::Label>("Label17", &Frame1);

  // Layout-10 options.
  ui::CheckBox& Check1 = Add<ui::CheckBox>("Check1", &Frame5);
  ui::TextBox& Text19 = Add<ui::TextBox>("Text19", &Frame5);
  ui::OptionButton& Option17 = Add<ui::OptionButton>("Option17", &Frame5);
  ui::OptionButton& Option18 = Add<ui::OptionButton>("Option18", &Frame5);
  ui::OptionButton& Option19 = Add<ui::OptionButton>("Option19", &Frame5);
  ui::CheckBox& Check2 = Add<ui::CheckBox>("Check2", &Frame5);
  ui::Label& Label18 = Add<ui::Label>("Label18", &Frame5);
  ui::Label& Label19 = Add<ui::Label>("Label19", &Frame5);
  ui::TextBox& Text21 = Add<ui::TextBox>("Text21", &Frame5);
  ui::Label& Label20 = Add<ui::Label>("Label20", &Frame5);

  ui::Timer& Timer1 = Add<ui::Timer>("Timer1");

  // Whether the category buttons, the mode options and the timer act (after the first
  // activation).
  bool EditorHandlersEnabled = false;

 protected:
  void OnActivate() override;
  void OnUnload() override;

 private:
  void SetDesignValues();
  // The set-up of a fresh opening, once the panel's side is known.
  void SetUp();
  // The texts of the drawing shown into List1, the selected ones that are still there kept
  // selected; true when the list is as before.
  bool FillDrawingTexts();
  // Follows the drawing shown: lists its texts again when another drawing is shown or the one
  // listed changed since. True when List1 still holds what it held.
  bool FollowShownDrawing();
  // Takes the panel's list into each store the user has not edited, whose box the panel changed
  // since (the shown category's list too).
  void FollowPanelLists();
  void Timer1_Timer();
  void CategoryClicked(ui::OptionButton& button);
  void WriteModeKeys();
  void Command4_Click();
  void Command3_Click();
  void Command1_Click();
  void Command2_Click();
  void Command6_Click();
  void ShowFileView();
  void ShowCategoryView();
  void Command8_Click();
  void Command9_Click();
  void Command7_Click();
  void Command5_Click();
  // Whether `keyword` can be stored; shows the refusal otherwise.
  bool AcceptKeyword(std::string_view keyword);
  // The one selected name of List3; "" unless exactly one is selected.
  std::string SelectedSetName() const;
  // Writes a settings key; a failure is reported once per fault.
  void WriteSetting(std::string_view key, std::string_view value);
  void Report(const std::string& text);
  // The position whose button is selected; kKeywordSetSize when none.
  std::size_t SelectedCategory() const;

  KeywordEditorLink link_;
  std::array<ui::OptionButton*, kKeywordSetSize> buttons_{};
  std::array<ui::TextBox*, kKeywordSetSize> stores_{};
  // The position List2 shows (kKeywordSetSize: none).
  std::size_t shown_category_ = kKeywordSetSize;
  // Each category's store as last taken from the panel's box: a store that differs was edited.
  std::array<std::string, kKeywordSetSize> taken_{};
  // The drawing List1 lists, as it was then.
  DrawingStamp texts_of_;
  // The check keys as last written or read.
  std::map<std::string, std::string, std::less<>> written_;
  std::string last_write_failure_;
};

}  // namespace zelvart
