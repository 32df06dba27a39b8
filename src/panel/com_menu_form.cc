// The command panel: design values, load, activation, the refused close, the keyword set
// chooser, saved inputs and the sheet template load.
#include "panel/com_menu_form.h"

#include <algorithm>

#include "engine/runtime/engine_app.h"
#include "engine/runtime/engine_host.h"
#include "host/app_folder.h"
#include "host/engine_focus.h"
#include "host/form_state.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "host/output_target.h"
#include "host/portable_folders.h"
#include "panel/header_fields.h"
#include "panel/installation_profile.h"
#include "panel/keyword_set_check.h"
#include "panel/notices.h"
#include "panel/panel_request.h"
#include "panel/saved_inputs.h"
#include "panel/screen_control.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

EngineWindowRectSource& RectSource() {
  static EngineWindowRectSource source;
  return source;
}

}  // namespace

void SetEngineWindowRectSource(EngineWindowRectSource source) { RectSource() = std::move(source); }

ComMenu_Form::ComMenu_Form(ui::App& app) : Form(app, "ComMenu_Form") {
  SetDesignValues();
  WireSettingsHandlers();
  WireHeaderFields();
  WireToolButtons();
  Combo8.OnClick([this] { Combo8_Click(); });
  Command1.OnClick([this] { Command1_Click(); });
  Command2.OnClick([this] { Command2_Click(); });
  Command3.OnClick([this] { Command3_Click(); });
  Command6.OnClick([this] { Command6_Click(); });
  Timer1.OnTimer([this] { Timer1_Timer(); });
}

ComMenu_Form::~ComMenu_Form() { SetOutputTargetSource({}); }

