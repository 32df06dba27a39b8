// The keyword rules editor.
#include "rules/keyword_editor_form.h"

#include <unordered_set>

#include "engine/document.h"
#include "engine/element.h"
#include "host/app_folder.h"
#include "host/form_state.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Edits 22 keyword lists, each held as one "^"-joined string in a hidden text box, its store;
// List2 is only a view of the store at shown_category_. SetUp fills the stores from the panel's
// boxes and remembers the same strings in taken_, so a store that differs from taken_ counts as
// edited here. The edit buttons change List2 and save it at once, a timer brings in changes of the
// drawing and of the panel, and OnUnload writes the edited stores back. EditorHandlersEnabled
// holds the category, mode and timer handlers back until the first activation has read the
// settings.
constexpr char kSection[] = "InputData";
// The views are switched by moving a frame's left edge, not by visibility. A parked position must
// stay beyond the form's width of 7755.
constexpr ui::Twips kFrameShown = 3420;
constexpr ui::Twips kFrameParked = 10000;
constexpr ui::Twips kOptionsShown = 60;
constexpr ui::Twips kOptionsParked = 30000;
constexpr std::size_t kPartName = 3;  // set position of 部品名

// A keyword box's list as a store holds it: the keywords that are not blank, joined by "^".
std::string StoreOf(const ui::ComboBox* box) {
  std::vector<std::string> keywords;
  if (box != nullptr) {
    for (const std::string& keyword : box->Items()) {
      // Trim only tests for blank here; the keyword itself is stored with its spaces. A box
      // holding "SS", " " and "PL-" gives "SS^PL-", and a null box gives "".
      if (!platform::Trim(keyword).empty()) keywords.push_back(keyword);
    }
  }
  return platform::Join(keywords, "^");
}

// Indexed by set position, like buttons_, stores_, taken_ and the link's boxes. A change of order
// in one of them must be made in all, or a list ends up under another category.
constexpr const char* kCaptions[kKeywordSetSize] = {
    "材質",  "板厚",     "員数",     "部品名", "孔",     "開先",  "ﾒｯｷ",  "ｼｮｯﾄ",
    "R曲げ", "ﾄﾞﾌﾞﾒｯｷ",  "曲90",     "白",     "曲げ",   "ｼｬｰ",   "ｹｶﾞｷ", "ｷﾘ孔",
    "先ﾒｯｷ", "部材区分", "材質区分", "φ",      "その他", "工略号"};

}  // namespace

KeyWord_Form::KeyWord_Form(ui::App& app) : Form(app, "KeyWord_Form") {
  // Both arrays are in set order, which the control numbers do not follow: Option4 comes first.
  // They must be filled before SetDesignValues, which goes through their pointers.
  buttons_ = {&Option4,  &Option1,  &Option2,  &Option3,  &Option5,  &Option6,
              &Option7,  &Option8,  &Option9,  &Option10, &Option11, &Option12,
              &Option13, &Option14, &Option15, &Option16, &Option20, &Option21,
              &Option22, &Option23, &Option24, &Option25};
  // Text6, Text19 and Text21 are left out because they are input fields, not stores.
  stores_ = {&Text2,  &Text3,  &Text4,  &Text5,  &Text7,  &Text8,  &Text9,  &Text10,
             &Text11, &Text12, &Text13, &Text14, &Text15, &Text16, &Text17, &Text18,
             &Text20, &Text22, &Text23, &Text24, &Text25, &Text26};
  SetDesignValues();

  for (ui::OptionButton* button : buttons_) {
    button->OnClick([this, button] { CategoryClicked(*button); });
  }
  // A click on one mode writes all three keys, so the mode that lost the selection is stored as
  // "False" too. The flag keeps values set during construction and restoring from being written
  // back.
  for (ui::OptionButton* mode : {&Option17, &Option18, &Option19}) {
    mode->OnClick([this] {
      if (EditorHandlersEnabled) WriteModeKeys();
    });
  }
  Timer1.OnTimer([this] { Timer1_Timer(); });
  Command4.OnClick([this] { Command4_Click(); });
  Command3.OnClick([this] { Command3_Click(); });
  Command1.OnClick([this] { Command1_Click(); });
  Command2.OnClick([this] { Command2_Click(); });
  Command6.OnClick([this] { Command6_Click(); });
  Command10.OnClick([this] { ShowFileView(); });
  Command11.OnClick([this] { ShowCategoryView(); });
  Command8.OnClick([this] { Command8_Click(); });
  Command9.OnClick([this] { Command9_Click(); });
  Command7.OnClick([this] { Command7_Click(); });
  Command5.OnClick([this] { Command5_Click(); });
  List2.OnClick([this] {
    Text1.SetText(List2.List(List2.ListIndex()));
    Text1.SetFocus();
    Text1.SelectAll();
  });
  List3.OnClick([this] {
    if (List3.ListIndex() >= 0) Text6.SetText(List3.List(List3.ListIndex()));
  });
}

