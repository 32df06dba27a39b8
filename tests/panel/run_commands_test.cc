// The panel's run buttons: the checks of 集計実行, opening another drawing, ending the program,
// saving the inputs, and the busy panel.
#include <filesystem>
#include <functional>

#include "host/document_files.h"
#include "host/drawing_layers.h"
#include "panel/installation_profile.h"
#include "panel/panel_fixture.h"
#include "panel/string_select_form.h"

namespace zelvart::testing {
namespace {

class RunCommandsTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    stops_ = &StubCommand("@STOP");
    selections_ = &StubCommand("HaniSelect");
  }
  int* stops_ = nullptr;
  int* selections_ = nullptr;
};

TEST_F(RunCommandsTest, TallyChecksStopBeforeTheRangeSelection) {
  PutLines("mykey.dat", {"10"});
  PutLines("mylist.dat", {"10$書式X$f10-1$$2"});  // layout 10, target 図面とｴｸｾﾙ only
  PutLines("data/std.kwd", {"M&T&Q&P"});          // the lists the boxes' texts are typed over
  struct Case {
    const char* project;
    std::vector<const char*> keywords;  // Combo5, Combo1, Combo2, Combo3
    const char* workbook;
    const char* message;  // "" = the selection starts
  };
  const Case kCases[] = {
      {"  ", {"P", "M", "T", "Q"}, "book", "工事名が不正です!!"},
      {"工事", {"", "M", "T", ""}, "book", "員数ｷｰﾜｰﾄﾞが不正です!!          "},
      {"工事", {"", "M", "T", "Q"}, "book", "部品名ｷｰﾜｰﾄﾞが不正です!!          "},
      {"工事", {"P", "M", "T", "Q"}, " ", "ｴｸｾﾙﾌﾞｯｸ保存名が不正です!!"},
      {"工事", {"P", "M", "T", "Q"}, "book.xls", "ｴｸｾﾙﾌﾞｯｸ保存名の . は無効です!!"},
      {"工事", {"P", "M", "T", "Q"}, "book", ""},
  };
  OpenDrawing(WriteDrawing("plan.zrw"));
  ComMenu_Form& panel = OpenPanel();
  // The layout has no template file: the tally of an order sheet is refused, so give one.
  WriteDrawing("frm/f10-1.zrw");
  loop().Advance(200);
  ui::ComboBox* const keyword_boxes[] = {&panel.Combo5, &panel.Combo1, &panel.Combo2,
                                         &panel.Combo3};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    panel.Text2.SetText(c.project);
    for (int i = 0; i < 4; ++i) keyword_boxes[i]->SetText(c.keywords[static_cast<std::size_t>(i)]);
    panel.Text9.SetText(c.workbook);
    const int before = *selections_;
    if (*c.message != '\0') boxes().Expect("警告", c.message, ui::Answer::kOk);
    panel.Command3.UserClick();
    EXPECT_TRUE(boxes().Pending().empty());
    if (*c.message != '\0') {
      EXPECT_EQ(boxes().LastText(), c.message);
    }
    EXPECT_EQ(*selections_, before + (*c.message == '\0' ? 1 : 0));
  }
  EXPECT_EQ(ReadIniValue("InputData", "DXFout"), "0");
}

// 集計実行 clicked at once after start-up, before the timer has ticked, finds the drawing's saved
// inputs and the chosen keyword set's lists in the panel and starts the selection.
TEST_F(RunCommandsTest, TallyClickedBeforeTheFirstTickRuns) {
  PutLines("data/std.kwd", {"SS400&PL&枚&P"});
  WriteDrawing("frm/f0-1.zrw");
  const std::string drawing = WriteDrawing("plan.zrw");
  PutLines("plan.ADW", {"stem", "ComMenu_Form&Text2&工事A&"});
  OpenDrawing(drawing);
  ComMenu_Form& panel = OpenPanel();
  panel.Command3.UserClick();
  EXPECT_TRUE(boxes().Log().empty()) << boxes().LastText();
  EXPECT_EQ(*selections_, 1);
  EXPECT_EQ(panel.Text2.Text(), "工事A");
}