// The panel's design: a tall narrow window, everything in twips on a 5 100 twip wide column
// with 120 twip margins. Top down: the run buttons, the keyword set chooser and the 22 keyword
// boxes, the joint tolerance, the header frame (fold button beside it), the colour settings
// beside the tool pages, the mark order and layout options, the sheet settings, and the output
// buttons at the bottom. Rows of single-line boxes are 285 high at a 315 pitch. Controls an
// installation does not use by default stand outside the visible area (Left 9000 or more); the
// screen control file brings them in per layout number.
void ComMenu_Form::SetDesignValues() {
  constexpr ui::Twips kLeft = 120;        // left margin and column start
  constexpr ui::Twips kRight = 5220;      // column end
  constexpr ui::Twips kPitch = 315;       // row pitch of boxes
  constexpr ui::Twips kBox = 285;         // height of a text or combo box
  constexpr ui::Twips kLine = 240;        // height of a label or check box
  constexpr ui::Twips kParked = 9000;     // outside the visible area
  constexpr ui::Twips kFieldLeft = 1440;  // boxes of the labelled setting rows
  Move(0, 0, kRight + kLeft, 12765);

  // A caption beside a box: a label a little lower than the box so that the texts line up.
  auto label = [this](const char* name, const char* caption, ui::Twips left, ui::Twips row_top,
                      ui::Twips width, ui::Control* container = nullptr) -> ui::Label& {
    ui::Label& l = Add<ui::Label>(name, container);
    l.SetCaption(caption);
    l.Move(left, row_top + 45, width, kLine);
    return l;
  };

  // Run buttons: 図面読込, 入力値保存, 終 了 on the first row; the part-list title and 集計実行
  // on the second (layout 10 shows その他設定 in the title's place).
  Command1.Move(kLeft, 120, 1650, 450);
  Command6.Move(1845, 120, 1650, 450);
  Command2.Move(3570, 120, 1650, 450);
  Label5.SetCaption("< 部品ﾘｽﾄの作成 >");
  Label5.Move(kLeft, 735, 1650, kLine);
  Command3.Move(1845, 630, kRight - 1845, 450);
  Command60.Move(kLeft, 630, 1650, 450);
  Command60.SetVisible(false);  // layout 10 only (the step sequencer shows it)

  // Keyword set chooser and the keyword editor.
  label("LKeywordSet", "登録済みｷｰﾜｰﾄﾞの読込", kLeft, 1170, 1950);
  Combo8.Move(2100, 1170, 2040, kBox);
  Command5.Move(4200, 1155, kRight - 4200, 315);

  // The 22 keyword boxes in two columns of eleven, in set-file order; the part-name box's
  // caption is Label9 (an installation renames it).
  static const char* const kKeywordCaptions[kKeywordSetSize] = {
      "材質",  "板厚",     "員数",     "部品名", "孔",     "開先",  "ﾒｯｷ",  "ｼｮｯﾄ",
      "R曲げ", "ﾄﾞﾌﾞﾒｯｷ",  "曲90",     "白",     "曲げ",   "ｼｬｰ",   "ｹｶﾞｷ", "ｷﾘ孔",
      "先ﾒｯｷ", "部材区分", "材質区分", "φ",      "その他", "工略号"};
  constexpr ui::Twips kKeywordTop = 1545;
  constexpr int kKeywordRows = 11;
  const std::array<ui::ComboBox*, kKeywordSetSize> keyword_boxes = KeywordBoxes();
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
    const int column = static_cast<int>(k) / kKeywordRows;
    const ui::Twips top = kKeywordTop + kPitch * (static_cast<int>(k) % kKeywordRows);
    const ui::Twips label_left = column == 0 ? kLeft : 2760;
    const ui::Twips box_left = column == 0 ? 990 : 3570;
    keyword_boxes[k]->SetStyle(ui::ComboBox::Style::kDropDownCombo);
    keyword_boxes[k]->Move(box_left, top, 1650, kBox);
    if (keyword_boxes[k] == &Combo5) {
      Label9.SetCaption("部品名");
      Label9.Move(label_left, top + 45, box_left - label_left - 30, kLine);
    } else {
      label(("LKeyword" + std::to_string(k + 1)).c_str(), kKeywordCaptions[k], label_left, top,
            box_left - label_left - 30);
    }
  }

  // Joint tolerance: the caption in a borderless frame, the box beside it.
  constexpr ui::Twips kToleranceTop = 5040;
  Frame1.SetBorder(false);
  Frame1.Move(kLeft, kToleranceTop, 3360, kBox);
  label("LTolerance", "図形端部の接続許容誤差 (mm)", 0, 0, 3360, &Frame1);
  Text1.Move(3570, kToleranceTop, 900, kBox);
  Text1.SetText("0.1");

  // Header fields, folded (the screen control file places the rows); the fold button in the
  // frame, beside its first row. The frame spans the column, so that opened it covers whole
  // the controls it lies over. The design shows the first three fields and keeps the others
  // out of view.
  constexpr ui::Twips kHeaderTop = 5430;
  constexpr ui::Twips kFoldButton = 240;
  Frame3.Move(kLeft, kHeaderTop, kRight - kLeft, 1340);
  Frame3.SetCaption("<基本情報の入力>");
  Command36.Move(Frame3.Width() - 60 - kFoldButton, 240, kFoldButton, 240);
  int header_row = 0;
  for (const HeaderField& field : HeaderFields()) {
    auto& box = Get<ui::TextBox>(field.box);
    auto& button = Get<ui::Button>(field.button);
    const ui::Twips top = 240 + 275 * header_row;
    const ui::Twips left = header_row < 3 ? 120 : kParked;
    button.Move(left, top, 1080, 240);
    box.Move(left + 1140, top, 3420, 240);
    if (header_row < 3) ++header_row;
  }

  Frame4.Move(10000, 0, 1000, 1000);
  Frame4.SetCaption("消すな!!");
  Frame4.SetVisible(false);
  List1.Move(120, 240, 760, 600);
  List1.SetSorted(true);

  // Colour settings and, beside them, the tool page shown (the others parked); the paging
  // buttons under the pages.
  constexpr ui::Twips kColourTop = 6855;
  constexpr ui::Twips kColourHeight = 1230;
  Frame5.Move(kLeft, kColourTop, 3585, kColourHeight);
  Frame5.SetCaption("< 色の設定 > →  色ｸﾘｯｸで入力");
  struct Category {
    ui::CheckBox* use;
    const char* caption;
    ui::Twips left;
    int value;
    ui::TextBox* colour;
    const char* colour_text;
    ui::Label* swatch;
  };
  // Only the use boxes inside the frame's width count for recognition; those at Left 5580 and
  // 5610 stand outside it until an installation brings them in.
  const Category kCategories[] = {
      {&Check15, "ﾎﾞﾙﾄ孔", 240, 0, &Text6, "7", &LBolt},
      {&Check16, "切抜孔", 240, 0, &Text7, "6", &LHole},
      {&Check17, "外形線", 240, 1, &Text8, "3", &LGaikei},
      {&Check21, "開先", 5580, 0, &Text19, "4", &LKaisaki},
      {&Check22, "孔", 5580, 0, &Text20, "4", &Label7},
      {&Check23, "ﾒｯｷ", 5580, 0, &Text21, "4", &Label18},
      {&Check24, "ｼｮｯﾄ", 5580, 0, &Text22, "4", &Label19},
      {&Check26, "ﾏｰｷﾝｸﾞ", 5610, 0, &Text40, "4", &Label34},
      {&Check28, "備考", 5610, 1, &Text50, "3", &Label40},
      {&Check31, "罫書線", 5610, 0, &Text55, "5", &Label49},
  };
  ui::Twips top = 255;
  for (const Category& c : kCategories) {
    c.use->SetCaption(c.caption);
    c.use->Move(c.left, top, 1140, 255);
    c.use->SetValue(c.value);
    c.colour->SetText(c.colour_text);
    c.colour->SetLocked(true);  // the colour dialog alone writes it
    c.colour->Move(c.left + 1200, top - 15, 420, kBox);
    c.swatch->Move(c.left + 1710, top, 360, 255);
    top += 300;
  }
  const std::pair<ui::Frame*, std::vector<ui::Button*>> kPages[] = {
      {&Frame8, {&Command7, &Command28, &Command9}},
      {&Frame9, {&Command23, &Command58, &Command59}},
      {&Frame10, {&Command26}},
  };
  for (const auto& [frame, buttons] : kPages) {
    frame->Move(frame == &Frame8 ? 3780 : 9999, kColourTop, kRight - 3780, kColourHeight);
    ui::Twips button_top = 240;
    for (ui::Button* b : buttons) {
      b->Move(90, button_top, kRight - 3780 - 180, kBox);
      button_top += 300;
    }
  }
  Frame8.SetCaption("< 補助-1 >");
  Frame9.SetCaption("< 補助-2 >");
  Frame10.SetCaption("< 補助-3 >");
  constexpr ui::Twips kPagingTop = kColourTop + kColourHeight + 45;
  Command25.Move(3780, kPagingTop, 480, 270);
  Command24.Move(kRight - 480, kPagingTop, 480, 270);

  // Mark order and the layout options (the screen control file moves the options out of view
  // where the installation has none).
  constexpr ui::Twips kOptionsTop = 8460;
  Frame6.Move(kLeft, kOptionsTop, 1890, 540);
  Frame6.SetCaption("< 並び順 >");
  Option1.SetCaption("ﾗﾝｸ順");
  Option1.Move(60, 225, 780, 255);
  Option2.SetCaption("名前順");
  Option2.Move(900, 225, 900, 255);
  Option1.SetGraphical(true);
  Option2.SetGraphical(true);
  Frame7.Move(2040, kOptionsTop, kRight - 2040, 540);
  Frame7.SetCaption("< ﾚｲｱｳﾄｵﾌﾟｼｮﾝ >");
  const char* const kLayoutCaptions[] = {"1", "2", "3", "4", "5", "6", "7"};
  std::vector<ui::OptionButton*> options = LayoutOptions();
  for (std::size_t i = 0; i < options.size(); ++i) {
    options[i]->SetCaption(kLayoutCaptions[i]);
    options[i]->Move(static_cast<ui::Twips>(90 + 440 * i), 225, 420, 255);
    if (i >= 3) options[i]->SetVisible(false);
  }
  Option3.SetValue(true);

  // Sheet settings, one labelled row each.
  ui::Twips row = 9075;
  label("LTemplate", "部品ﾘｽﾄの書式", kLeft, row, 1260);
  Combo4.Move(kFieldLeft, row, kRight - kFieldLeft, kBox);
  row += kPitch;
  label("LOutputTarget", "部品ﾘｽﾄ出力先", kLeft, row, 1260);
  Combo7.Move(kFieldLeft, row, 1560, kBox);
  label("LDirection", "作図方向", 3120, row, 780);
  Combo6.Move(3960, row, kRight - 3960, kBox);
  row += kPitch;
  label("LWorkbook", "ｴｸｾﾙﾌﾞｯｸ保存名", kLeft, row, 1260);
  Text9.Move(kFieldLeft, row, 1560, kBox);
  label("LWorkbookNote", "※ 拡張子は不要", 3120, row, kRight - 3120);
  row += kPitch;
  label("LDate", "日付", kLeft, row, 1260);
  Text10.Move(kFieldLeft, row, 1560, kBox);
  label("LRunningNumber", "通し番号", 3120, row, 780);
  Text30.Move(3960, row, kRight - 3960, kBox);
  row += kPitch;
  Check27.SetCaption("DXF出力");
  Check27.Move(kLeft, row + 15, 1260, 255);
  Text41.Move(kFieldLeft, row, 2820, kBox);
  Command48.Move(4320, row - 15, kRight - 4320, 315);
  row += kPitch;
  Check20.SetCaption("部品名の表記は括弧で挟まれた文字列とする →");
  Check20.Move(kLeft, row + 15, 4380, 255);
  Text12.Move(4560, row, kRight - 4560, kBox);
  Text12.SetText("<>");
  row += kPitch;
  label("LBracketsNote", "※ 括弧文字列の入力例 →  < >,  ( ),　[ ]", 360, row, kRight - 360);
  row += kPitch;
  Check14.SetCaption("部品を回転する");
  Check14.Move(kLeft, row + 15, 1800, 255);
  Check18.SetCaption("同形状のｶﾞｾｯﾄを部品名で分ける");
  Check18.SetValue(1);
  Check18.Move(2040, row + 15, kRight - 2040, 255);
  row += kPitch;
  Check13.SetCaption("図面内の全色を集計対象とする");
  Check13.SetValue(1);
  Check13.Move(kLeft, row + 15, 2940, 255);
  Check30.SetCaption("数量の合計を表示する");
  Check30.SetValue(1);
  Check30.Move(3120, row + 15, kRight - 3120, 255);
  Check30.SetVisible(false);  // layout 10 only (the step sequencer shows it)
  row += kPitch;
  // The colour filter under Check13, shown while it is clear.
  int n = 0;
  for (ui::CheckBox* box : FilterBoxes()) {
    box->SetGraphical(true);
    box->Move(kLeft + 315 * n++, row + 15, 255, 255);
  }
  Command4.SetCaption("8色選択");
  Command4.Move(2700, row, 1200, kBox);
  Command8.Move(30000, 0, 100, 100);
  row += kPitch;

  // Output buttons at the bottom.
  row += 60;
  ui::Twips left = kLeft;
  for (ui::Button* b : {&Command10, &Command47, &Command38, &Command27}) {
    b->Move(left, row, 1230, 360);
    left += 1290;
  }

  // Out of view by design: the layout-4 option box (its caption and place come from the screen
  // control file), 材質別 (layout 10 brings it in) and the layout-10 frame.
  Check25.Move(kParked, 0, 3000, 255);
  Check29.SetCaption("材質別");
  Check29.SetValue(1);
  Check29.Move(30000, 0, 1200, 255);
  Frame11.Move(kParked, 0, 5100, 900);

  for (ui::ComboBox* c : {&Combo4, &Combo6, &Combo7, &Combo8}) {
    c->SetStyle(ui::ComboBox::Style::kDropDownList);
    c->SetTag("9");  // fixed item lists: restored by selection only
  }

  const std::pair<ui::Button*, const char*> kCaptions[] = {
      {&Command1, "図面読込"},    {&Command2, "終 了"},        {&Command3, "集計実行"},
      {&Command6, "入力値保存"},  {&Command5, "設  定"},       {&Command7, "文字入力"},
      {&Command28, "文字修正"},   {&Command9, "線色線種変更"}, {&Command23, "曲線分解"},
      {&Command58, "伸縮"},       {&Command59, "移動"},        {&Command26, "全色変更"},
      {&Command10, "印 刷"},      {&Command47, "CSV出力"},     {&Command38, "PDF出力"},
      {&Command27, "ｼｽﾃﾑ更新"},   {&Command48, "参照"},        {&Command60, "その他設定"},
      {&Command24, ">"},          {&Command25, "<"},           {&Command36, ">"},
      {&Command11, "工事名"},     {&Command13, "作成者"},      {&Command12, "発注先"},
      {&Command14, "明細番号"},   {&Command21, "納入先"},      {&Command20, "取引先"},
      {&Command29, "担当"},       {&Command30, "現寸"},        {&Command31, "加工班"},
      {&Command32, "工事番号"},   {&Command33, "区分"},        {&Command34, "ﾛｯﾄ"},
      {&Command35, "加工ｸﾞﾙｰﾌﾟ"}, {&Command37, "区分2"},       {&Command39, "工番"},
      {&Command40, "ﾘｽﾄNo"},      {&Command41, "構造名"},      {&Command42, "頭記号"},
      {&Command43, "発注書番号"}, {&Command44, "項目"},        {&Command45, "製作場所"},
      {&Command46, "階数"},       {&Command49, "略号"},        {&Command50, "発注者"},
      {&Command51, "品名"},       {&Command52, "部位"},        {&Command53, "元請名"},
      {&Command55, "検査"},       {&Command56, "会社名"},      {&Command61, "工務"},
      {&Command62, "工事記号"},   {&Command63, "調達"},        {&Command64, "配布先"},
  };
  for (const auto& [button, caption] : kCaptions) button->SetCaption(caption);
  // Placeholders the screen control file may rename.
  for (ui::Button* b : {&Command15, &Command16, &Command17, &Command22, &Command54}) {
    b->SetCaption(b->Name());
  }
}