void KeyWord_Form::SetDesignValues() {
  SetCaption(" ｷｰﾜｰﾄﾞ文字の設定");
  Move(0, 0, 7755, 8700);

  Label1.Move(120, 120, 3180, 240);
  Label1.SetCaption("図面内の文字列一覧");
  List1.Move(120, 360, 3180, 4080);
  List1.SetSorted(true);
  List1.SetMultiSelect(ui::ListBox::MultiSelect::kExtended);
  Command3.Move(120, 4560, 3180, 375);
  Command3.SetCaption("  追加  ⇒");

  Frame3.Move(kFrameShown, 0, 4215, 5280);
  Frame2.Move(60, 120, 4095, 2100);
  // 部品名 材質 板厚 員数 in view; the other 18 in four columns beyond the frame's width, for
  // the screen control file to bring into view.
  const std::size_t kFirstRow[] = {kPartName, 0, 1, 2};
  for (int col = 0; col < 4; ++col) {
    buttons_[kFirstRow[col]]->Move(60 + col * 1000, 240, 1000, 330);
  }
  // Works because the first row uses up exactly positions 0 to 3. Position 9, for example, is cell
  // 5: left 4400 + 1 * 1000 = 5400, top 240 + 2 * 360 = 960. Even the first column, at 4400, lies
  // outside Frame2, which is 4095 wide.
  for (std::size_t k = 4; k < kKeywordSetSize; ++k) {
    const int cell = static_cast<int>(k - 4);
    buttons_[k]->Move(4400 + (cell % 4) * 1000, 240 + (cell / 4 + 1) * 360, 1000, 330);
  }
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
    buttons_[k]->SetGraphical(true);
    buttons_[k]->SetCaption(kCaptions[k]);
    stores_[k]->Move(0, 0, 100, 100);
    stores_[k]->SetVisible(false);
    stores_[k]->SetTabStop(false);
  }
  Option3.SetValue(true);

  ui::Font bold;
  bold.bold = true;
  Label4.Move(120, 2340, 900, 240);
  Label4.SetCaption("材質");
  Label4.SetFont(bold);
  Label4.SetForeColor(ui::Rgb(255, 0, 0));
  Label2.Move(1020, 2340, 3000, 240);
  Label2.SetCaption("と認識するｷｰﾜｰﾄﾞの一覧");
  List2.Move(120, 2580, 2760, 1560);
  List2.SetMultiSelect(ui::ListBox::MultiSelect::kExtended);
  const std::pair<ui::Button*, const char*> kEditButtons[] = {
      {&Command4, "追加"}, {&Command1, "更新"}, {&Command2, "削除"}, {&Command6, "全削除"}};
  int top = 2580;
  for (const auto& [button, caption] : kEditButtons) {
    button->Move(3000, top, 1095, 345);
    button->SetCaption(caption);
    top += 405;
  }
  Label3.Move(120, 4200, 2760, 240);
  Label3.SetCaption("追加/更新ｷｰﾜｰﾄﾞ");
  Text1.Move(120, 4440, 2760, 315);
  Command10.Move(120, 4830, 2760, 345);
  Command10.SetCaption("ｷｰﾜｰﾄﾞのﾌｧｲﾙ保存");
  Command5.Move(3000, 4830, 1095, 345);
  Command5.SetCaption("OK");

  Frame4.Move(kFrameParked, 0, 4215, 5280);
  Label6.Move(120, 240, 3960, 240);
  Label6.SetCaption("ｷｰﾜｰﾄﾞのﾌｧｲﾙ一覧");
  List3.Move(120, 480, 3960, 2880);
  List3.SetMultiSelect(ui::ListBox::MultiSelect::kExtended);
  Label11.Move(120, 3480, 3960, 240);
  Label11.SetCaption("ｷｰﾜｰﾄﾞのﾌｧｲﾙ名称");
  Text6.Move(120, 3720, 3960, 315);
  const std::pair<ui::Button*, const char*> kFileButtons[] = {
      {&Command8, "登録"}, {&Command9, "呼出"}, {&Command7, "削除"}, {&Command11, "戻る"}};
  int left = 120;
  for (const auto& [button, caption] : kFileButtons) {
    button->Move(left, 4200, 930, 375);
    button->SetCaption(caption);
    left += 1010;
  }

  Label21.Move(120, 5340, 7500, 240);
  Label21.SetCaption(
      "※ ｷｰﾜｰﾄﾞはその文字数分が１つの単語となり、その単語が図面中の文字列にﾊﾟﾀｰﾝﾏｯﾁﾝｸﾞ");
  Label22.Move(120, 5580, 7500, 240);
  Label22.SetCaption("    として含まれるか否かで判断されます。");
  Label23.Move(120, 5820, 7500, 240);
  Label23.SetCaption(
      "※ 図面内の文字 <C10>, <C11>, <C12> について、ｷｰﾜｰﾄﾞを <> と入力しても無効です。");

  Frame1.Move(120, 6120, 7515, 2040);
  Frame1.SetCaption(" 参考例 ");
  const std::pair<ui::Label*, const char*> kExamples[] = {
      {&Label24, "・ 板厚の場合、図面内に PL-9, PL-12 とある場合は、ｷｰﾜｰﾄﾞに PL- を入力します。"},
      {&Label25, "・ 材質の場合、図面内に SS400 とある場合は、ｷｰﾜｰﾄﾞに SS400 を入力します。"},
      {&Label26, "   または、 SS でも可能です。"},
      {&Label27, "・ 員数の場合、図面内に 1枚, 2枚, 4枚 とある場合は、ｷｰﾜｰﾄﾞに 枚 を入力します。"},
      {&Label15, "・ 先ﾒｯｷもしくはﾒｯｷとｼｮｯﾄが該当する場合、ｼｮｯﾄ欄は表記無しとなります。"},
      {&Label16, "・ 孔項目が該当する場合、ｼｮｯﾄ欄は○表記となります。"},
      {&Label17, "・ 先ﾒｯｷもしくはﾒｯｷと孔が該当する場合、ｼｮｯﾄ欄には表記無しとなります。"},
  };
  top = 240;
  for (const auto& [label, caption] : kExamples) {
    label->Move(120, top, 7275, 240);
    label->SetCaption(caption);
    top += 250;
  }
  // Timer1_Timer shows these three notes while the layout number is 10.
  for (ui::Label* note : {&Label15, &Label16, &Label17}) note->SetVisible(false);

  // Below the examples; in layout 10 the form grows to show it.
  Frame5.Move(kOptionsParked, 8220, 7515, 1980);
  Check1.Move(120, 240, 4200, 300);
  Check1.SetCaption("　　  　内の文字列を部品名と認識する");
  Text19.Move(420, 240, 600, 285);
  Text19.SetText("<>");
  const std::pair<ui::OptionButton*, const char*> kModes[] = {{&Option17, "半角文字のみを認識する"},
                                                              {&Option18, "全角文字のみを認識する"},
                                                              {&Option19, "全てを認識する"}};
  top = 600;
  for (const auto& [option, caption] : kModes) {
    option->Move(420, top, 2800, 285);
    option->SetCaption(caption);
    top += 330;
  }
  // This default stands when none of the three mode keys reads "True".
  Option19.SetValue(true);
  Check2.Move(3720, 600, 3700, 300);
  Check2.SetCaption("下記の孔径に該当する場合、ｼｮｯﾄを");
  Label18.Move(4000, 930, 2000, 240);
  Label18.SetCaption("有効にする");
  Label19.Move(3720, 1290, 3700, 240);
  Label19.SetCaption("孔径 ( *φ )                φ");
  Text21.Move(4900, 1260, 1300, 285);
  Text21.SetText("18");
  Label20.Move(3720, 1650, 3700, 240);
  Label20.SetCaption("※複数の孔径の入力例→  18,22,24");
}