// A profile without a usable line for the layout is reported when the panel opens and stops
// 集計実行 before anything starts, instead of a run that ends in 作図完了 with nothing drawn.
// A tally with a chosen keyword set whose file has gone (or is a folder now) would find nothing
// and still say 集計完了: it is refused before the range selection, naming the set's file.
TEST_F(RunCommandsTest, TallyRefusesAChosenKeywordSetWithoutItsFile) {
  PutLines("data/std.kwd", {"SS400&PL&枚&P"});
  OpenDrawing(WriteDrawing("plan.zrw"));
  ComMenu_Form& panel = OpenPanel();
  WriteDrawing("frm/f0-1.zrw");
  loop().Advance(200);
  ASSERT_EQ(panel.Combo8.Text(), "std");
  panel.Text2.SetText("工事");
  const std::string path = Path("data/std.kwd");
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string says;  // "" = the selection starts
  };
  const Case cases[] = {
      {"missing", [&] { std::filesystem::remove(path); }, "ｷｰﾜｰﾄﾞﾌｧｲﾙがありません!!\r" + path},
      {"a folder", [&] { std::filesystem::create_directory(path); },
       "ｷｰﾜｰﾄﾞﾌｧｲﾙがﾌｫﾙﾀﾞです!!\r" + path},
      {"back again",
       [&] {
         std::filesystem::remove(path);
         PutLines("data/std.kwd", {"SS400&PL&枚&P"});
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const int before = *selections_;
    if (!c.says.empty()) boxes().Expect("警告", c.says, ui::Answer::kOk);
    panel.Command3.UserClick();
    EXPECT_TRUE(boxes().Pending().empty());
    if (!c.says.empty()) {
      EXPECT_EQ(boxes().LastText(), c.says);
    }
    EXPECT_EQ(*selections_, before + (c.says.empty() ? 1 : 0));
  }
}

// A tally without part-name keywords names no plate and could only end with nothing to draw: it
// is refused on every layout before the range selection, and when the data folder holds no
// keyword set file the box says so. Keywords handed over without a file still run.
TEST_F(RunCommandsTest, TallyRefusesAnEmptyPartNameKeywordList) {
  const std::string no_files = "\rﾌｫﾙﾀﾞにｷｰﾜｰﾄﾞﾌｧｲﾙ(*.kwd)がありません!!\r" + Path("data");
  struct Case {
    const char* what;
    int layout;
    const char* set_file;  // data/std.kwd; null: none
    std::vector<const char*> part_names;
    std::string says;  // "" = the selection starts
  };
  const Case cases[] = {
      {"no set file", 0, nullptr, {}, std::string("部品名ｷｰﾜｰﾄﾞが不正です!!") + no_files},
      {"no set file, layout 4", 4, nullptr, {}, std::string("部品名ｷｰﾜｰﾄﾞが不正です!!") + no_files},
      {"no set file, layout 10",
       10,
       nullptr,
       {},
       std::string("部品名ｷｰﾜｰﾄﾞが不正です!!          ") + no_files},
      {"a set without part names", 0, "SS400&PL&枚", {}, "部品名ｷｰﾜｰﾄﾞが不正です!!"},
      {"blank part names", 0, "SS400&PL&枚", {"  ", ""}, "部品名ｷｰﾜｰﾄﾞが不正です!!"},
      {"handed over without a file", 0, nullptr, {"P"}, ""},
      {"handed over, layout 4", 4, nullptr, {"P"}, ""},
  };
  OpenDrawing(WriteDrawing("plan.zrw"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewSession();
    std::filesystem::remove_all(Path("data"));
    if (c.set_file != nullptr) PutLines("data/std.kwd", {c.set_file});
    PutLines("mykey.dat", {std::to_string(c.layout)});
    ComMenu_Form& panel = OpenPanel();
    WriteDrawing("frm/f" + std::to_string(c.layout) + "-1.zrw");
    loop().Advance(200);
    panel.Text2.SetText("工事");
    for (ui::ComboBox* box : {&panel.Combo1, &panel.Combo2, &panel.Combo3}) box->SetText("K");
    for (const char* name : c.part_names) panel.Combo5.AddItem(name);
    panel.Combo5.SetText(c.part_names.empty() ? "" : c.part_names.front());
    const int before = *selections_;
    if (!c.says.empty()) boxes().Expect("警告", c.says, ui::Answer::kOk);
    panel.Command3.UserClick();
    EXPECT_TRUE(boxes().Pending().empty());
    if (!c.says.empty()) {
      ASSERT_FALSE(boxes().Log().empty());
      EXPECT_EQ(boxes().LastText(), c.says);
    }
    EXPECT_EQ(*selections_, before + (c.says.empty() ? 1 : 0));
  }
}

// The template follows the ticked layout option on the timer's tick; 集計実行 clicked before the
// next tick must still load the option's own template, and an option without one stops the run.
TEST_F(RunCommandsTest, TallyLoadsTheTemplateOfAnOptionTickedJustBefore) {
  PutLines("mykey.dat", {"4"});
  OpenDrawing(WriteDrawing("plan.zrw"));
  const std::string first = WriteDrawing("frm/f4-1.zrw");
  const std::string second = WriteDrawing("frm/f4-2.zrw");
  ComMenu_Form& panel = OpenPanel();
  loop().Advance(200);
  ASSERT_EQ(panel.Combo4.ListIndex(), 0);
  panel.Text2.SetText("工事");
  panel.Combo5.AddItem("P");
  panel.Combo5.SetText("P");

  panel.Option4.UserClick();  // option "2", and no tick before the run
  panel.Command3.UserClick();
  EXPECT_EQ(*selections_, 1);
  EXPECT_EQ(LoadedTemplate().path, second);
  EXPECT_EQ(panel.Combo4.ListIndex(), 1);

  panel.Option3.UserClick();
  panel.Command3.UserClick();
  EXPECT_EQ(*selections_, 2);
  EXPECT_EQ(LoadedTemplate().path, first);

  // Option "4" has no template in this profile: said at the click, even when a tick said it
  // already, and nothing runs.
  panel.Option6.UserClick();
  boxes().Expect("環境設定ｴﾗｰ", "ﾚｲｱｳﾄｵﾌﾟｼｮﾝ 4 の部品ﾘｽﾄの書式がありません!!", ui::Answer::kOk);
  loop().Advance(200);
  boxes().Expect("環境設定ｴﾗｰ", "ﾚｲｱｳﾄｵﾌﾟｼｮﾝ 4 の部品ﾘｽﾄの書式がありません!!", ui::Answer::kOk);
  panel.Command3.UserClick();
  EXPECT_TRUE(boxes().Pending().empty());
  EXPECT_EQ(*selections_, 2);
  EXPECT_EQ(LoadedTemplate().path, first);
}

// The shipped layout 10 offers options "1" and "2" (its two templates). A settings file that
// remembers an option the panel does not show (an older panel's "3", an edited file's "7")
// starts with option "1", without a box, and 集計実行 goes on to the range selection; an option
// the panel shows is taken with its template.
TEST_F(RunCommandsTest, ARememberedLayoutOptionThePanelDoesNotShowLeavesOptionOne) {
  UseShippedInstall();
  PutLines("mykey.dat", {"10"});
  OpenDrawing(WriteDrawing("plan.zrw"));
  struct Case {
    const char* remembered;  // the key that is "True"
    const char* selected;    // the option button selected then
    int template_index;
  } cases[] = {
      {"zOption5", "Option3", 0},
      {"zOption9", "Option3", 0},
      {"zOption4", "Option4", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remembered);
    for (int i = 4; i <= 9; ++i) {
      const std::string key = "zOption" + std::to_string(i);
      ASSERT_TRUE(WriteIniValue("InputData", key, key == c.remembered ? "True" : "False"));
    }
    NewSession();
    ComMenu_Form& panel = OpenPanel();
    loop().Advance(600);  // the drawing's first tick restores the settings; later ticks follow
    EXPECT_TRUE(boxes().Log().empty());
    EXPECT_TRUE(panel.FindAs<ui::OptionButton>(c.selected)->Value());
    EXPECT_EQ(panel.Combo4.ListIndex(), c.template_index);
    panel.Text2.SetText("工事");
    const int before = *selections_;
    panel.Command3.UserClick();
    EXPECT_TRUE(boxes().Log().empty());
    EXPECT_EQ(*selections_, before + 1);
  }
}

TEST_F(RunCommandsTest, AProfileWithoutTheLayoutsLineStopsTheTally) {
  struct Case {
    std::vector<std::string> lines;
    const char* says;
  } cases[] = {
      {{}, "ﾚｲｱｳﾄ番号 0 の行がありません!!"},
      {{"4$書式A$f4-1$$012"}, "ﾚｲｱｳﾄ番号 0 の行がありません!!"},
      {{"0"}, "ﾚｲｱｳﾄ番号 0 の出力種別が不正です!!"},
      {{"0$部品明細書$f0-1$$7"}, "ﾚｲｱｳﾄ番号 0 の出力種別が不正です!!"},
  };
  OpenDrawing(WriteDrawing("plan.zrw"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    NewSession();
    PutLines("mylist.dat", c.lines);
    boxes().Expect(kProfileErrorTitle, c.says, ui::Answer::kOk);
    ComMenu_Form& panel = OpenPanel();
    loop().Advance(200);
    panel.Text2.SetText("工事");
    const int before = *selections_;
    boxes().Expect(kProfileErrorTitle, c.says, ui::Answer::kOk);
    panel.Command3.UserClick();
    EXPECT_TRUE(boxes().Pending().empty());
    EXPECT_EQ(*selections_, before) << "the range selection started";
  }
}

TEST_F(RunCommandsTest, TheBusyPanelIgnoresItsRunButtons) {
  OpenDrawing(WriteDrawing("plan.zrw"));
  ComMenu_Form& panel = OpenPanel();
  loop().Advance(200);  // the tick has seen the drawing: a click does not run it first
  panel.Text2.SetText("工事");
  panel.Combo5.AddItem("P");
  {
    // A run holds the forms busy (a template load, a print run): the buttons do nothing, however
    // they are pressed.
    const ui::App::BusyScope run(app(), "");
    panel.Command3_Click();
    panel.Command2_Click();
    panel.Command1_Click();
  }
  EXPECT_EQ(*selections_, 0);
  EXPECT_EQ(*stops_, 0);
  EXPECT_TRUE(boxes().Log().empty());
  panel.Command3.UserClick();
  EXPECT_EQ(*selections_, 1);

  // Clicks let through while a command's callback runs (the cut-plate preparation pumps).
  int& placements = StubCommand("GasetSakuzu", [&panel] {
    panel.Command1.UserClick();
    panel.Command2.UserClick();
    panel.Command3.UserClick();
  });
  PanelRequest().RequestCode = "8";
  loop().Advance(200);
  EXPECT_EQ(placements, 1);
  EXPECT_EQ(*selections_, 1);
  EXPECT_EQ(*stops_, 0);
  EXPECT_THAT(front_end_.errors, ::testing::IsEmpty());
  EXPECT_TRUE(boxes().Log().empty());
}

// 図面読込 asks first: a cancelled dialog, or a cancelled save question for a modified drawing,
// keeps the open drawing. A chosen drawing (blanks and Japanese in its path) is opened and its
// saved inputs are applied on the next tick.
TEST_F(RunCommandsTest, OpeningAnotherDrawingAsksBeforeClosingTheOpenOne) {
  StubOpenCommand();
  const std::string first = WriteDrawing("plan.zrw");
  const std::string second = WriteDrawing("図面 フォルダ/第 2 図.zrw");
  PutLines("図面 フォルダ/第 2 図.ADW", {"stem", "ComMenu_Form&Text2&二番目&"});
  OpenDrawing(first);
  ComMenu_Form& panel = OpenPanel();
  loop().Advance(200);

  dialogs().ExpectOpenFile("");
  panel.Command1.UserClick();
  EXPECT_EQ(engine_.ActiveDocument()->FilePath(), first);
  EXPECT_TRUE(panel.Command1.Enabled());

  engine_.ActiveDocument()->SetModified(true);
  front_end_.QueueSaveAnswer(engine::SaveChoice::kCancel);
  dialogs().ExpectOpenFile(second);
  panel.Command1.UserClick();
  EXPECT_EQ(engine_.ActiveDocument()->FilePath(), first);
  EXPECT_EQ(front_end_.save_questions.size(), 1u);
  EXPECT_EQ(Globals().CurrentDrawingPath, first);

  front_end_.QueueSaveAnswer(engine::SaveChoice::kDiscard);
  dialogs().ExpectOpenFile(second);
  panel.Command1.UserClick();
  ASSERT_NE(engine_.ActiveDocument(), nullptr);
  EXPECT_EQ(engine_.ActiveDocument()->FilePath(), second);
  EXPECT_EQ(engine_.Documents().size(), 1u);
  EXPECT_EQ(*stops_, 3);
  loop().Advance(200);
  EXPECT_EQ(panel.Text2.Text(), "二番目");
  EXPECT_EQ(Globals().CurrentDrawingPath, second);
  EXPECT_TRUE(panel.Command1.Enabled());
}

// A file that cannot be opened is found out before anything is closed, by 図面読込 (its dialog
// answered) as by the opening every other way takes (開く, the script's open): the shown
// drawing stays with its changes, nothing is asked, the engine says why, and the panel's tick
// finds no new drawing.
TEST_F(RunCommandsTest, AFileThatCannotBeOpenedLeavesTheShownDrawingAsItWas) {
  StubOpenCommand();
  const std::string shown_path = WriteDrawing("plan.zrw");
  const std::string not_dxf = Path("binary.dxf");
  std::filesystem::copy_file(std::string(ZELVART_TEST_DATA) + "/dxf/binary.dxf", not_dxf);
  const struct {
    const char* what;
    std::string path;
  } bad_files[] = {
      {"a type the program does not read", PutLines("other.jww", {"jww"})},
      {"missing", Path("gone.dxf")},
      {"not DXF", not_dxf},
      {"a damaged native drawing", PutLines("broken.zrw", {"garbage"})},
  };
  const struct {
    const char* what;
    std::function<void(ComMenu_Form&, const std::string&)> open;
  } entries[] = {
      {"図面読込",
       [this](ComMenu_Form& panel, const std::string& path) {
         dialogs().ExpectOpenFile(path);
         panel.Command1.UserClick();
       }},
      {"OpenDrawingFile",
       [this](ComMenu_Form&, const std::string& path) {
         EXPECT_EQ(OpenDrawingFile(engine_, path), OpenOutcome::kUnreadable);
       }},
  };
  OpenDrawing(shown_path);
  ComMenu_Form& panel = OpenPanel();
  loop().Advance(200);
  engine::EngineDocument* shown = engine_.ActiveDocument();
  engine::EngineElement line;
  line.Define(0, 0, 10, 10);
  shown->AddElement(line, engine::EngineAttributes(0, 1, 1, 1));
  ASSERT_TRUE(shown->IsModified());
  panel.Text2.SetText("typed");
  for (const auto& entry : entries) {
    for (const auto& bad : bad_files) {
      SCOPED_TRACE(std::string(entry.what) + ", " + bad.what);
      const std::size_t reported = front_end_.errors.size();
      entry.open(panel, bad.path);
      EXPECT_EQ(engine_.Documents().size(), 1u);
      ASSERT_EQ(engine_.ActiveDocument(), shown);
      EXPECT_TRUE(shown->IsModified());
      EXPECT_THAT(front_end_.save_questions, ::testing::IsEmpty());
      ASSERT_EQ(front_end_.errors.size(), reported + 1);
      EXPECT_THAT(front_end_.errors.back(),
                  ::testing::HasSubstr("図面を開けませんでした: " + bad.path));
      EXPECT_TRUE(panel.Command1.Enabled());
    }
  }
  loop().Advance(200);
  EXPECT_EQ(panel.Text2.Text(), "typed");
  EXPECT_EQ(Globals().CurrentDrawingPath, shown_path);
  EXPECT_EQ(OpenDrawingFile(engine_, ""), OpenOutcome::kNotOpened);  // opens and closes nothing
  EXPECT_EQ(engine_.ActiveDocument(), shown);
  EXPECT_THAT(front_end_.save_questions, ::testing::IsEmpty());
}

// Every panel action that reads or writes the drawing's inputs, clicked at once after another
// drawing was opened (no tick between), acts on the opened drawing's saved inputs, not on the
// values the panel held for the drawing before.
TEST_F(RunCommandsTest, PanelActionsAtOnceAfterAnOpenSeeTheOpenedDrawingsInputs) {
  StubOpenCommand();
  PutLines("mykey.dat", {"4"});
  PutLines("data/std.kwd", {"SS400&PL&枚&P"});
  PutLines("data/工事名.txt", {"HIST"});
  WriteDrawing("frm/f4-1.zrw");
  WriteDrawing("frm/f4-2.zrw");
  const std::string before = WriteDrawing("before.zrw");
  engine::EngineDocument sheets;
  engine::EngineElement el;
  el.Define(0, 0, 10, 10);
  sheets.BeginGroup("PArea,1");
  sheets.AddElement(el, engine::EngineAttributes(0, 1, 1, 1));
  sheets.EndGroup("PArea,1");
  const std::string opened = Path("opened.zrw");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(opened, engine::io::WriteNative(sheets)));
  const std::string saved_inputs = Path("opened.ADW");

  OpenDrawing(before);
  ComMenu_Form& panel = OpenPanel();
  std::string seen;  // 工事名 as the action found it
  int selections = 0;
  for (const char* dialog : {kPrintDialog, kCsvDialog, kPdfOutput}) {
    SetPanelDialogOpener(dialog, [&] { seen = panel.Text2.Text(); });
  }
  const struct {
    const char* action;
    std::function<void()> act;
    std::function<void()> check;
  } rows[] = {
      {"入力値保存",
       [&] {
         boxes().Expect("保存確認", "入力ﾃﾞｰﾀを保存しました !!", ui::Answer::kOk);
         panel.Command6.UserClick();
       },
       [&] {
         const std::string written = platform::ReadFile(saved_inputs).value_or("");
         const std::size_t at = written.find("ComMenu_Form&Text2&");
         ASSERT_NE(at, std::string::npos);
         EXPECT_EQ(written.substr(at, written.find('\r', at) - at), "ComMenu_Form&Text2&KEEPME&");
       }},
      {"集計実行",
       [&] {
         selections = *selections_;
         panel.Command3.UserClick();
       },
       [&] {
         EXPECT_EQ(*selections_, selections + 1);  // its checks passed on the opened inputs
         EXPECT_EQ(panel.Text2.Text(), "KEEPME");
       }},
      {"印刷", [&] { panel.Command10.UserClick(); }, [&] { EXPECT_EQ(seen, "KEEPME"); }},
      {"CSV出力", [&] { panel.Command47.UserClick(); }, [&] { EXPECT_EQ(seen, "KEEPME"); }},
      {"PDF出力", [&] { panel.Command38.UserClick(); }, [&] { EXPECT_EQ(seen, "KEEPME"); }},
      // The value picked from the history goes into the opened drawing's field and stays.
      {"工事名's history",
       [&] {
         panel.Command11.UserClick();
         StringSelect_Form* picker = app().Loaded<StringSelect_Form>();
         ASSERT_NE(picker, nullptr);
         picker->List1.UserDblClickItem(0);
       },
       [&] {
         loop().Advance(200);
         EXPECT_EQ(panel.Text2.Text(), "HIST");
       }},
      // The option clicked is kept over the option the opened drawing's inputs bring back.
      {"layout option 2", [&] { panel.Option4.UserClick(); },
       [&] {
         EXPECT_EQ(panel.Text2.Text(), "KEEPME");
         EXPECT_TRUE(panel.Option4.Value());
         EXPECT_EQ(ReadIniValue("InputData", "zOption4"), "True");
         loop().Advance(200);
         EXPECT_TRUE(panel.Option4.Value());
         EXPECT_EQ(panel.Combo4.ListIndex(), 1);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.action);
    PutLines("opened.ADW", {"stem", "ComMenu_Form&Text2&KEEPME&"});
    ASSERT_EQ(OpenDrawingFile(engine_, before), OpenOutcome::kOpened);
    loop().Advance(200);
    panel.Text2.SetText("OTHER");
    seen.clear();
    ASSERT_EQ(OpenDrawingFile(engine_, opened), OpenOutcome::kOpened);
    row.act();
    row.check();
    EXPECT_TRUE(boxes().Pending().empty());
  }
}

// A layer a sheet made the target in one drawing is no layer of the next one opened: that one
// takes new elements on its own current layer.
TEST_F(RunCommandsTest, AnOpenedDrawingDrawsOnItsOwnCurrentLayer) {
  StubOpenCommand();
  engine::EngineDocument layered;
  layered.AddLayer("壁");
  layered.AddLayer("M2-0");
  const std::string path = Path("layered.zrw");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, engine::io::WriteNative(layered)));
  OpenDrawing(WriteDrawing("sheet.zrw"));
  Globals().CurrentLayerIndex = 3;  // what a sheet left as the target there
  ASSERT_EQ(OpenDrawingFile(engine_, path), OpenOutcome::kOpened);
  engine::EngineDocument& doc = *engine_.ActiveDocument();
  EXPECT_EQ(TargetLayer(doc), doc.CurrentLayer());
  EXPECT_EQ(doc.GetLayerName(TargetLayer(doc)), "0");
}

TEST_F(RunCommandsTest, EndingAsksAndOffersToSaveAModifiedDrawing) {
  OpenDrawing(WriteDrawing("plan.zrw"));
  ComMenu_Form& panel = OpenPanel();
  panel.Text2.SetText("工事");

  boxes().Expect("終了確認", "終了します !!", ui::Answer::kNo);
  panel.Command2.UserClick();
  EXPECT_EQ(*stops_, 1);
  EXPECT_FALSE(app().Ended());
  EXPECT_NE(engine_.ActiveDocument(), nullptr);
  EXPECT_GE(FindFormStateRecord("ComMenu_Form", "Text2"), 0);

  engine_.ActiveDocument()->SetModified(true);
  front_end_.QueueSaveAnswer(engine::SaveChoice::kCancel);
  boxes().Expect("終了確認", "終了します !!", ui::Answer::kYes);
  panel.Command2.UserClick();
  EXPECT_FALSE(app().Ended());
  EXPECT_NE(engine_.ActiveDocument(), nullptr);

  front_end_.QueueSaveAnswer(engine::SaveChoice::kDiscard);
  boxes().Expect("終了確認", "終了します !!", ui::Answer::kYes);
  panel.Command2.UserClick();
  EXPECT_TRUE(app().Ended());
  EXPECT_EQ(engine_.ActiveDocument(), nullptr);
}

// Every drawing open is offered for saving as the program ends, not only the one shown: a cancel
// for a drawing behind the shown one keeps the program running with that drawing open.
TEST_F(RunCommandsTest, EndingAsksAboutEveryModifiedDrawingNotOnlyTheShownOne) {
  engine::EngineDocument& behind = OpenDrawing(WriteDrawing("a.zrw"));
  behind.SetModified(true);
  engine::EngineDocument& shown = OpenDrawing(WriteDrawing("b.zrw"));
  ASSERT_EQ(engine_.ActiveDocument(), &shown);
  ComMenu_Form& panel = OpenPanel();
  panel.Text2.SetText("工事");

  front_end_.QueueSaveAnswer(engine::SaveChoice::kCancel);
  boxes().Expect("終了確認", "終了します !!", ui::Answer::kYes);
  panel.Command2.UserClick();
  EXPECT_EQ(front_end_.save_questions, std::vector<std::string>{Path("a.zrw")});
  EXPECT_FALSE(app().Ended());
  EXPECT_EQ(engine_.Documents(), std::vector<engine::EngineDocument*>{&behind});

  front_end_.QueueSaveAnswer(engine::SaveChoice::kDiscard);
  boxes().Expect("終了確認", "終了します !!", ui::Answer::kYes);
  panel.Command2.UserClick();
  EXPECT_TRUE(app().Ended());
  EXPECT_TRUE(engine_.Documents().empty());
}

TEST_F(RunCommandsTest, SavingInputsWritesBesideTheDrawing) {
  ComMenu_Form& panel = OpenPanel();
  panel.Command6.UserClick();  // no drawing: nothing written, no message
  EXPECT_TRUE(boxes().Log().empty());
  const std::string path = WriteDrawing("a.b/plan.zrw");
  OpenDrawing(path);
  panel.Text2.SetText("A,B$C&D");
  boxes().Expect("保存確認", "入力ﾃﾞｰﾀを保存しました !!", ui::Answer::kOk);
  panel.Command6.UserClick();
  ASSERT_TRUE(platform::FileExists(Path("a.b/plan.ADW")));
  panel.Text2.SetText("");
  EXPECT_TRUE(panel.ApplyDrawingInputs(path));
  EXPECT_EQ(panel.Text2.Text(), "A,B$C&D");
}

}  // namespace
}  // namespace zelvart::testing
