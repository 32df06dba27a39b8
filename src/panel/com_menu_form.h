// The command panel ComMenu_Form: the floating panel beside the engine window whose controls
// are, at the same time, the run-time settings store that every other subsystem reads by
// control name (panel.Text1.Text(), panel.Check17.Value(), panel.Combo7.Text(), the 22 keyword
// boxes' items ...; a tally run takes one record of them when 集計実行's checks pass, RunRecord).
//
// Built here: the form and its controls with their design values; Form_Load (placement, caption
// " ゼルヴァートプロ ... [N]", template list, output targets, page directions, date, restore,
// layout variants, the maker's notices); Form_Activate (screen control file, the step
// sequencer's timer, keyword set chooser); the refused close; the settings handlers
// (panel_settings.cc); the step sequencer (step_sequencer.cc); the run buttons
// (run_commands.cc); the header fields' Enter walk, focus record and histories
// (panel_fields.cc); the tool buttons, swatches, paging and tooltips (tool_buttons.cc).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/shown_drawing.h"
#include "panel/run_record.h"
#include "panel/template_loader.h"
#include "rules/keyword_sets.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart::engine {
class EngineDocument;
}  // namespace zelvart::engine

namespace zelvart {

inline constexpr char kPanelTitle[] = "ゼルヴァートプロ";
inline constexpr char kPanelVersion[] = " Ver1.1_20250131";
inline constexpr char kToleranceInvalidMessage[] = "接続許容誤差が不正です!!";
inline constexpr char kToleranceZeroMessage[] = "接続許容誤差の 0 は無効です!!";
// The largest joint tolerance taken (mm): a larger gap joins lines of different plates, and
// plates vanish into one another.
inline constexpr double kLargestJointTolerance = 10.0;
// Whether a stored "AllowValue" is taken: a number above 0 and at most kLargestJointTolerance.
// Anything else is treated as missing, and the box keeps its default.
bool JointToleranceUsable(std::string_view setting);
inline constexpr char kColourNumberMessage[] = "色番号は 1～16 で入力してください!!";

// Whether a colour box's text is a colour number: "1".."16" exactly.
bool IsColourNumber(std::string_view text);

// Whether this installation offers a choice the settings file remembers: it is among the
// choices the panel offers (the output targets the profile lists, the layout options in view).
// A remembered choice it does not offer (left by an older panel or an edited file) is passed
// over without a word, and the control keeps its own choice.
bool OffersChoice(const std::vector<std::string>& offered, std::string_view remembered);

// The engine main window's screen rectangle in pixels (the panel places itself at its right
// edge).
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// Where the panel asks for the engine window's rectangle when it loads. Without a source the
// rectangle is the whole screen (start-up maximises the engine window). An empty function
// disconnects.
using EngineWindowRectSource = std::function<PixelRect()>;
void SetEngineWindowRectSource(EngineWindowRectSource source);

struct HeaderField;

// The number of the next output block of the open drawing: one more than the highest block
// number of its print area items ("PArea" group names at levels 0 and 1; the number is the
// second ","-piece before any "["); 1 without such items, -1 without a drawing. A number that
// does not read as a block number is skipped.
std::int16_t NextPAreaNumber();

// The import scale a "DInScale" setting gives: its number when it lies in 0.001 .. 1000, else
// 1 (nothing, a word, zero, a negative, infinite or absurd value).
double ImportScale(const std::string& setting);
// Whether a live element of the drawing belongs to a print area item (level-0 group name
// holding "PArea").
bool DrawingHasPrintArea(const engine::EngineDocument& doc);

class ComMenu_Form : public ui::Form {
 public:
  explicit ComMenu_Form(ui::App& app);
  ~ComMenu_Form() override;

  // ---- module state (created with the form, never persisted) ------------------------------
  // -1 while the panel is live: its settings handlers write the settings file, the keyword
  // chooser loads sets, the step sequencer acts. 0 until the first activation, while the
  // keyword set chooser is refilled and while a drawing's saved inputs are loaded.
  std::int16_t PanelLive = 0;
  std::int16_t DateRefreshed = 0;
  std::int16_t ImportScalePending = 1;
  std::int16_t DrawingSeen = 0;
  // The drawing the step sequencer took up last: another drawing shown (one opened again from
  // the same file included) is taken up as new; a change of this one is not.
  DrawingStamp TakenUpDrawing;
  // Trimmed name of the keyword set last loaded by the step sequencer.
  std::string LoadedKeywordSet;
  // The panel's own lists from the screen control file ("Cursor" and "TabIndex" entries).
  std::string EnterKeyOrder;
  std::string TabOrderList;
  // Buttons that have taken the focus since the pointer last moved over the panel's background
  // (by button name; 1 = taken).
  std::map<std::string, int> HoverFocusFlags;