// ---- life ------------------------------------------------------------------------------------

KeyWord_Form& KeyWord_Form::Open(ui::App& app, KeywordEditorLink link) {
  // Must be asked before Get, after which the form counts as loaded. For an editor that is already
  // open the new link is dropped: it keeps the link and the edits it has and is only shown again.
  const bool fresh = app.Loaded<KeyWord_Form>() == nullptr;
  KeyWord_Form& editor = app.Get<KeyWord_Form>();
  if (fresh) {
    editor.link_ = std::move(link);
    editor.SetUp();
  }
  editor.SetOwner(ui::WindowRef::EngineWindow());
  editor.Show();
  return editor;
}

// Runs once per loading, after link_ is set. The width, height and frame positions come before the
// screen control file, so the file can change them, while Frame5 is parked after it and is left to
// the timer.
void KeyWord_Form::SetUp() {
  SetWidth(7755);
  SetHeight(Globals().LayoutNumber == 10 ? 10800 : 8700);
  Frame3.SetLeft(kFrameShown);
  Frame4.SetLeft(kFrameParked);
  EditorHandlersEnabled = false;
  if (link_.apply_screen_control) link_.apply_screen_control(*this);
  List1.SetBackColor(ui::Rgb(255, 240, 245));
  List2.SetBackColor(ui::Rgb(240, 255, 255));
  Frame5.SetLeft(kOptionsParked);
  RestoreFormState(*this);
  texts_of_ = {};
  if (ShownDrawing() != nullptr) {
    // Emptying the list first means FillDrawingTexts finds no earlier selection to carry over.
    List1.Clear();
    FillDrawingTexts();
  }
  // Comes before Label4 takes its caption from the selected button, so the label shows the
  // installation's wording as well.
  if (!link_.part_name_caption.empty()) Option3.SetCaption(link_.part_name_caption);
  if (const std::size_t k = SelectedCategory(); k < kKeywordSetSize) {
    Label4.SetCaption(buttons_[k]->Caption());
  }
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
    // Store and taken_ start out equal, which marks the category as not edited.
    taken_[k] = StoreOf(link_.boxes[k]);
    stores_[k]->SetText(taken_[k]);
  }
  app().loop().Pump();
  LoadItemData();
}