std::vector<ui::CheckBox*> ComMenu_Form::FilterBoxes() {
  return {&Check1, &Check2, &Check3, &Check4, &Check5, &Check6, &Check7, &Check8};
}

std::vector<ui::OptionButton*> ComMenu_Form::LayoutOptions() const {
  return {&Option3, &Option4, &Option5, &Option6, &Option7, &Option8, &Option9};
}

std::array<ui::ComboBox*, kKeywordSetSize> ComMenu_Form::KeywordBoxes() {
  std::array<ui::ComboBox*, kKeywordSetSize> boxes{};
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
    boxes[k] = &Get<ui::ComboBox>(kKeywordSetComboNames[k]);
  }
  return boxes;
}

std::string ComMenu_Form::LayoutOption() const {
  const std::vector<ui::OptionButton*> options = LayoutOptions();
  // By position, not by caption: the screen control file may give the buttons other captions.
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i]->Value()) return std::to_string(i + 1);
  }
  return "";
}

std::vector<std::string> ComMenu_Form::OfferedLayoutOptions() const {
  const std::vector<ui::OptionButton*> options = LayoutOptions();
  std::vector<std::string> offered;
  for (std::size_t i = 0; i < options.size(); ++i) {
    // The screen control file keeps an option from the user by placing it out of view.
    if (options[i]->Visible() && ui::PlacedInView(*options[i])) {
      offered.push_back(std::to_string(i + 1));
    }
  }
  return offered;
}