  // ---- the step sequencer and the run buttons ------------------------------------------
  // The 200 ms tick. Acts only while the panel is live and a drawing is open: the import scale
  // of the first drawing, the layout-dependent controls, a newly opened drawing (zoom, saved
  // inputs, settings file, screen control file, keyword set), then the request code: "1"
  // starts "Buhinzu", "8" "GasetSakuzu", "9" "GasetDisp" (the code returns to "0" first);
  // nothing of that while a sheet template is being loaded.
  void Timer1_Timer();
  // 図面読込: asks for a drawing first; a cancelled dialog changes nothing. The chosen one is
  // opened through OpenDrawingFile: a file that cannot be opened is reported and changes
  // nothing; otherwise the open drawing is closed through the engine, which offers to save it
  // when modified (cancel keeps it open), and the next tick handles the new one.
  void Command1_Click();
  // 終 了: remembers the panel's values, stops the running command and asks "終了します !!";
  // on Yes the drawing is closed (a modified one is offered for saving; cancel keeps the
  // program running) and the program ends.
  void Command2_Click();
  // 集計実行: BeginRun, then "HaniSelect".
  void Command3_Click();
  // 入力値保存: remembers the panel's values and writes the drawing's saved inputs file.
  void Command6_Click();
  // The first step of every panel action that reads or writes the drawing's inputs (入力値保存,
  // 集計実行, 印刷, CSV出力, PDF出力, the layout options, the header fields' history): clicked
  // before the tick has taken up the open drawing (at once after start-up or after a drawing
  // was opened), the tick's work comes first, so that the action finds that drawing's saved
  // inputs and the chosen keyword set in the panel, not the previous drawing's. False when the
  // program ended meanwhile: the action does nothing.
  bool CatchUpTick();
  // Scales the current layer group of a DXF or DWG drawing by the settings file's "DInScale"
  // (section "sysSv"; missing, not numeric or 0: 1).
  void ApplyImportScale();
  // While the program is busy (ui::App::Busy: a run button's work, a template load, a print run,
  // a tally, an engine command's callback), 図面読込, 終 了 and 集計実行 do nothing.
  bool PanelBusy() const;

  // ---- header fields, notices ------------------------------------------------------------
  // Enter in box `name`: focuses the next visible, enabled box of EnterKeyOrder after it
  // (wrapping to the first entry once) and selects its text. Only while the panel is live.
  void FocusNextField(std::string_view name);
  // ｼｽﾃﾑ更新: the notice check on the news file downloaded at load.
  void Command27_Click();

  // ---- the run ------------------------------------------------------------------------------
  // 集計実行's checks ("警告"), "DXFout" and the sheet template; once they pass, the record of
  // everything the run uses is taken for the drawing shown (replacing any earlier one). False
  // after a refusal's box: no record. 集計実行 and a range selection started by name begin so.
  bool BeginRun();
  // The live run's record: null when no run is live (none, or ended) or the drawing shown is not
  // the one it was taken for (RunRecord::BelongsToShownDrawing).
  const RunRecord* LiveRun() const;
  // The range selection has handed the run's plates to the tally.
  void MarkRunTallied();
  // The live, tallied run's sheet is drawn and its cut plates wait for their placement (layout
  // 8): the record keeps the sheet's page lists and print area item.
  void MarkRunCutPlatesDrawn(CutPlateSheet sheet);
  // The run ended or was stopped: its record is dropped, or, once its sheet's cut plates are
  // drawn, kept for their placement alone (RunRecord::ended). Either way the run is no longer
  // live and the output-target gate of the drawing wrappers follows the box again.
  void EndRun();
  // The record of the ended run whose cut plates can be placed again on the drawing shown, made
  // live again for that placement; null when there is none (no such run, another drawing shown,
  // its sheet no longer in the drawing, a run still live).
  const RunRecord* ResumeCutPlateRun();