// Element ids run from 1 to the count; without a drawing the count is 0 and List1 ends up empty.
// The stamp is taken even then, so the next tick does not list again for the same state.
bool KeyWord_Form::FillDrawingTexts() {
  const engine::EngineDocument* doc = ShownDrawing();
  texts_of_ = StampOf(doc);
  // Holds views, not copies, so the strings TextString gives must stay in place until the loop is
  // done.
  std::unordered_set<std::string_view> seen;
  std::vector<std::string> texts;
  const std::int32_t count = doc != nullptr ? doc->ElementCount() : 0;
  for (std::int32_t id = 1; id <= count; ++id) {
    // Runs eight ids ahead of the reading, so near the end it asks for ids up to the count + 8.
    doc->PrefetchElement(id + 8);
    const engine::EngineElement* el = doc->PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    const std::string& text = el->TextString();
    // Blank texts are dropped before they reach the set, and of equal texts the first is kept. The
    // comparison is exact: "PL-9" and "PL-9 " are two entries.
    if (platform::Trim(text).empty() || !seen.insert(text).second) continue;
    texts.push_back(text);
  }
  // The old and the new list are both read from List1, hence both in its sorted order; texts is in
  // element order and could not be compared directly. The selection is remembered by text because
  // row numbers shift when the list is replaced.
  const std::vector<std::string> before = List1.Items();
  std::vector<std::string> selected;
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (List1.Selected(i)) selected.push_back(List1.List(i));
  }
  List1.SetItems(std::move(texts));
  for (const std::string& text : selected) {
    if (const int at = List1.FindItem(text); at >= 0) List1.SetSelected(at, true);
  }
  return List1.Items() == before;
}

