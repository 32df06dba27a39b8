// The command panel: design values, load, activation, the refused close, the keyword set
// chooser, saved inputs and the sheet template load.
#include "panel/com_menu_form.h"

#include <algorithm>

#include "engine/runtime/engine_app.h"
#include "engine/runtime/engine_host.h"
#include "host/app_folder.h"
#include "host/form_state.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "host/output_target.h"
#include "panel/installation_profile.h"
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

void ComMenu_Form::SetDesignValues() {
  Move(0, 0, 5400, 11400);
  Frame1.Move(120, 2400, 5100, 600);
  Text1.Move(3600, 200, 900, 300);
  Text1.SetText("0.1");
  Frame3.Move(120, 3100, 5100, 1340);
  Frame3.SetCaption("<基本情報の入力>");
  Frame4.Move(10000, 0, 1000, 1000);
  Frame4.SetCaption("消すな!!");
  Frame4.SetVisible(false);
  List1.SetSorted(true);
  Frame5.Move(120, 4500, 3585, 1500);
  Frame5.SetCaption("< 色の設定 > →  色ｸﾘｯｸで入力");
  Frame6.Move(120, 6100, 5100, 500);
  Frame7.Move(120, 6700, 5100, 500);
  Frame8.Move(3780, 4500, 1500, 1500);
  Frame8.SetCaption("< 補助-1 >");
  Frame9.Move(9999, 4500, 1500, 1500);
  Frame9.SetCaption("< 補助-2 >");
  Frame10.Move(9999, 4500, 1500, 1500);
  Frame10.SetCaption("< 補助-3 >");
  Frame11.Move(120, 7300, 5100, 900);
  Label5.SetCaption("< 部品ﾘｽﾄの作成 >");
  Label9.SetCaption("部品名");

  for (ui::ComboBox* c : {&Combo4, &Combo6, &Combo7, &Combo8}) {
    c->SetStyle(ui::ComboBox::Style::kDropDownList);
    c->SetTag("9");  // fixed item lists: restored by selection only
  }
  const char* const kLayoutCaptions[] = {"1", "2", "3", "4", "5", "6", "7"};
  std::vector<ui::OptionButton*> options = LayoutOptions();
  for (std::size_t i = 0; i < options.size(); ++i) {
    options[i]->SetCaption(kLayoutCaptions[i]);
    options[i]->Move(static_cast<ui::Twips>(120 + 600 * i), 150, 500, 300);
    if (i >= 3) options[i]->SetVisible(false);
  }
  Option3.SetValue(true);
  Option1.SetGraphical(true);
  Option2.SetGraphical(true);

  Check14.SetCaption("部品を回転する");
  Check18.SetCaption("同形状のｶﾞｾｯﾄを部品名で分ける");
  Check18.SetValue(1);
  Check20.SetCaption("部品名の表記は括弧で挟まれた文字列とする →");
  Check27.SetCaption("DXF出力");
  Check29.SetCaption("材質別");
  Check29.SetValue(1);
  Check30.SetCaption("数量の合計を表示する");
  Check30.SetValue(1);
  Text12.SetText("<>");

  struct Category {
    ui::CheckBox* use;
    const char* caption;
    ui::Twips left;
    int value;
    ui::TextBox* colour;
    const char* colour_text;
    ui::Label* swatch;
  };
  const Category kCategories[] = {
      {&Check15, "ﾎﾞﾙﾄ孔", 300, 0, &Text6, "7", &LBolt},
      {&Check16, "切抜孔", 1890, 0, &Text7, "6", &LHole},
      {&Check17, "外形線", 240, 1, &Text8, "3", &LGaikei},
      {&Check21, "開先", 5580, 0, &Text19, "4", &LKaisaki},
      {&Check22, "孔", 5580, 0, &Text20, "4", &Label7},
      {&Check23, "ﾒｯｷ", 5580, 0, &Text21, "4", &Label18},
      {&Check24, "ｼｮｯﾄ", 5580, 0, &Text22, "4", &Label19},
      {&Check26, "ﾏｰｷﾝｸﾞ", 5610, 0, &Text40, "4", &Label34},
      {&Check28, "備考", 5610, 1, &Text50, "3", &Label40},
      {&Check31, "罫書線", 5610, 0, &Text55, "5", &Label49},
  };
  ui::Twips top = 240;
  for (const Category& c : kCategories) {
    c.use->SetCaption(c.caption);
    c.use->Move(c.left, top, 1000, 255);
    c.use->SetValue(c.value);
    c.colour->SetText(c.colour_text);
    c.colour->Move(c.left + 1000, top, 300, 255);
    c.swatch->Move(c.left + 1320, top, 255, 255);
    top += 300;
  }

  Check13.SetCaption("図面内の全色を集計対象とする");
  Check13.SetValue(1);
  int n = 0;
  for (ui::CheckBox* box : FilterBoxes()) {
    box->SetGraphical(true);
    box->Move(120 + 300 * n++, 8300, 255, 255);
  }
  Command4.SetCaption("8色選択");
  Command8.Move(30000, 0, 100, 100);

  for (ui::ComboBox* box : KeywordBoxes()) box->SetStyle(ui::ComboBox::Style::kDropDownCombo);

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

std::vector<ui::OptionButton*> ComMenu_Form::LayoutOptions() {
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
  const ui::OptionButton* const options[] = {&Option3, &Option4, &Option5, &Option6,
                                             &Option7, &Option8, &Option9};
  // By position, not by caption: the screen control file may give the buttons other captions.
  for (int i = 0; i < 7; ++i) {
    if (options[i]->Value()) return std::to_string(i + 1);
  }
  return "";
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
  if (!faults.empty()) {
    app().MsgBox(platform::Join(faults, "\r\r"), ui::Buttons::kOk, kProfileErrorTitle);
  }
}

void ComMenu_Form::OnLoad() {
  PanelLive = 0;
  DateRefreshed = 0;
  TemplateLoading() = 0;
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
  SetOutputTargetSource([this] { return Combo7.Text(); });

  Text10.SetText(platform::Left(platform::TodayText() + " " + platform::NowTimeText(), 10));

  RestoreFormState(*this);
  app().loop().Pump();

  SetCaption(std::string(" ") + kPanelTitle + std::string(25, ' ') + kPanelVersion + " [" +
             std::to_string(layout) + "]");
  const std::string label = GetLayoutLabel(layout, "部品名");
  if (!label.empty()) Label9.SetCaption(label);

  if (Text41.Text().empty()) {
    const std::string folder = ReadIniValue("InputData", "DXFHolder");
    Text41.SetText(platform::Trim(folder).empty() ? "C:\\" : folder);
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
  LoadKeywordSet(AppFolder(), Combo8.Text(), KeywordBoxes());
}

void ComMenu_Form::ApplyScreenControlFile() {
  const ScreenControlResult result =
      zelvart::ApplyScreenControlFile(*this, AppFolder(), Globals().LayoutNumber, LayoutOption());
  EnterKeyOrder = result.enter_key_order;
  TabOrderList = result.tab_order_list;
}

void ComMenu_Form::SelectTemplateOfLayoutOption() {
  const std::string option = LayoutOption();
  if (Frame7.Left() >= 5000 || option.empty()) return;
  const int index = option[0] - '1';
  if (index < Combo4.ListCount()) {
    reported_template_option_.clear();
    if (Combo4.ListIndex() != index) Combo4.SetListIndex(index);
    return;
  }
  const std::string key = option + "/" + std::to_string(Combo4.ListCount());
  if (reported_template_option_ == key) return;
  reported_template_option_ = key;
  app().MsgBox("ﾚｲｱｳﾄｵﾌﾟｼｮﾝ " + option + " の部品ﾘｽﾄの書式がありません!!", ui::Buttons::kOk,
               kProfileErrorTitle);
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

void ComMenu_Form::FocusEngineWindow() {
  app().FocusEngineWindow();
  if (engine::EngineHost* host = Globals().DraxonX) host->FocusMainWindow();
}

ComMenu_Form& ShowComMenuPanel(ui::App& app) {
  ComMenu_Form& panel = app.Get<ComMenu_Form>();
  panel.SetOwner(ui::WindowRef::EngineWindow());
  panel.Show();
  return panel;
}

}  // namespace zelvart