  // ---- operations other parts call --------------------------------------------------------
  // The digit "1".."7" of the first selected layout option (Option3..Option9); "" when none.
  std::string LayoutOption() const;
  // The digits of the layout options the panel shows: visible and in view (none while the
  // screen control file keeps their frame out of view).
  std::vector<std::string> OfferedLayoutOptions() const;
  // Applies the screen control file for the layout number and the selected option to the
  // panel and keeps its Enter and Tab lists.
  void ApplyScreenControlFile();
  // The keyword set chooser's handler: while the panel is live, loads the set named by Combo8
  // into the 22 keyword boxes; a set whose file is missing or unreadable leaves them alone.
  void Combo8_Click();
  // The 22 keyword boxes in keyword-set order.
  std::array<ui::ComboBox*, kKeywordSetSize> KeywordBoxes();
  // Refills the keyword set chooser (newest first), keeping the chosen name when it is still
  // listed; loads nothing.
  void RefillKeywordSetChooser();
  // Puts the settings file's values over the panel (colour boxes and swatches, use boxes,
  // tolerance, mark order, page direction, output target, layout option). Runs with the panel
  // live, so the settings handlers see the changes. An invalid "AllowValue" is ignored; an
  // output target or layout option the installation does not offer (OffersChoice) leaves the
  // output target as it is and selects option "1".
  void ApplySettingsFileValues();
  // A newly opened drawing's inputs: its saved inputs file, loaded with the panel not live
  // (returns whether one was read), then the settings file's values over them.
  bool ApplyDrawingInputs(const std::string& drawing_path);
  // Writes the saved inputs of the drawing after a snapshot of the panel; false (with a
  // message) when the drawing has no saved-inputs name or the write failed.
  bool SaveDrawingInputs(const std::string& drawing_path);
  // Loads the sheet template chosen in Combo4. For layout numbers 1 and up, a template that is
  // not chosen, missing or cannot be opened is reported ("警告") and false is returned: the
  // tally must not run with another template's entities. Layout 0 (the parts list) uses no
  // template and always returns true.
  bool LoadSheetTemplate();
  // Selects the sheet template at the position of the layout option (option "1" the first
  // entry of Combo4) unless the layout options are out of view (Frame7 at Left 5000 or more).
  // An option without a template entry is reported once ("環境設定ｴﾗｰ") until the option or the
  // list changes; Combo4 is left as it is and false is returned.
  bool SelectTemplateOfLayoutOption();
  // Sets the swatch's back colour to the colour number text "1".."16"; any other text leaves
  // it unchanged.
  static void SetColorSwatch(ui::Control& swatch, std::string_view colour_text);
  // The figure categories: the colour dialog's code, the settings key, the colour box and the
  // swatch.
  struct ColourCategory {
    const char* code;
    const char* key;
    ui::TextBox* box;
    ui::Label* swatch;
  };
  std::array<ColourCategory, 10> ColourCategories();
  // Opens the colour and line-type dialog: code "1" (線色線種変更) the line mode, "2".."11" a
  // figure category's swatch.
  void OpenColourDialog(const std::string& code);
  // 設  定: opens the keyword rules editor, or brings it up when it is open.
  void OpenKeywordEditor();

  // ---- controls ----------------------------------------------------------------------------
  // Frames first: controls inside a frame name it as their container.
  ui::Frame& Frame1 = Add<ui::Frame>("Frame1");    // joint tolerance caption
  ui::Frame& Frame3 = Add<ui::Frame>("Frame3");    // header fields (<基本情報の入力>)
  ui::Frame& Frame4 = Add<ui::Frame>("Frame4");    // hidden scratch ("消すな!!")
  ui::Frame& Frame5 = Add<ui::Frame>("Frame5");    // figure-category colours
  ui::Frame& Frame6 = Add<ui::Frame>("Frame6");    // mark order options
  ui::Frame& Frame7 = Add<ui::Frame>("Frame7");    // layout options "1".."7"
  ui::Frame& Frame8 = Add<ui::Frame>("Frame8");    // tool page 1
  ui::Frame& Frame9 = Add<ui::Frame>("Frame9");    // tool page 2
  ui::Frame& Frame10 = Add<ui::Frame>("Frame10");  // tool page 3
  ui::Frame& Frame11 = Add<ui::Frame>("Frame11");  // layout 10 only