// ---- load --------------------------------------------------------------------------------

void ComMenu_Form::PlaceBesideEngineWindow() {
  const ui::ScreenInfo& screen = app().Screen();
  const PixelRect rect = RectSource()
                             ? RectSource()()
                             : PixelRect{0, 0, screen.width / std::max(1, screen.twips_per_pixel_x),
                                         screen.height / std::max(1, screen.twips_per_pixel_y)};
  SetLeft(rect.right * screen.twips_per_pixel_x - Width() - 100);
  SetTop(rect.top * screen.twips_per_pixel_y + 600);
}

void ComMenu_Form::ReportProfileFaults() {
  std::vector<std::string> faults;
  const LayoutNumberRead layout = ReadLayoutNumberFile(AppFolder());
  if (!layout.error.empty()) faults.push_back(layout.error);
  for (std::string& f : CheckLayoutListFile(AppFolder())) faults.push_back(std::move(f));
  const std::string line = CheckLayoutLine(AppFolder(), layout.number);
  if (!line.empty() && std::find(faults.begin(), faults.end(), line) == faults.end()) {
    faults.push_back(line);
  }
  if (!faults.empty()) {
    app().MsgBox(platform::Join(faults, "\r\r"), ui::Buttons::kOk, kProfileErrorTitle);
  }
}