bool KeyWord_Form::FollowShownDrawing() {
  // An equal stamp avoids reading all elements on every tick. With a new stamp the answer can
  // still be true, when the texts turn out to be the same.
  if (ShownDrawingStamp() == texts_of_) return true;
  return FillDrawingTexts();
}

// Compares three states per category: the store, taken_ and the panel's box now. With taken_
// "SS400" and a box changed to "SS400^SM490", an untouched store follows the box; a store edited
// to "SS400^SM" is skipped and replaces the box's list on closing. An edit undone by hand equals
// taken_ again and follows the panel once more.
void KeyWord_Form::FollowPanelLists() {
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
    if (stores_[k]->Text() != taken_[k]) continue;  // edited here: the editor's list stands
    std::string now = StoreOf(link_.boxes[k]);
    if (now == taken_[k]) continue;
    taken_[k] = now;
    stores_[k]->SetText(std::move(now));
    // List2 must be reloaded with its store, or the next SaveItemData would put the old list back
    // over the panel's.
    if (k == shown_category_) LoadItemData();
  }
}

void KeyWord_Form::OnActivate() {
  // Only the first activation reads the settings; later ones would overwrite what the user has
  // changed since.
  if (EditorHandlersEnabled) return;
  for (ui::CheckBox* box : {&Check1, &Check2}) {
    const std::string key = "KeyWord_Form_" + box->Name();
    const std::string value = ReadIniValue(kSection, key);
    // Remembered so that the timer writes only differences. A missing value is kept as "", which
    // equals neither "0" nor "1", so the first tick writes the key.
    written_[key] = value;
    if (!value.empty()) box->SetValue(static_cast<int>(platform::Val(value)));
  }
  for (ui::TextBox* box : {&Text19, &Text21}) {
    const std::string value = ReadIniValue(kSection, "KeyWord_Form_" + box->Name());
    if (!value.empty()) box->SetText(value);
  }
  for (ui::OptionButton* mode : {&Option17, &Option18, &Option19}) {
    if (ReadIniValue(kSection, "KeyWord_Form_" + mode->Name()) == "True") mode->SetValue(true);
  }
  // Set after the settings are restored, so restoring does not write them back, and before the
  // category is chosen, so a click raised by that choice is handled.
  EditorHandlersEnabled = true;
  if (!Option3.Value()) Option3.SetValue(true);
  Timer1.SetInterval(200);
}

// Runs for every way of closing, so edits reach the panel without OK as well. The timer stops
// first, and closed runs last because it may rely on the lists being back in the boxes.
void KeyWord_Form::OnUnload() {
  Timer1.SetInterval(0);
  SaveFormState(*this);
  SetCombo();
  if (link_.closed) link_.closed();
}

// ---- stores ----------------------------------------------------------------------------------

std::size_t KeyWord_Form::SelectedCategory() const {
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
    if (buttons_[k]->Value()) return k;
  }
  return kKeywordSetSize;
}

void KeyWord_Form::LoadItemData() {
  shown_category_ = SelectedCategory();
  std::vector<std::string> items;
  // With no category selected List2 becomes empty. An empty store is not split, so the list does
  // not depend on what Split makes of "".
  if (shown_category_ < kKeywordSetSize && !stores_[shown_category_]->Text().empty()) {
    items = platform::Split(stores_[shown_category_]->Text(), "^");
  }
  List2.SetItems(std::move(items));
}

void KeyWord_Form::SaveItemData() {
  // With no category shown, List2 belongs to no store and its content is not kept.
  if (shown_category_ >= kKeywordSetSize) return;
  stores_[shown_category_]->SetText(platform::Join(List2.Items(), "^"));
}