  // The captions beside the other boxes (LKeyword1.., LTemplate, LTolerance ...) are labels
  // added with the design values.
  ui::Label& Label5 = Add<ui::Label>("Label5");
  ui::Label& Label9 = Add<ui::Label>("Label9");  // caption of the part-name keyword box

  // General settings.
  ui::TextBox& Text1 = Add<ui::TextBox>("Text1");      // joint tolerance (mm)
  ui::ComboBox& Combo4 = Add<ui::ComboBox>("Combo4");  // sheet template choice
  ui::ComboBox& Combo6 = Add<ui::ComboBox>("Combo6");  // page direction 上/右/下
  ui::ComboBox& Combo7 = Add<ui::ComboBox>("Combo7");  // output target
  ui::ComboBox& Combo8 = Add<ui::ComboBox>("Combo8");  // keyword set chooser
  ui::OptionButton& Option1 = Add<ui::OptionButton>("Option1", &Frame6);  // mark order
  ui::OptionButton& Option2 = Add<ui::OptionButton>("Option2", &Frame6);
  ui::OptionButton& Option3 = Add<ui::OptionButton>("Option3", &Frame7);  // layout option "1"
  ui::OptionButton& Option4 = Add<ui::OptionButton>("Option4", &Frame7);
  ui::OptionButton& Option5 = Add<ui::OptionButton>("Option5", &Frame7);
  ui::OptionButton& Option6 = Add<ui::OptionButton>("Option6", &Frame7);
  ui::OptionButton& Option7 = Add<ui::OptionButton>("Option7", &Frame7);
  ui::OptionButton& Option8 = Add<ui::OptionButton>("Option8", &Frame7);
  ui::OptionButton& Option9 = Add<ui::OptionButton>("Option9", &Frame7);  // layout option "7"
  ui::CheckBox& Check14 = Add<ui::CheckBox>("Check14");                   // 部品を回転する
  ui::CheckBox& Check18 = Add<ui::CheckBox>("Check18");  // 同形状のｶﾞｾｯﾄを部品名で分ける
  ui::CheckBox& Check20 = Add<ui::CheckBox>("Check20");  // part name in brackets
  ui::CheckBox& Check25 = Add<ui::CheckBox>("Check25");
  ui::CheckBox& Check27 = Add<ui::CheckBox>("Check27");     // DXF出力
  ui::CheckBox& Check29 = Add<ui::CheckBox>("Check29");     // 材質別 (layout 10)
  ui::CheckBox& Check30 = Add<ui::CheckBox>("Check30");     // 数量の合計を表示する
  ui::TextBox& Text9 = Add<ui::TextBox>("Text9");           // workbook name
  ui::TextBox& Text10 = Add<ui::TextBox>("Text10");         // sheet date
  ui::TextBox& Text12 = Add<ui::TextBox>("Text12");         // name brackets
  ui::TextBox& Text30 = Add<ui::TextBox>("Text30");         // running number
  ui::TextBox& Text41 = Add<ui::TextBox>("Text41");         // DXF folder
  ui::ListBox& List1 = Add<ui::ListBox>("List1", &Frame4);  // sorting scratch

