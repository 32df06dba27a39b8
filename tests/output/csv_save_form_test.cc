// Tests of the CSV save dialog: the lines written (column choice of layout 10, narrow
// characters, the count's "枚"), the file itself as a CSV reader sees it, and the refusals and
// failures that leave the dialog open and the files and settings as they were.
#include "output/csv_save_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <functional>
#include <string>
#include <vector>

#include "host/host_test_env.h"
#include "host/ini_access.h"
#include "output/drawing_changes.h"
#include "output/output_connection.h"
#include "panel/com_menu_form.h"
#include "panel/panel_dialogs.h"
#include "panel/panel_request.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/command_output.h"

namespace zelvart {
namespace {

const std::vector<std::string> kHeader10 = {"ﾏｰｸ",    "材質", "板厚", "横",     "縦",   "枚数",
                                            "ﾃﾞｰﾀ",   "孔",   "ﾒｯｷ",  "先ﾒｯｷ",  "開先", "ｼｮｯﾄ",
                                            "罫書き", "曲げ", "重量", "NET重量"};

TEST(CsvFileLinesTest, ConversionsApplyToTheirLines) {
  CsvTable table;
  table.block = "3";
  table.lines = {"工事Ａ",
                 "2026/12/12",
                 platform::Join(kHeader10, ","),
                 "G1,ＳＳ４００,12,300,200,2枚,d,h,m,pm,b,s,k,c,10.5,9.8",
                 "",
                 "枚,1枚，Ａ",
                 ""};
  struct Case {
    const char* what;
    CsvOptions options;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"other layouts: as stored", {false, false, false, false}, table.lines},
      {"layout 10, all columns", {true, false, false, true}, table.lines},
      {"layout 10, main columns",
       {true, false, false, false},
       {"工事Ａ", "2026/12/12", "ﾏｰｸ,材質,板厚,横,縦,枚数,重量,NET重量,",
        "G1,ＳＳ４００,12,300,200,2枚,10.5,9.8,", "", "枚,1枚，Ａ,", ""}},
      {"narrow rows, the header and heads kept",
       {false, true, false, false},
       {"工事Ａ", "2026/12/12", table.lines[2], "G1,SS400,12,300,200,2枚,d,h,m,pm,b,s,k,c,10.5,9.8",
        "", "枚,1枚，A", ""}},
      {"first 枚 of a row removed",
       {false, false, true, false},
       {"工事Ａ", "2026/12/12", table.lines[2],
        "G1,ＳＳ４００,12,300,200,2,d,h,m,pm,b,s,k,c,10.5,9.8", "", ",1枚，Ａ", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CsvFileLines(table, c.options), c.lines);
  }
  // A header without "重量" keeps every column.
  CsvTable plain{"1", {"p", "d", "a,b,c,d,e,f,g,h", "1,2,3,4,5,6,7,8"}};
  EXPECT_EQ(CsvFileLines(plain, {true, false, false, false})[3], "1,2,3,4,5,6,7,8,");
}

class CsvSaveFormTest : public testing::HostTest {
 protected:
  CsvSaveFormTest() {
    SetTarget("図面");
    ConnectOutputDialogs();
    platform::CreateFolders(out);
    WriteOutputItem(doc, "PArea,3 [A-1],420,297,0,0", 1, 1);
    WriteOutputItem(doc, "PArea,1,210,297,1000,0", 1, 1);
    WriteOutputItem(doc, "PArea,4 [B],420,297,2000,0", 1, 1);
    WriteOutputItem(doc, CsvTableName(4, {{"工事"}, {"d"}, {"ﾏｰｸ"}, {"B1"}}), 1, 1);
    WriteOutputItem(doc, CsvTableName(3, rows), 1, 1);
  }
  ~CsvSaveFormTest() override { ClearPanelDialogOpeners(); }