void KeyWord_Form::SetCombo() {
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
    if (link_.boxes[k] == nullptr) continue;
    const std::string& store = stores_[k]->Text();
    // An unedited store leaves the box alone, whatever the panel has put there since. An edited
    // store that is now empty does empty its box.
    if (store == taken_[k]) continue;
    FillKeywordBox(*link_.boxes[k], k,
                   store.empty() ? std::vector<std::string>{} : platform::Split(store, "^"));
  }
}

void KeyWord_Form::ListKeywordSets() {
  // The qualification is needed: inside the class the plain name finds this member, which takes no
  // folder.
  List3.SetItems(zelvart::ListKeywordSets(AppFolder()));
  if (List3.ListCount() > 0) List3.SetSelected(0, true);
}

// ---- category view ---------------------------------------------------------------------------

void KeyWord_Form::CategoryClicked(ui::OptionButton& button) {
  // Also ignores a button that is being deselected. The previous category's list needs no saving
  // here, because each edit of List2 has already stored it.
  if (!EditorHandlersEnabled || !button.Value()) return;
  Label4.SetCaption(button.Caption());
  LoadItemData();
  Text1.SetText("");
  Text1.SetFocus();
}

// The layout number is read on every tick, so the notes and Frame5 follow a change while the
// editor is open; the form's height does not, as SetUp alone sets it. Frame5 is in view only while
// 部品名 is selected.
void KeyWord_Form::Timer1_Timer() {
  if (!EditorHandlersEnabled) return;
  FollowShownDrawing();
  FollowPanelLists();
  if (Globals().LayoutNumber == 10) {
    for (ui::Label* note : {&Label15, &Label16, &Label17}) note->SetVisible(true);
    Frame5.SetLeft(Option3.Value() ? kOptionsShown : kOptionsParked);
  } else {
    for (ui::Label* note : {&Label15, &Label16, &Label17}) note->SetVisible(false);
    // Outside layout 10 the option is forced off, and the loop below then writes "0" over a stored
    // "1".
    Check1.SetValue(0);
  }
  for (ui::CheckBox* box : {&Check1, &Check2}) {
    const std::string key = "KeyWord_Form_" + box->Name();
    const std::string value = box->Value() == 1 ? "1" : "0";
    auto it = written_.find(key);
    if (it != written_.end() && it->second == value) continue;
    // Noted before the write, so a failed write is not tried again on every tick but only after
    // the box changes again.
    written_[key] = value;
    WriteSetting(key, value);
  }
}

void KeyWord_Form::WriteModeKeys() {
  for (ui::OptionButton* mode : {&Option17, &Option18, &Option19}) {
    WriteSetting("KeyWord_Form_" + mode->Name(), mode->Value() ? "True" : "False");
  }
}

bool KeyWord_Form::AcceptKeyword(std::string_view keyword) {
  if (KeywordStorable(keyword)) return true;
  // KeywordStorable decides; this only picks the message. A "^" inside a keyword would break the
  // store: "A^B" would come back as the two keywords "A" and "B".
  const bool separator = keyword.find_first_of("^&") != std::string_view::npos;
  app().MsgBox(separator ? kKeywordSeparatorMessage : kKeywordUnencodableMessage, ui::Buttons::kOk,
               "警告");
  return false;
}

void KeyWord_Form::Command4_Click() {
  const std::string text = Text1.Text();
  if (text.empty()) return;
  if (!AcceptKeyword(text)) return;
  // A keyword already in the list is not added twice, yet the field is cleared as if it had been.
  if (List2.FindItem(text) < 0) List2.AddItem(text);
  SaveItemData();
  Text1.SetText("");
  Text1.SetFocus();
}