void ComMenu_Form::OnLoad() {
  PanelLive = 0;
  DateRefreshed = 0;
  DrawingSeen = 0;
  ImportScalePending = 1;
  activated_ = false;
  PlaceBesideEngineWindow();

  for (ui::CheckBox* box : FilterBoxes()) box->SetVisible(false);
  Command4.SetVisible(false);
  Check29.SetLeft(30000);
  Command25.SetEnabled(false);
  Command24.SetEnabled(true);
  Command36.SetBackColor(ui::Rgb(255, 228, 196));

  // The data folder holds the keyword sets and the field histories.
  platform::CreateFolders(platform::JoinPath(AppFolder(), "data"));
  ReportProfileFaults();

  Combo4.Clear();
  for (int n = 0; n <= 999; ++n) {
    std::string display_name, template_name;
    if (!ReadLayoutListEntry(display_name, template_name, n)) break;
    Combo4.AddItem(display_name + std::string(30, ' ') + "$" + template_name);
  }
  if (Combo4.ListCount() > 0) Combo4.SetListIndex(0);
  const std::int32_t layout = Globals().LayoutNumber;
  const std::string kinds = GetLayoutOutputKinds(layout);

  Combo6.Clear();
  for (const char* item : {"上", "右", "下"}) Combo6.AddItem(item);
  Combo6.SetListIndex(0);

  Combo7.Clear();
  for (std::string& item : OutputTargetItems(kinds)) Combo7.AddItem(std::move(item));
  if (Combo7.ListCount() > 0) Combo7.SetListIndex(0);
  // The wrappers draw a live run's output as 集計実行 checked it, whatever is chosen since.
  SetOutputTargetSource([this] {
    const RunRecord* run = LiveRun();
    return run != nullptr ? run->sheet.output_target : Combo7.Text();
  });

  Text10.SetText(platform::Left(platform::TodayText() + " " + platform::NowTimeText(), 10));

  RestoreFormState(*this);
  app().loop().Pump();

  SetCaption(std::string(" ") + kPanelTitle + std::string(25, ' ') + kPanelVersion + " [" +
             std::to_string(layout) + "]");
  const std::string label = GetLayoutLabel(layout, "部品名");
  if (!label.empty()) Label9.SetCaption(label);

  if (Text41.Text().empty()) {
    const std::string folder = ReadIniValue("InputData", "DXFHolder");
    // The shipped default names a Windows drive; it (and any drive path) becomes the home folder.
    Text41.SetText(PortableFolder(platform::Trim(folder).empty() ? "C:\\" : folder));
  }
  Check27.SetValue(ReadIniValue("InputData", "DXFout") == "1" ? 1 : 0);
  ApplyLayoutVariants();
  LoadNotices();
}