  // Figure categories: use box, colour box (colour number text), swatch.
  ui::CheckBox& Check15 = Add<ui::CheckBox>("Check15", &Frame5);  // ﾎﾞﾙﾄ孔
  ui::CheckBox& Check16 = Add<ui::CheckBox>("Check16", &Frame5);  // 切抜孔
  ui::CheckBox& Check17 = Add<ui::CheckBox>("Check17", &Frame5);  // 外形線
  ui::CheckBox& Check21 = Add<ui::CheckBox>("Check21", &Frame5);  // 開先
  ui::CheckBox& Check22 = Add<ui::CheckBox>("Check22", &Frame5);  // 孔
  ui::CheckBox& Check23 = Add<ui::CheckBox>("Check23", &Frame5);  // ﾒｯｷ
  ui::CheckBox& Check24 = Add<ui::CheckBox>("Check24", &Frame5);  // ｼｮｯﾄ
  ui::CheckBox& Check26 = Add<ui::CheckBox>("Check26", &Frame5);  // ﾏｰｷﾝｸﾞ
  ui::CheckBox& Check28 = Add<ui::CheckBox>("Check28", &Frame5);  // 備考
  ui::CheckBox& Check31 = Add<ui::CheckBox>("Check31", &Frame5);  // 罫書線
  ui::TextBox& Text6 = Add<ui::TextBox>("Text6", &Frame5);
  ui::TextBox& Text7 = Add<ui::TextBox>("Text7", &Frame5);
  ui::TextBox& Text8 = Add<ui::TextBox>("Text8", &Frame5);
  ui::TextBox& Text19 = Add<ui::TextBox>("Text19", &Frame5);
  ui::TextBox& Text20 = Add<ui::TextBox>("Text20", &Frame5);
  ui::TextBox& Text21 = Add<ui::TextBox>("Text21", &Frame5);
  ui::TextBox& Text22 = Add<ui::TextBox>("Text22", &Frame5);
  ui::TextBox& Text40 = Add<ui::TextBox>("Text40", &Frame5);
  ui::TextBox& Text50 = Add<ui::TextBox>("Text50", &Frame5);
  ui::TextBox& Text55 = Add<ui::TextBox>("Text55", &Frame5);
  ui::Label& LBolt = Add<ui::Label>("LBolt", &Frame5);
  ui::Label& LHole = Add<ui::Label>("LHole", &Frame5);
  ui::Label& LGaikei = Add<ui::Label>("LGaikei", &Frame5);
  ui::Label& LKaisaki = Add<ui::Label>("LKaisaki", &Frame5);
  ui::Label& Label7 = Add<ui::Label>("Label7", &Frame5);
  ui::Label& Label18 = Add<ui::Label>("Label18", &Frame5);
  ui::Label& Label19 = Add<ui::Label>("Label19", &Frame5);
  ui::Label& Label34 = Add<ui::Label>("Label34", &Frame5);
  ui::Label& Label40 = Add<ui::Label>("Label40", &Frame5);
  ui::Label& Label49 = Add<ui::Label>("Label49", &Frame5);

  // Colour filter: Check13 (all colours), eight hidden filter boxes and 8色選択.
  ui::CheckBox& Check13 = Add<ui::CheckBox>("Check13");
  ui::CheckBox& Check1 = Add<ui::CheckBox>("Check1");
  ui::CheckBox& Check2 = Add<ui::CheckBox>("Check2");
  ui::CheckBox& Check3 = Add<ui::CheckBox>("Check3");
  ui::CheckBox& Check4 = Add<ui::CheckBox>("Check4");
  ui::CheckBox& Check5 = Add<ui::CheckBox>("Check5");
  ui::CheckBox& Check6 = Add<ui::CheckBox>("Check6");
  ui::CheckBox& Check7 = Add<ui::CheckBox>("Check7");
  ui::CheckBox& Check8 = Add<ui::CheckBox>("Check8");
  ui::Button& Command4 = Add<ui::Button>("Command4");
  ui::Button& Command8 = Add<ui::Button>("Command8");  // hidden focus target

  // The 22 keyword boxes (keyword-set order: 1, 2, 3, 5, 9 .. 26).
  ui::ComboBox& Combo1 = Add<ui::ComboBox>("Combo1");
  ui::ComboBox& Combo2 = Add<ui::ComboBox>("Combo2");
  ui::ComboBox& Combo3 = Add<ui::ComboBox>("Combo3");
  ui::ComboBox& Combo5 = Add<ui::ComboBox>("Combo5");
  ui::ComboBox& Combo9 = Add<ui::ComboBox>("Combo9");
  ui::ComboBox& Combo10 = Add<ui::ComboBox>("Combo10");
  ui::ComboBox& Combo11 = Add<ui::ComboBox>("Combo11");
  ui::ComboBox& Combo12 = Add<ui::ComboBox>("Combo12");
  ui::ComboBox& Combo13 = Add<ui::ComboBox>("Combo13");
  ui::ComboBox& Combo14 = Add<ui::ComboBox>("Combo14");
  ui::ComboBox& Combo15 = Add<ui::ComboBox>("Combo15");
  ui::ComboBox& Combo16 = Add<ui::ComboBox>("Combo16");
  ui::ComboBox& Combo17 = Add<ui::ComboBox>("Combo17");
  ui::ComboBox& Combo18 = Add<ui::ComboBox>("Combo18");
  ui::ComboBox& Combo19 = Add<ui::ComboBox>("Combo19");
  ui::ComboBox& Combo20 = Add<ui::ComboBox>("Combo20");
  ui::ComboBox& Combo21 = Add<ui::ComboBox>("Combo21");
  ui::ComboBox& Combo22 = Add<ui::ComboBox>("Combo22");
  ui::ComboBox& Combo23 = Add<ui::ComboBox>("Combo23");
  ui::ComboBox& Combo24 = Add<ui::ComboBox>("Combo24");
  ui::ComboBox& Combo25 = Add<ui::ComboBox>("Combo25");
  ui::ComboBox& Combo26 = Add<ui::ComboBox>("Combo26");