void KeyWord_Form::Command3_Click() {
  // Texts listed from another drawing, or from what the drawing no longer holds, are listed
  // again for the drawing as it is (the chosen ones still there stay chosen); nothing is added.
  if (!FollowShownDrawing()) return;
  std::vector<int> chosen;
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (List1.Selected(i)) chosen.push_back(i);
  }
  // All chosen texts are checked before the first is added, so a refusal leaves List2 and the
  // selection as they were. The row numbers stay valid because a message box opens only on a
  // refusal, and that ends the method.
  for (int i : chosen) {
    if (!AcceptKeyword(List1.List(i))) return;
  }
  for (int i : chosen) {
    if (List2.FindItem(List1.List(i)) < 0) List2.AddItem(List1.List(i));
    List1.SetSelected(i, false);
  }
  SaveItemData();
  if (chosen.empty()) return;
  Text1.SetText("");
  Text1.SetFocus();
}

void KeyWord_Form::Command1_Click() {
  const std::string text = platform::Trim(Text1.Text());
  // Replaces a keyword only when exactly one row is selected and the trimmed text is not empty.
  // Otherwise the click just clears the selection and the field; a refused keyword leaves both for
  // correction.
  if (List2.SelCount() == 1 && !text.empty() && List2.ListIndex() >= 0) {
    if (!AcceptKeyword(text)) return;
    List2.SetList(List2.ListIndex(), text);
    SaveItemData();
  }
  for (int i = 0; i < List2.ListCount(); ++i) List2.SetSelected(i, false);
  Text1.SetText("");
  Text1.SetFocus();
}

void KeyWord_Form::Command2_Click() {
  Text1.SetText("");
  // Goes from the last row up, because removing a row moves the later ones. With rows 1 and 2
  // selected, removing 1 first would turn row 2 into row 1 and the loop would pass it by.
  for (int i = List2.ListCount() - 1; i >= 0; --i) {
    if (List2.Selected(i)) List2.RemoveItem(i);
  }
  SaveItemData();
  Text1.SetFocus();
}

void KeyWord_Form::Command6_Click() {
  // The second button, No, is the default, and any answer but Yes keeps the list.
  if (app().MsgBox(Label4.Caption() + "のｷｰﾜｰﾄﾞを全て削除します!!", ui::Buttons::kYesNo,
                   "全削除確認", ui::kSecondButton) != ui::Answer::kYes) {
    return;
  }
  List2.Clear();
  SaveItemData();
}

void KeyWord_Form::ShowFileView() {
  // Command3 lies on the form itself and stays in view, so it is disabled to keep texts from being
  // added to a list the user cannot see.
  Command3.SetEnabled(false);
  Frame3.SetLeft(kFrameParked);
  Frame4.SetLeft(kFrameShown);
  ListKeywordSets();
  Text6.SetFocus();
}

void KeyWord_Form::ShowCategoryView() {
  Command3.SetEnabled(true);
  Frame4.SetLeft(kFrameParked);
  Frame3.SetLeft(kFrameShown);
  // Needed after a recall: Command9_Click changes only the stores and relies on this to bring
  // List2 in line.
  LoadItemData();
  Text1.SetFocus();
}

void KeyWord_Form::Command5_Click() {
  // These two fields are written to the settings here alone, so closing the window another way
  // does not write them. Unload comes last, as it starts the hand-over in OnUnload.
  WriteSetting("KeyWord_Form_Text19", Text19.Text());
  WriteSetting("KeyWord_Form_Text21", Text21.Text());
  Unload();
}

// ---- file view -------------------------------------------------------------------------------

void KeyWord_Form::Report(const std::string& text) {
  app().MsgBox(text, ui::Buttons::kOk, "ｴﾗｰ報告");
}

void KeyWord_Form::WriteSetting(std::string_view key, std::string_view value) {
  std::string error;
  if (WriteIniValue(kSection, key, value, &error)) {
    // A success forgets the last error, so the same fault is reported again if it returns later.
    // While it lasts, equal errors stay silent: three failing mode keys give one message, not
    // three.
    last_write_failure_.clear();
    return;
  }
  if (error == last_write_failure_) return;
  // Remembered before the message opens, so a write that fails the same way while the box is up
  // does not open another.
  last_write_failure_ = error;
  Report("設定ﾌｧｲﾙに書き込めませんでした!!\r\r" + error);
}