void ComMenu_Form::LoadNotices() {
  app().loop().Pump();
  DownloadNewsFile([this] { app().loop().Pump(); });
  app().loop().Pump();
  // On a first start the current notice counts as read.
  const bool news = platform::FileExists(NewsFilePath());
  if (news && !platform::FileExists(ReadNewsFilePath())) MarkNewsAsRead();
  if (news && platform::FileExists(ReadNewsFilePath())) Command27_Click();
}

void ComMenu_Form::ApplyLayoutVariants() {
  const std::int32_t layout = Globals().LayoutNumber;
  if (layout != 4 && layout != 10) return;
  for (ui::OptionButton* o : {&Option6, &Option7, &Option8, &Option9}) o->SetVisible(true);
  if (layout != 10) return;
  Frame1.SetTop(Frame1.Top() + 960);
  Frame5.SetTop(Frame5.Top() + 1260);
  Frame8.SetTop(Frame8.Top() + 1260);
  Label5.SetVisible(false);
  Text1.SetTop(Text1.Top() + 960);
  Command24.SetTop(Command24.Top() + 1260);
  Command25.SetTop(Command25.Top() + 1260);
  Frame11.SetLeft(Frame3.Left());
  Frame11.SetTop(4170);
  Check29.SetLeft(3300);
  Check29.SetTop(1200);
  Check29.SetVisible(true);
  Check29.SetValue(ReadIniValue("InputData", "ComMenu_Form_Check29") == "0" ? 0 : 1);
}