  // Header fields (values for the sheets' title blocks) and their history buttons.
  ui::TextBox& Text2 = Add<ui::TextBox>("Text2", &Frame3);    // 工事名
  ui::TextBox& Text3 = Add<ui::TextBox>("Text3", &Frame3);    // 作成者
  ui::TextBox& Text4 = Add<ui::TextBox>("Text4", &Frame3);    // 発注先
  ui::TextBox& Text5 = Add<ui::TextBox>("Text5", &Frame3);    // 工番
  ui::TextBox& Text11 = Add<ui::TextBox>("Text11", &Frame3);  // 明細番号
  ui::TextBox& Text14 = Add<ui::TextBox>("Text14", &Frame3);  // ﾘｽﾄNo
  ui::TextBox& Text15 = Add<ui::TextBox>("Text15", &Frame3);  // 構造名
  ui::TextBox& Text16 = Add<ui::TextBox>("Text16", &Frame3);  // 納入先
  ui::TextBox& Text17 = Add<ui::TextBox>("Text17", &Frame3);  // 取引先
  ui::TextBox& Text18 = Add<ui::TextBox>("Text18", &Frame3);  // 工区
  ui::TextBox& Text23 = Add<ui::TextBox>("Text23", &Frame3);  // 担当
  ui::TextBox& Text24 = Add<ui::TextBox>("Text24", &Frame3);  // 現寸
  ui::TextBox& Text25 = Add<ui::TextBox>("Text25", &Frame3);  // 加工班
  ui::TextBox& Text26 = Add<ui::TextBox>("Text26", &Frame3);  // 工事番号
  ui::TextBox& Text27 = Add<ui::TextBox>("Text27", &Frame3);  // 区分
  ui::TextBox& Text28 = Add<ui::TextBox>("Text28", &Frame3);  // ﾛｯﾄ
  ui::TextBox& Text29 = Add<ui::TextBox>("Text29", &Frame3);  // 加工ｸﾞﾙｰﾌﾟ
  ui::TextBox& Text31 = Add<ui::TextBox>("Text31", &Frame3);  // 区分2 / 備考(共通)
  ui::TextBox& Text32 = Add<ui::TextBox>("Text32", &Frame3);  // 工番
  ui::TextBox& Text33 = Add<ui::TextBox>("Text33", &Frame3);  // ﾘｽﾄNo
  ui::TextBox& Text34 = Add<ui::TextBox>("Text34", &Frame3);  // 構造名
  ui::TextBox& Text35 = Add<ui::TextBox>("Text35", &Frame3);  // 頭記号
  ui::TextBox& Text36 = Add<ui::TextBox>("Text36", &Frame3);  // 発注書番号
  ui::TextBox& Text37 = Add<ui::TextBox>("Text37", &Frame3);  // 項目
  ui::TextBox& Text38 = Add<ui::TextBox>("Text38", &Frame3);  // 製作場所
  ui::TextBox& Text39 = Add<ui::TextBox>("Text39", &Frame3);  // 階数
  ui::TextBox& Text42 = Add<ui::TextBox>("Text42", &Frame3);  // 備考
  ui::TextBox& Text43 = Add<ui::TextBox>("Text43", &Frame3);  // 発注者
  ui::TextBox& Text44 = Add<ui::TextBox>("Text44", &Frame3);  // 品名
  ui::TextBox& Text45 = Add<ui::TextBox>("Text45", &Frame3);  // 部位
  ui::TextBox& Text46 = Add<ui::TextBox>("Text46", &Frame3);  // 元請名
  ui::TextBox& Text47 = Add<ui::TextBox>("Text47", &Frame3);  // 工区
  ui::TextBox& Text48 = Add<ui::TextBox>("Text48", &Frame3);  // 検査
  ui::TextBox& Text49 = Add<ui::TextBox>("Text49", &Frame3);  // 会社名
  ui::TextBox& Text51 = Add<ui::TextBox>("Text51", &Frame3);  // 工務
  ui::TextBox& Text52 = Add<ui::TextBox>("Text52", &Frame3);  // 工事記号
  ui::TextBox& Text53 = Add<ui::TextBox>("Text53", &Frame3);  // 調達
  ui::TextBox& Text54 = Add<ui::TextBox>("Text54", &Frame3);  // 配布先
  ui::Button& Command11 = Add<ui::Button>("Command11", &Frame3);
  ui::Button& Command12 = Add<ui::Button>("Command12", &Frame3);
  ui::Button& Command13 = Add<ui::Button>("Command13", &Frame3);
  ui::Button& Command14 = Add<ui::Button>("Command14", &Frame3);
  ui::Button& Command15 = Add<ui::Button>("Command15", &Frame3);
  ui::Button& Command16 = Add<ui::Button>("Command16", &Frame3);
  ui::Button& Command17 = Add<ui::Button>("Command17", &Frame3);
  ui::Button& Command20 = Add<ui::Button>("Command20", &Frame3);
  ui::Button& Command21 = Add<ui::Button>("Command21", &Frame3);
  ui::Button& Command22 = Add<ui::Button>("Command22", &Frame3);
  ui::Button& Command29 = Add<ui::Button>("Command29", &Frame3);
  ui::Button& Command30 = Add<ui::Button>("Command30", &Frame3);
  ui::Button& Command31 = Add<ui::Button>("Command31", &Frame3);
  ui::Button& Command32 = Add<ui::Button>("Command32", &Frame3);
  ui::Button& Command33 = Add<ui::Button>("Command33", &Frame3);
  ui::Button& Command34 = Add<ui::Button>("Command34", &Frame3);
  ui::Button& Command35 = Add<ui::Button>("Command35", &Frame3);
  ui::Button& Command37 = Add<ui::Button>("Command37", &Frame3);
  ui::Button& Command39 = Add<ui::Button>("Command39", &Frame3);
  ui::Button& Command40 = Add<ui::Button>("Command40", &Frame3);
  ui::Button& Command41 = Add<ui::Button>("Command41", &Frame3);
  ui::Button& Command42 = Add<ui::Button>("Command42", &Frame3);
  ui::Button& Command43 = Add<ui::Button>("Command43", &Frame3);
  ui::Button& Command44 = Add<ui::Button>("Command44", &Frame3);
  ui::Button& Command45 = Add<ui::Button>("Command45", &Frame3);
  ui::Button& Command46 = Add<ui::Button>("Command46", &Frame3);
  ui::Button& Command49 = Add<ui::Button>("Command49", &Frame3);
  ui::Button& Command50 = Add<ui::Button>("Command50", &Frame3);
  ui::Button& Command51 = Add<ui::Button>("Command51", &Frame3);
  ui::Button& Command52 = Add<ui::Button>("Command52", &Frame3);
  ui::Button& Command53 = Add<ui::Button>("Command53", &Frame3);
  ui::Button& Command54 = Add<ui::Button>("Command54", &Frame3);
  ui::Button& Command55 = Add<ui::Button>("Command55", &Frame3);
  ui::Button& Command56 = Add<ui::Button>("Command56", &Frame3);
  ui::Button& Command61 = Add<ui::Button>("Command61", &Frame3);
  ui::Button& Command62 = Add<ui::Button>("Command62", &Frame3);
  ui::Button& Command63 = Add<ui::Button>("Command63", &Frame3);
  ui::Button& Command64 = Add<ui::Button>("Command64", &Frame3);
  ui::Button& Command36 = Add<ui::Button>("Command36", &Frame3);  // header fold