  CsvSave_Form& Open() {
    EXPECT_TRUE(OpenPanelDialog(kCsvDialog));
    CsvSave_Form* form = forms.Loaded<CsvSave_Form>();
    EXPECT_NE(form, nullptr);
    return *form;
  }
  bool IsOpen() const { return forms.Loaded<CsvSave_Form>() != nullptr; }
  engine::EngineDocument& doc = NewDrawing("a.zrw");
  std::string out = folder.File("out");
  std::vector<std::vector<std::string>> rows = {
      {"工事 A"},
      {"2026/12/12"},
      kHeader10,
      {"G1", "SS400", "12", "300", "200", "2枚", "", "", "", "", "", "", "", "", "10.5", "9.8"},
      {"G2", "SM490,A", "9", "100", "50", "1枚", "", "", "", "", "", "", "", "", "0.4", "0.3"}};
};

TEST_F(CsvSaveFormTest, SavesTheChosenBlocksTableAsACsvReaderReadsIt) {
  Globals().LayoutNumber = 10;
  WriteIniValue("InputData", "CsvHolder", "  " + out + "  ");
  WriteIniValue("InputData", "InputData_Check2", "1");
  CsvSave_Form& form = Open();
  EXPECT_TRUE(form.Check1.Visible());
  EXPECT_EQ(form.Check2.Value(), ui::CheckBox::kChecked);
  EXPECT_EQ(form.List1.ListCount(), 3);
  // The sheet's own project name, from its table, with its block number.
  EXPECT_EQ(form.Text1.Text(), "工事 A[3]");
  form.Text1.SetText("sheet");
  boxes.Expect("確認", kCsvSavedMessage, ui::Answer::kOk);
  form.Command10.UserClick();
  EXPECT_FALSE(IsOpen());
  const std::string path = platform::JoinPath(out, "sheet.csv");
  const std::string bytes = platform::ReadFile(path).value_or("");
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\r\n\r\n");  // the empty last line
  const std::string read = zelvart::testing::RunCommandLine(
                               "python3 -c \"import csv,sys\n"
                               "with open(sys.argv[1], encoding='cp932', newline='') as f:\n"
                               "  for r in csv.reader(f): print(len(r), '|'.join(r))\" '" +
                               path + "'")
                               .output;
  EXPECT_EQ(read,
            "1 工事 A\n1 2026/12/12\n9 ﾏｰｸ|材質|板厚|横|縦|枚数|重量|NET重量|\n"
            "9 G1|SS400|12|300|200|2|10.5|9.8|\n9 G2|SM490，A|9|100|50|1|0.4|0.3|\n0 \n");
  // The folder is remembered as typed, the boxes as they were.
  EXPECT_EQ(ReadIniValue("InputData", "CsvHolder"), "  " + out + "  ");
  EXPECT_EQ(ReadIniValue("InputData", "InputData_Check2"), "1");
  EXPECT_EQ(ReadIniValue("InputData", "InputData_Check3"), "0");
}

// The dialog leaves a layout-8 sheet's page lists alone: opening and saving keep a pending
// cut-plate placement's page lists, and a sheet drawn while the dialog is open keeps its own.
TEST_F(CsvSaveFormTest, KeepsItsTableNamesApartFromTheCutPlatePageLists) {
  Globals().LayoutNumber = 8;
  PanelRequest().PagePlateLists = "0,1$2";
  CsvSave_Form& form = Open();
  EXPECT_EQ(PanelRequest().PagePlateLists, "0,1$2");
  PanelRequest().PagePlateLists = "3$4";  // the next sheet's
  form.Text2.SetText(out);
  form.Text1.SetText("sheet");
  boxes.Expect("確認", kCsvSavedMessage, ui::Answer::kOk);
  form.Command10.UserClick();
  EXPECT_TRUE(platform::FileExists(platform::JoinPath(out, "sheet.csv")));
  EXPECT_EQ(PanelRequest().PagePlateLists, "3$4");
}

// Another drawing shown while the dialog is open (no tick of the panel between): saving lists
// that drawing's sheets again and writes nothing; its own block is then saved from its table.
TEST_F(CsvSaveFormTest, AnotherDrawingShownIsListedBeforeAnythingIsSaved) {
  CsvSave_Form& form = Open();
  ASSERT_EQ(form.List1.ListCount(), 3);
  engine::EngineDocument& other = NewDrawing("b.zrw");
  WriteOutputItem(other, "PArea,6 [C],420,297,0,0", 1, 1);
  WriteOutputItem(other, CsvTableName(6, {{"p"}, {"d"}, {"h"}, {"C1"}}), 1, 1);
  form.Text2.SetText(out);
  form.Text1.SetText("stale");
  form.Command10.UserClick();
  EXPECT_TRUE(IsOpen());
  EXPECT_FALSE(platform::FileExists(platform::JoinPath(out, "stale.csv")));
  ASSERT_EQ(form.List1.ListCount(), 1);
  EXPECT_EQ(form.Text1.Text(), "p[6]");
  boxes.Expect("確認", kCsvSavedMessage, ui::Answer::kOk);
  form.Command10.UserClick();
  EXPECT_EQ(platform::ReadFile(platform::JoinPath(out, "p[6].csv")).value_or(""),
            platform::EncodeCp932("p\r\nd\r\nh\r\nC1\r\n\r\n").bytes);
}

// A change of the drawing listed (an edit, undo or redo, no tick of the panel between) that
// leaves its sheets as listed saves at once; one that changed them lists them again and saves
// nothing; with no sheet left, another drawing without one shown or no drawing open, it says
// there is nothing to save.
TEST_F(CsvSaveFormTest, AChangedDrawingIsListedAgainBeforeAnythingIsSaved) {
  using testing::SheetsLeft;
  const auto draw_sheet = [](engine::EngineDocument& d) {
    WriteOutputItem(d, "PArea,7 [D],420,297,500,0", 1, 1);
    WriteOutputItem(d, CsvTableName(7, {{"p"}, {"d"}, {"h"}, {"D1"}}), 1, 1);
  };
  int round = 0;
  for (const testing::DrawingChange& c : testing::DrawingChanges(
           draw_sheet, [this] { NewDrawing("empty.zrw"); },
           [this] { testing::CloseEveryDrawing(engine); })) {
    SCOPED_TRACE(c.what);
    engine::EngineDocument& d = NewDrawing("sheet.zrw");
    WriteOutputItem(d, "PArea,6 [C],420,297,0,0", 1, 1);
    WriteOutputItem(d, CsvTableName(6, {{"p"}, {"d"}, {"h"}, {"C1"}}), 1, 1);
    d.CommitEdit();
    CsvSave_Form& form = Open();
    ASSERT_EQ(form.List1.ListCount(), 1);
    const std::string name = "sheet" + std::to_string(++round);
    form.Text2.SetText(out);
    form.Text1.SetText(name);
    c.change(d);
    const bool saved = c.left == SheetsLeft::kAsListed;
    if (saved) boxes.Expect("確認", kCsvSavedMessage, ui::Answer::kOk);
    if (c.left == SheetsLeft::kNone) boxes.Expect("警告", kCsvNoDataMessage, ui::Answer::kOk);
    form.Command10.UserClick();
    EXPECT_EQ(platform::FileExists(platform::JoinPath(out, name + ".csv")), saved);
    ASSERT_EQ(IsOpen(), !saved);
    if (IsOpen()) {
      EXPECT_EQ(form.List1.ListCount(), c.left == SheetsLeft::kOthers ? 2 : 0);
      form.UserClose();
    }
  }
}

// The file name the user typed for a sheet stays while the sheet stands (another sheet drawn)
// and when it comes back (undo, redo, as the window runs them), with or without the panel's tick
// between; a choice the user made while it was away (another entry clicked, a name typed for
// it) goes over it.
TEST_F(CsvSaveFormTest, ATypedNameStaysWhileItsSheetStandsOrComesBack) {
  ComMenu_Form& panel = testing::LivePanel(forms, folder.path());
  using Steps = std::function<void(engine::EngineDocument&, CsvSave_Form&)>;
  const auto undo = [this](engine::EngineDocument& d, CsvSave_Form&) {
    testing::UndoInView(engine, d);
  };
  const auto redo = [this](engine::EngineDocument& d, CsvSave_Form&) {
    testing::RedoInView(engine, d);
  };
  const auto tick = [&panel](engine::EngineDocument&, CsvSave_Form&) { testing::Tick(panel); };
  struct Case {
    const char* what;
    std::vector<Steps> steps;
    const char* saved_as;
    const char* project;  // the first line of the file: whose table it is
  };
  const Case cases[] = {
      {"undone and redone, no tick between", {undo, redo}, "mine", "q"},
      {"undone and redone, a tick after each", {undo, tick, redo, tick}, "mine", "q"},
      {"another sheet drawn, a tick after",
       {[](engine::EngineDocument& d, CsvSave_Form&) {
          WriteOutputItem(d, "PArea,8 [E],420,297,1000,0", 1, 1);
          WriteOutputItem(d, CsvTableName(8, {{"r"}, {"d"}, {"h"}, {"E1"}}), 1, 1);
        },
        tick},
       "mine",
       "q"},
      {"the other clicked while it was away",
       {undo, tick, [](engine::EngineDocument&, CsvSave_Form& f) { f.List1.UserSelect(0); }, redo,
        tick},
       "p[6]",
       "p"},
      {"a name typed for the other while it was away",
       {undo, tick, [](engine::EngineDocument&, CsvSave_Form& f) { f.Text1.SetText("other"); },
        redo, tick},
       "other",
       "p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::EngineDocument& d = NewDrawing("sheets.zrw");
    WriteOutputItem(d, "PArea,6 [C],420,297,0,0", 1, 1);
    WriteOutputItem(d, CsvTableName(6, {{"p"}, {"d"}, {"h"}, {"C1"}}), 1, 1);
    d.CommitEdit();
    WriteOutputItem(d, "PArea,7 [D],420,297,500,0", 1, 1);
    WriteOutputItem(d, CsvTableName(7, {{"q"}, {"d"}, {"h"}, {"D1"}}), 1, 1);
    d.CommitEdit();
    testing::Tick(panel);
    CsvSave_Form& form = Open();
    form.List1.UserSelect(1);
    form.Text2.SetText(out);
    form.Text1.SetText("mine");
    for (const Steps& step : c.steps) step(d, form);
    EXPECT_EQ(form.Text1.Text(), c.saved_as);
    boxes.Expect("確認", kCsvSavedMessage, ui::Answer::kOk);
    form.Command10.UserClick();
    const std::string path = platform::JoinPath(out, std::string(c.saved_as) + ".csv");
    EXPECT_EQ(platform::ReadFile(path).value_or("").substr(0, 3), std::string(c.project) + "\r\n");
    std::filesystem::remove(path);
    EXPECT_FALSE(IsOpen());
  }
}

// With every drawing closed, the panel's tick takes the closed drawing's sheets and the name
// proposed for one out of the dialog, and CSV保存 says there is nothing to save. A name typed for
// a sheet is not given to the same sheet of a drawing shown next (the file opened again).
TEST_F(CsvSaveFormTest, NothingOfAClosedDrawingStays) {
  ComMenu_Form& panel = testing::LivePanel(forms, folder.path());
  const auto sheets = [this](engine::EngineDocument& d) {
    WriteOutputItem(d, "PArea,3 [A-1],420,297,0,0", 1, 1);
    WriteOutputItem(d, CsvTableName(3, rows), 1, 1);
  };
  testing::Tick(panel);
  CsvSave_Form& form = Open();
  ASSERT_EQ(form.Text1.Text(), "工事 A[3]");
  form.Text2.SetText(out);
  testing::CloseEveryDrawing(engine);
  testing::Tick(panel);
  EXPECT_EQ(form.List1.ListCount(), 0);
  EXPECT_EQ(form.Text1.Text(), "");
  boxes.Expect("警告", kCsvNoDataMessage, ui::Answer::kOk);
  form.Command10.UserClick();
  ASSERT_TRUE(IsOpen());

  sheets(NewDrawing("a.zrw"));
  testing::Tick(panel);
  ASSERT_EQ(form.Text1.Text(), "工事 A[3]");
  form.Text1.SetText("mine");
  testing::CloseEveryDrawing(engine);
  sheets(NewDrawing("a.zrw"));
  testing::Tick(panel);
  EXPECT_EQ(form.Text1.Text(), "工事 A[3]");
}

TEST_F(CsvSaveFormTest, RefusalsAndFailuresLeaveTheDialogOpenAndNothingWritten) {
  platform::CreateFolders(platform::JoinPath(out, "taken.csv"));  // a folder holds the name
  struct Case {
    const char* what;
    std::string folder, name;
    int entry;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"missing folder", folder.File("nowhere"), "a", 0, "ｴﾗｰ報告", kCsvNoFolderMessage},
      {"folder is a file", folder.File("a.zrw.txt"), "a", 0, "ｴﾗｰ報告", kCsvNoFolderMessage},
      {"extension given", out, "abc.Csv", 0, "ｴﾗｰ報告", kCsvNoExtensionMessage},
      {"path in the name", out, "../a", 0, "ｴﾗｰ報告", kCsvBadNameMessage},
      {"no table for the block", out, "a", 1, "警告", kCsvNoDataMessage},
      {"write fails", out, "taken", 0, "ｴﾗｰ報告", kCsvWriteFailedMessage},
      // Another name of an open drawing's file: not even asked about.
      {"a link to a drawing", out, "linked", 0, "ｴﾗｰ報告", "開いている図面のﾌｧｲﾙです"},
      {"a hard link of a drawing", out, "second", 0, "ｴﾗｰ報告", "開いている図面のﾌｧｲﾙです"},
  };
  platform::WriteFileKeepingOldBytes(folder.File("a.zrw.txt"), "x");
  const std::string drawing = folder.Put("plan.zrw", "drawing");
  NewDrawing(drawing);
  engine.Activate(&doc);
  std::filesystem::create_symlink(drawing, platform::JoinPath(out, "linked.csv"));
  std::filesystem::create_hard_link(drawing, platform::JoinPath(out, "second.csv"));
  CsvSave_Form& form = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.List1.UserSelect(c.entry);
    form.Text2.SetText(c.folder);
    form.Text1.SetText(c.name);
    boxes.Expect(c.title, c.message, ui::Answer::kOk);
    form.Command10.UserClick();
    EXPECT_TRUE(IsOpen());
  }
  EXPECT_EQ(ReadIniValue("InputData", "CsvHolder"), "");
  EXPECT_FALSE(platform::FileExists(platform::JoinPath(out, "a.csv")));
  EXPECT_EQ(platform::ReadFile(drawing).value_or(""), "drawing");
  // Empty name or folder: ignored without a message.
  form.Text1.SetText("  ");
  form.Command10.UserClick();
  EXPECT_TRUE(IsOpen());
}

TEST_F(CsvSaveFormTest, AnExistingFileIsReplacedOnlyAfterYes) {
  const std::string path = platform::JoinPath(out, "keep.csv");
  platform::WriteFileKeepingOldBytes(path, "old");
  CsvSave_Form& form = Open();
  form.Text2.SetText(out + "/");
  form.Text1.SetText("keep");
  boxes.Expect("上書き保存確認", kCsvOverwriteQuestion, ui::Answer::kNo);
  form.Command10.UserClick();
  EXPECT_EQ(platform::ReadFile(path).value_or(""), "old");
  EXPECT_EQ(ui::DefaultAnswer(boxes.Log().back().request), ui::Answer::kNo) << "Enter replaces it";
  ASSERT_TRUE(IsOpen());
  boxes.Expect("上書き保存確認", kCsvOverwriteQuestion, ui::Answer::kYes);
  boxes.Expect("確認", kCsvSavedMessage, ui::Answer::kOk);
  form.Command10.UserClick();
  EXPECT_NE(platform::ReadFile(path).value_or("old"), "old");
}

TEST_F(CsvSaveFormTest, CharactersWithoutACodePageFormAreCounted) {
  WriteOutputItem(doc, "PArea,9 [U],420,297,0,0", 1, 1);
  WriteOutputItem(doc, CsvTableName(9, {{"p"}, {"d"}, {"h"}, {"😀,€"}}), 1, 1);
  CsvSave_Form& form = Open();
  form.List1.UserSelect(3);
  form.Text2.SetText(out);
  form.Text1.SetText("u");
  boxes.Expect("警告", "CSVﾌｧｲﾙに書けない文字を\"?\"にしました!! (2文字)", ui::Answer::kOk);
  boxes.Expect("確認", kCsvSavedMessage, ui::Answer::kOk);
  form.Command10.UserClick();
  EXPECT_EQ(platform::ReadFile(platform::JoinPath(out, "u.csv")).value_or(""),
            platform::EncodeCp932("p\r\nd\r\nh\r\n?，?\r\n\r\n").bytes);
}

// The name proposed for a sheet is its own project name (trimmed, as the sheet drew it), not the
// panel's box, which may hold another since; only a sheet without a table (nothing to save)
// takes the box's, and the parts list (no "[") none.
TEST_F(CsvSaveFormTest, TheProposedNameIsTheSheetsOwnProjectName) {
  platform::WriteFileKeepingOldBytes(folder.File("mykey.dat"),
                                     platform::JoinFileLines({"0"}).bytes);
  platform::WriteFileKeepingOldBytes(folder.File("mylist.dat"),
                                     platform::JoinFileLines({"0$$$$0"}).bytes);
  forms.Get<ComMenu_Form>().Text2.SetText(" 工事B ");
  WriteOutputItem(doc, "PArea,7 [D],420,297,3000,0", 1, 1);
  WriteOutputItem(doc, CsvTableName(7, {{" 工事Ａ "}, {"d"}, {"ﾏｰｸ"}, {"D1"}}), 1, 1);
  WriteOutputItem(doc, "PArea,8 [E],420,297,4000,0", 1, 1);
  // Layout 11's project line is "工事名" and the name.
  WriteOutputItem(doc, "PArea,11 [H],420,297,5000,0", 1, 1);
  WriteOutputItem(doc, CsvTableName(11, {{"工事名", " 工事Ｃ "}, {"名称", "ﾏｰｸ"}, {"", "H1"}}), 1,
                  1);
  // "^" and "!" split nothing and stay as typed.
  WriteOutputItem(doc, "PArea,12 [I],420,297,6000,0", 1, 1);
  WriteOutputItem(doc, CsvTableName(12, {{"梁^継手!"}, {"d"}, {"ﾏｰｸ"}, {"I1"}}), 1, 1);
  CsvSave_Form& form = Open();
  const struct {
    const char* entry;
    const char* name;
  } kCases[] = {{"7 [D]", "工事Ａ[7]"}, {"8 [E]", "工事B[8]"},    {"1", ""},
                {"4 [B]", "工事[4]"},   {"11 [H]", "工事Ｃ[11]"}, {"12 [I]", "梁^継手![12]"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.entry);
    int index = -1;
    for (int i = 0; i < form.List1.ListCount(); ++i) {
      if (form.List1.List(i).starts_with(std::string(c.entry) + " ")) index = i;
    }
    ASSERT_GE(index, 0);
    form.List1.UserSelect(index);
    EXPECT_EQ(form.Text1.Text(), c.name);
  }
}

// A table whose values hold "!" (written as typed) is read whole: the sheet's own name is
// proposed and every line is saved.
TEST_F(CsvSaveFormTest, ATableHoldingTheListSeparatorIsSavedWhole) {
  Globals().LayoutNumber = 8;
  WriteOutputItem(doc, "PArea,9 [F],420,297,5000,0", 1, 1);
  WriteOutputItem(doc, "CArea9$梁!継手$d$ﾏｰｸ,材質$F1!,SS400$", 1, 1);
  WriteOutputItem(doc, CsvTableName(2, {{"a"}}), 1, 1);
  WriteOutputItem(doc, "PArea,2 [G],420,297,6000,0", 1, 1);
  CsvSave_Form& form = Open();
  int index = -1;
  for (int i = 0; i < form.List1.ListCount(); ++i) {
    if (form.List1.List(i).starts_with("9 [F] ")) index = i;
  }
  ASSERT_GE(index, 0);
  form.List1.UserSelect(index);
  EXPECT_EQ(form.Text1.Text(), "梁!継手[9]");
  form.Text2.SetText(out);
  boxes.Expect("確認", kCsvSavedMessage, ui::Answer::kOk);
  form.Command10.UserClick();
  EXPECT_EQ(platform::ReadFile(platform::JoinPath(out, "梁!継手[9].csv")),
            platform::JoinFileLines({"梁!継手", "d", "ﾏｰｸ,材質", "F1!,SS400", ""}).bytes);
}

TEST_F(CsvSaveFormTest, OtherLayoutsHideTheChecksAndClosingClearsTheHighlight) {
  // The panel (layout 0) holds the project name.
  platform::WriteFileKeepingOldBytes(folder.File("mykey.dat"),
                                     platform::JoinFileLines({"0"}).bytes);
  platform::WriteFileKeepingOldBytes(folder.File("mylist.dat"),
                                     platform::JoinFileLines({"0$$$$0"}).bytes);
  forms.Get<ComMenu_Form>().Text2.SetText(" ABC ");
  CsvSave_Form& form = Open();
  EXPECT_EQ(form.Text1.Text(), "工事 A[3]");
  EXPECT_FALSE(form.Check1.Visible());
  EXPECT_FALSE(form.Check3.Visible());
  form.List1.UserSelect(2);
  EXPECT_EQ(form.Text1.Text(), "工事[4]");
  form.UserClose();
  EXPECT_TRUE(doc.GatherSignedEntys(1).Ids().empty());
}

}  // namespace
}  // namespace zelvart