// ---- activation and close ----------------------------------------------------------------

void ComMenu_Form::OnActivate() {
  bool refresh = false;
  if (!activated_) {
    activated_ = true;
    ApplyScreenControlFile();
    Timer1.SetInterval(200);
    PanelLive = -1;
    refresh = true;
  }
  if (PanelRequest().KeywordSetsChanged == "1") {
    PanelRequest().KeywordSetsChanged = "0";
    refresh = true;
  }
  if (refresh) RefillKeywordSetChooser();
}

void ComMenu_Form::OnQueryUnload(ui::CloseReason /*reason*/, bool& cancel) { cancel = true; }

void ComMenu_Form::RefillKeywordSetChooser() {
  const std::int16_t live = PanelLive;
  PanelLive = 0;
  const std::string remembered = platform::Trim(Combo8.Text());
  Combo8.Clear();
  for (std::string& name : ListKeywordSets(AppFolder())) Combo8.AddItem(std::move(name));
  if (Combo8.ListCount() > 0) Combo8.SetListIndex(0);
  if (const int same = Combo8.FindItem(remembered); same >= 0) Combo8.SetListIndex(same);
  PanelLive = live;
}

void ComMenu_Form::Combo8_Click() {
  if (PanelLive != -1) return;
  // The set is looked at once per pick: the timer does not load (nor name as faulty) again what
  // was just picked.
  LoadedKeywordSet = platform::Trim(Combo8.Text());
  // A set that cannot be used is named now, not found out by a tally that finds nothing; the
  // lists loaded before stay.
  if (const std::optional<std::string> path = FindKeywordSetFile(AppFolder(), Combo8.Text())) {
    if (const std::string fault = KeywordSetFault(*path); !fault.empty()) {
      app().MsgBox(fault, ui::Buttons::kOk, "ｴﾗｰ報告");
      return;
    }
  }
  LoadKeywordSet(AppFolder(), Combo8.Text(), KeywordBoxes());
}