  // Run buttons.
  ui::Button& Command1 = Add<ui::Button>("Command1");  // 図面読込
  ui::Button& Command2 = Add<ui::Button>("Command2");  // 終 了
  ui::Button& Command3 = Add<ui::Button>("Command3");  // 集計実行
  ui::Button& Command6 = Add<ui::Button>("Command6");  // 入力値保存
  ui::Button& Command5 = Add<ui::Button>("Command5");  // 設  定 (keyword editor)

  // Tool buttons, pages and the other dialogs.
  ui::Button& Command7 = Add<ui::Button>("Command7", &Frame8);     // 文字入力
  ui::Button& Command28 = Add<ui::Button>("Command28", &Frame8);   // 文字修正
  ui::Button& Command9 = Add<ui::Button>("Command9", &Frame8);     // 線色線種変更
  ui::Button& Command23 = Add<ui::Button>("Command23", &Frame9);   // 曲線分解
  ui::Button& Command58 = Add<ui::Button>("Command58", &Frame9);   // 伸縮
  ui::Button& Command59 = Add<ui::Button>("Command59", &Frame9);   // 移動
  ui::Button& Command26 = Add<ui::Button>("Command26", &Frame10);  // 全色変更
  ui::Button& Command10 = Add<ui::Button>("Command10");            // 印 刷
  ui::Button& Command47 = Add<ui::Button>("Command47");            // CSV出力
  ui::Button& Command38 = Add<ui::Button>("Command38");            // PDF出力
  ui::Button& Command27 = Add<ui::Button>("Command27");            // ｼｽﾃﾑ更新
  ui::Button& Command48 = Add<ui::Button>("Command48");            // 参照 (DXF folder)
  ui::Button& Command60 = Add<ui::Button>("Command60");            // その他設定
  ui::Button& Command24 = Add<ui::Button>("Command24");            // page ">"
  ui::Button& Command25 = Add<ui::Button>("Command25");            // page "<"