std::string KeyWord_Form::SelectedSetName() const {
  if (List3.SelCount() != 1) return "";
  // List3 allows several selected rows, so the selected one is searched for instead of being taken
  // from ListIndex.
  for (int i = 0; i < List3.ListCount(); ++i) {
    if (List3.Selected(i)) return List3.List(i);
  }
  return "";
}

void KeyWord_Form::Command8_Click() {
  const std::string& typed = Text6.Text();
  const std::string name = platform::Trim(typed);
  if (name.empty()) {
    app().MsgBox("ｷｰﾜｰﾄﾞﾌｧｲﾙ名が不正です!!", ui::Buttons::kOk, "警告");
    return;
  }
  // The name is checked as typed, spaces included, while the file is looked up and named by the
  // trimmed text.
  if (!KeywordSetNameValid(typed)) {
    Report("ﾌｧｲﾙ名が不正です!!");
    return;
  }
  const std::optional<std::string> existing = FindKeywordSetFile(AppFolder(), name);
  if (existing && app().MsgBox("上書き保存しますか？", ui::Buttons::kYesNo, "上書き保存確認",
                               ui::kSecondButton) != ui::Answer::kYes) {
    return;
  }
  SaveItemData();
  KeywordStores stores;
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) stores[k] = stores_[k]->Text();
  std::string error;
  // An existing set is written to the path that was found; a path is built from the name only for
  // a new set. On failure the typed name stays in Text6 for another try.
  if (!WriteKeywordSet(existing.value_or(KeywordSetFilePath(AppFolder(), name)), stores, &error)) {
    Report(std::string(kKeywordSetWriteFailedMessage) + "\r\r" + error);
    return;
  }
  app().MsgBox("保存しました!!", ui::Buttons::kOk, "保存確認");
  Text6.SetText("");
  ListKeywordSets();
  app().loop().Pump();
}

void KeyWord_Form::Command9_Click() {
  const std::string name = platform::Trim(SelectedSetName());
  // With no row or several rows selected nothing is recalled, and the click only returns to the
  // category view.
  if (List3.SelCount() != 1) {
    ShowCategoryView();
    return;
  }
  const std::optional<std::string> path = FindKeywordSetFile(AppFolder(), name);
  if (!path) {
    Report("ﾌｧｲﾙが存在しません !!");
    return;
  }
  KeywordStores held;
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) held[k] = stores_[k]->Text();
  const std::optional<KeywordStores> stores = ReadKeywordSetStores(*path, held);
  if (!stores) {
    Report(std::string(kKeywordSetReadFailedMessage) + "\r\r" + *path);
    return;
  }
  // Reached only after a successful read, so a failed one leaves the stores as they were. taken_
  // is not touched, so recalled lists that differ from the panel's count as edits and go to its
  // boxes on closing.
  for (std::size_t k = 0; k < kKeywordSetSize; ++k) stores_[k]->SetText((*stores)[k]);
  ShowCategoryView();
}

void KeyWord_Form::Command7_Click() {
  // The names are copied before the question, so the deletion does not depend on the rows of List3
  // afterwards.
  std::vector<std::string> names;
  for (int i = 0; i < List3.ListCount(); ++i) {
    if (List3.Selected(i)) names.push_back(List3.List(i));
  }
  if (names.empty()) return;
  const std::string question = names.size() == 1 ? "<" + names[0] + "> を削除してよいですか？"
                                                 : "選択行を削除してよいですか？";
  if (app().MsgBox(question, ui::Buttons::kYesNo, "削除確認", ui::kSecondButton) !=
      ui::Answer::kYes)
    return;
  std::vector<std::string> failed;
  for (const std::string& name : names) {
    const std::optional<std::string> path = FindKeywordSetFile(AppFolder(), name);
    if (!path) continue;  // gone already
    std::string error;
    // One failure does not stop the rest. The failed names are gathered and reported together,
    // after the list has been read again from the folder.
    if (!platform::DeleteFile(*path, &error)) failed.push_back(name);
  }
  ListKeywordSets();
  if (!failed.empty()) {
    Report(std::string(kKeywordSetDeleteFailedMessage) + "\r\r" + platform::Join(failed, "\r"));
  }
}

}  // namespace zelvart