void ComMenu_Form::ApplyScreenControlFile() {
  const ScreenControlResult result =
      zelvart::ApplyScreenControlFile(*this, AppFolder(), Globals().LayoutNumber, LayoutOption());
  EnterKeyOrder = result.enter_key_order;
  TabOrderList = result.tab_order_list;
}

bool ComMenu_Form::SelectTemplateOfLayoutOption() {
  const std::string option = LayoutOption();
  if (Frame7.Left() >= 5000 || option.empty()) return true;
  const int index = option[0] - '1';
  if (index < Combo4.ListCount()) {
    reported_template_option_.clear();
    if (Combo4.ListIndex() != index) Combo4.SetListIndex(index);
    return true;
  }
  const std::string key = option + "/" + std::to_string(Combo4.ListCount());
  if (reported_template_option_ == key) return false;
  reported_template_option_ = key;
  app().MsgBox("ﾚｲｱｳﾄｵﾌﾟｼｮﾝ " + option + " の部品ﾘｽﾄの書式がありません!!", ui::Buttons::kOk,
               kProfileErrorTitle);
  return false;
}

// ---- saved inputs and template -----------------------------------------------------------

bool ComMenu_Form::ApplyDrawingInputs(const std::string& drawing_path) {
  const std::int16_t live = PanelLive;
  PanelLive = 0;
  bool read = false;
  if (const std::optional<std::string> adw = SavedInputsPath(drawing_path)) {
    read = LoadInputData(*adw, *this);
  } else {
    ClearFormStateStore();
  }
  PanelLive = live;
  ApplySettingsFileValues();
  return read;
}

bool ComMenu_Form::SaveDrawingInputs(const std::string& drawing_path) {
  const std::optional<std::string> adw = SavedInputsPath(drawing_path);
  if (!adw) {
    app().MsgBox("図面名に拡張子がないため入力ﾃﾞｰﾀを保存できません!!\r\r" + drawing_path,
                 ui::Buttons::kOk, "ｴﾗｰ報告");
    return false;
  }
  SaveFormState(*this);
  return SaveInputData(app(), *adw);
}

bool ComMenu_Form::LoadSheetTemplate() {
  const std::int32_t layout = Globals().LayoutNumber;
  engine::EngineApp* engine = Globals().EngineRoot;
  if (engine == nullptr) return layout == 0;
  const TemplateLoadResult result =
      LoadSheetTemplateFrom(*engine, Combo4.Text(), AppFolder(), &app());
  if (result.outcome == TemplateLoadOutcome::kLoaded || layout == 0) return true;
  std::string text;
  switch (result.outcome) {
    case TemplateLoadOutcome::kNoChoice:
      text = "部品ﾘｽﾄの書式が選択されていません!!";
      break;
    case TemplateLoadOutcome::kMissingFile:
      text = "部品ﾘｽﾄの書式ﾌｧｲﾙが存在しません!!\r\r" + result.path;
      break;
    case TemplateLoadOutcome::kOpenFailed:
      text = "部品ﾘｽﾄの書式ﾌｧｲﾙを開けませんでした!!\r\r" + result.path;
      break;
    case TemplateLoadOutcome::kLoaded:
      break;
  }
  app().MsgBox(text, ui::Buttons::kOk, "警告");
  return false;
}

void ComMenu_Form::FocusEngineWindow() { zelvart::FocusEngineWindow(Globals().EngineRoot); }

ComMenu_Form& ShowComMenuPanel(ui::App& app) {
  ComMenu_Form& panel = app.Get<ComMenu_Form>();
  panel.SetOwner(ui::WindowRef::EngineWindow());
  panel.Show();
  return panel;
}

}  // namespace zelvart