  ui::Timer& Timer1 = Add<ui::Timer>("Timer1");  // the step sequencer's 200 ms tick

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnQueryUnload(ui::CloseReason reason, bool& cancel) override;
  void OnMouseMove() override;

 private:
  // BeginRun's checks and template load; the record they passed for, or nullopt after a box.
  std::optional<RunRecord> CheckRun();
  // Makes `run` the panel's run, in place of any earlier one.
  void TakeRun(RunRecord run);
  void WireHeaderFields();
  void WireToolButtons();
  void OpenHistoryPicker(const HeaderField& field);
  void TurnToolPage(bool forward);
  void HandleNewDrawing(const std::string& path);
  void RunRequest();
  void WriteSettingIfChanged(const std::string& key, const std::string& value);
  void LoadNotices();
  void SetDesignValues();
  void WireSettingsHandlers();
  // Writes a key of section "InputData"; a failed write is reported once per key and value.
  void WriteSetting(std::string_view key, std::string_view value);
  void UseBoxClicked(ui::CheckBox& box);
  void LayoutOptionClicked(ui::OptionButton& option);
  void Text1_LostFocus();
  void FilterBoxClicked(ui::CheckBox& box);
  void Command4_Click();
  void Check13_Click();
  void ApplyLayoutVariants();
  void PlaceBesideEngineWindow();
  void ReportProfileFaults();
  std::vector<ui::CheckBox*> FilterBoxes();
  std::vector<ui::OptionButton*> LayoutOptions() const;
  void FocusEngineWindow();
  std::string colour_before_edit_;
  // Whether the header frame holds a shown control below its folded height.
  bool HeaderFrameHasHiddenRows() const;
  // The header frame's open height: the usual one, or, when rows in it reach lower, below them
  // and below any control of the panel its lower edge would then cut across.
  ui::Twips HeaderFrameOpenHeight() const;

  bool activated_ = false;
  std::optional<RunRecord> run_;
  std::string reported_template_option_;
  // The layout-10 keys the tick keeps, as last written.
  std::map<std::string, std::string> layout10_written_;
  // The drawing shown as the dialogs that show its contents last followed it.
  DrawingStamp followed_;
};

// Start-up's last step: loads the one panel, makes the engine window its owner and shows it
// modeless (which activates it: screen control file, timer, keyword set chooser).
ComMenu_Form& ShowComMenuPanel(ui::App& app);

}  // namespace zelvart
