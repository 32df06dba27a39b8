// End-to-end runs of the built program: zelvart --script on drawings under tests/data/, with a
// scratch program folder; the exit code, the messages and the files written are checked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program_folder.h"
#include "engine/io/drawing_files.h"
#include "platform/files.h"
#include "platform/temp_dir.h"
#include "sheets/frame/output_items.h"
#include "support/command_output.h"

namespace zelvart {
namespace {

using zelvart::testing::ProgramFolder;
using zelvart::testing::TempDir;

std::string Data(const std::string& name) { return std::string(ZELVART_TEST_DATA) + "/" + name; }

struct Outcome {
  int exit_code = -1;
  std::string output;  // standard output and error
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command line (standard error joined to standard output).
Outcome RunCommand(const std::string& command_line) {
  const zelvart::testing::CommandOutput run =
      zelvart::testing::RunCommandLine(command_line + " 2>&1");
  return {run.exit_code, run.output};
}

// `env` is put in front of the command (for example to take the display away).
Outcome Zelvart(const std::string& args, const std::string& env = "") {
  return RunCommand(env + Quote(ZELVART_BINARY) + " " + args);
}

class EndToEndTest : public ::testing::Test {
 protected:
  Outcome Script(const std::string& script, const std::string& drawing) {
    std::string path = dir.Put("run.txt", script);
    return Zelvart("--app-folder " + Quote(app.path()) + " --script " + Quote(path) + " " +
                   Quote(drawing));
  }
  ProgramFolder app;  // a copy of the shipped program folder
  TempDir dir;
};

TEST_F(EndToEndTest, OpensADrawingZoomsEditsUndoesAndCloses) {
  std::string edited = dir.File("edited.zrw");
  std::string undone = dir.File("undone.dxf");
  std::string redone = dir.File("redone.zrw");
  Outcome run = Script(
      "exec _ZOOM\n"
      "expect prompt 隅点１を指示\n"
      "point -50 -50\n"
      "expect prompt 隅点２を指示\n"
      "point 350 350\n"
      "button 0\n"
      "exec _BASEVIEW\n"
      "draw line 0 0 300 300\n"
      "save " +
          edited +
          "\n"
          "exec _UNDO\n"
          "save " +
          undone +
          "\n"
          "exec _REDO\n"
          "save " +
          redone +
          "\n"
          // The copies leave the edits unsaved: the test's drawing is not written.
          "answer discard\n"
          "close\n",
      Data("dxf/r12_polyline_plate.dxf"));
  ASSERT_EQ(run.exit_code, 0) << run.output;
  for (auto [path, count] : {std::pair{edited, 10}, {undone, 9}, {redone, 10}}) {
    SCOPED_TRACE(path);
    engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(path);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.document->LiveElementCount(), count);
  }
  // The settings file and the history files were made in the program folder.
  EXPECT_NE(TempDir::Get(app.File("ZelvartPro.INI")).find("SaveHolderName="), std::string::npos);
  EXPECT_EQ(TempDir::Get(app.File("data/工事名.txt")), "\r\n");
}

TEST_F(EndToEndTest, MissingDrawingEndsWithTheMessageAndANonZeroCode) {
  Outcome run = Script("exec _ZOOM\n", dir.File("nothing here.dxf"));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("ﾌｧｲﾙが存在しません <" + dir.File("nothing here.dxf") + ">"),
            std::string::npos)
      << run.output;
  // A folder is there: the message says what it is rather than that nothing is.
  std::filesystem::create_directory(dir.File("plans.zrw"));
  run = Script("exec _ZOOM\n", dir.File("plans.zrw"));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("ﾌｫﾙﾀﾞは図面として開けません <" + dir.File("plans.zrw") + ">"),
            std::string::npos)
      << run.output;
}

TEST_F(EndToEndTest, ScriptErrorsGiveTheLineAndCode2) {
  Outcome run = Script("exec _BASEVIEW\n\nwobble\n", Data("dxf/r12_polyline_plate.dxf"));
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("run.txt:3: unknown action \"wobble\""), std::string::npos)
      << run.output;
  EXPECT_EQ(Zelvart("--script " + Quote(dir.File("none.txt"))).exit_code, 2);
}

TEST_F(EndToEndTest, CommandLineHelpVersionWindowAndUsage) {
  Outcome help = Zelvart("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
  Outcome version = Zelvart("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output.rfind("zelvart ", 0), 0u);
  // Without a display the window cannot open: a message and code 3, never a hang.
  Outcome window = Zelvart(Quote(Data("dxf/r12_polyline_plate.dxf")),
                           "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ");
  EXPECT_EQ(window.exit_code, 3);
  EXPECT_NE(window.output.find("--script"), std::string::npos);
  EXPECT_EQ(Zelvart("--frobnicate").exit_code, 64);
  EXPECT_EQ(Zelvart("--app-folder " + Quote(dir.File("no such folder")) + " --script x").exit_code,
            64);
}

// Opening a drawing does not change it: however it was opened (and with the import scale, the
// first zoom and saved inputs applied by the panel's first ticks), closing asks nothing.
TEST_F(EndToEndTest, EveryWayOfOpeningLeavesTheDrawingUnmodified) {
  const std::string dxf = dir.Put("plan.dxf", TempDir::Get(Data("dxf/r12_polyline_plate.dxf")));
  const std::string zrw = dir.Put("rich.zrw", TempDir::Get(Data("zrw/rich_v1.zrw")));
  const std::string with_inputs =
      dir.Put("inputs.dxf", TempDir::Get(Data("dxf/r12_polyline_plate.dxf")));
  // Saved inputs beside a drawing (入力値保存), read back when it opens.
  Outcome saved = Script(
      "set ComMenu_Form.Text2 工事A\nexpect box 保存確認 入力ﾃﾞｰﾀを保存しました answer ok\n"
      "click ComMenu_Form.Command6\nclose\n",
      with_inputs);
  ASSERT_EQ(saved.exit_code, 0) << saved.output;
  ASSERT_TRUE(std::filesystem::exists(dir.File("inputs.ADW")));
  struct Case {
    const char* way;
    std::string drawing;
    std::string script;
  } cases[] = {
      {"DXF on the command line", dxf, ""},
      {"native drawing on the command line", zrw, ""},
      {"DXF with saved inputs", with_inputs, ""},
      {"start-up open dialog", "", "expect dialog open " + dxf + "\n"},
      {"open line", zrw, "open " + dxf + "\n"},
      {"panel's 図面読込", zrw, "expect dialog open " + dxf + "\nclick ComMenu_Form.Command1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Outcome run = Script(c.script + "advance 1000\nclose\n", c.drawing);
    EXPECT_EQ(run.exit_code, 0) << run.output;
  }
}

// 名前を付けて保存 makes the saved file the drawing's own: the next 上書き保存 writes it, never
// the file first opened; the DXF filter with a bare name writes name.dxf as DXF.
TEST_F(EndToEndTest, SaveAsThenSaveWritesTheNewFileInTheChosenType) {
  const std::string original = TempDir::Get(Data("dxf/r12_polyline_plate.dxf"));
  const std::string opened = dir.Put("opened.dxf", original);
  const std::string bare = dir.File("copy");
  Outcome run = Script(
      "draw line 0 0 300 300\n"
      "file saveas dxf " +
          bare +
          "\n"
          "draw line 0 0 300 0\n"
          "file save\n"
          "file saveas zrw " +
          dir.File("native") +
          "\n"
          "close\n",
      opened);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(TempDir::Get(opened), original) << "the opened drawing was rewritten";
  EXPECT_FALSE(std::filesystem::exists(bare));
  const std::string dxf_bytes = TempDir::Get(bare + ".dxf");
  EXPECT_NE(dxf_bytes.find("SECTION"), std::string::npos) << "written as DXF";
  engine::io::OpenDrawingResult first = engine::io::OpenDrawing(Data("dxf/r12_polyline_plate.dxf"));
  ASSERT_TRUE(first.ok());
  for (const std::string& path : {bare + ".dxf", dir.File("native.zrw")}) {
    SCOPED_TRACE(path);
    engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(path);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.document->LiveElementCount(), first.document->LiveElementCount() + 2);
  }
}

// 名前を付けて保存 writes the type its name says: a name of a type the program cannot write is
// refused with the save's box and nothing is written; any other extension gets the chosen
// type's; a drawing type's name keeps its own.
TEST_F(EndToEndTest, SaveAsWritesOnlyWhatTheNameSays) {
  const std::string opened =
      dir.Put("opened.dxf", TempDir::Get(Data("dxf/r12_polyline_plate.dxf")));
  struct Case {
    std::string filter, name, written, refused;  // refused: the type the box names
  } cases[] = {
      {"zrw", "plan.jww", "", "JWW"},
      {"dxf", "plan.dwg", "", "DWG"},
      {"zrw", "plan.JWC", "", "JWC"},
      {"dxf", "plan.v2", "plan.v2.dxf", ""},
      {"zrw", "report.v2", "report.v2.zrw", ""},
      {"dxf", "native.ZRW", "native.ZRW", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter + " " + c.name);
    const std::string expect =
        c.refused.empty() ? ""
                          : "expect box ｴﾗｰ 対応していない形式です (" + c.refused + ") answer ok\n";
    Outcome run =
        Script(expect + "file saveas " + c.filter + " " + dir.File(c.name) + "\nclose\n", opened);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    if (!c.refused.empty()) {
      EXPECT_FALSE(std::filesystem::exists(dir.File(c.name)));
      continue;
    }
    EXPECT_FALSE(c.name != c.written && std::filesystem::exists(dir.File(c.name)));
    engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(dir.File(c.written));
    EXPECT_TRUE(saved.ok()) << saved.error;
    const bool dxf = TempDir::Get(dir.File(c.written)).find("SECTION") != std::string::npos;
    EXPECT_EQ(dxf, platform::Extension(c.written) == "dxf");
  }
}

// Every write over a DXF that lost entities when it was read (上書き保存, the save of the close
// question, 名前を付けて保存 and `save` under its name or another name of the file) says what goes
// and asks first: no keeps the user's file as it was (and the window open), yes writes the
// drawing, after which nothing is asked again. A question the script did not foresee, or answers
// with a button it lacks, writes nothing and ends the run.
TEST_F(EndToEndTest, SavingOverADxfThatLostEntitiesAsksFirst) {
  const std::string lossy =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n"
      "0\nHATCH\n8\n0\n0\nHATCH\n8\n0\n0\nENDSEC\n0\nEOF\n";
  const std::string path = dir.File("lossy.dxf");
  const std::string alias = dir.File("alias.dxf");
  std::filesystem::create_symlink(path, alias);
  const std::string opened_box = "expect box 警告 HATCH 2 件を読み込みませんでした answer ok\n";
  const std::string question = "expect box 確認 HATCH 2 件\r上書き保存しますか? answer ";
  struct Case {
    std::string script;
    bool kept;
    int exit_code = 0;
    std::string says = "";
  } cases[] = {
      {opened_box + "draw line 0 0 9 9\n" + question + "no\nfile save\nanswer discard\nclose\n",
       true},
      {opened_box + "draw line 0 0 9 9\nanswer save\n" + question +
           "no\nclose\nanswer discard\nclose\n",
       true},
      {opened_box + "draw line 0 0 9 9\n" + question + "yes\nfile save\n" +
           "draw line 0 0 9 0\nfile save\nclose\n",
       false},
      {opened_box + question + "no\nfile saveas dxf " + path + "\nclose\n", true},
      {opened_box + question + "no\nfile saveas dxf " + alias + "\nclose\n", true},
      {opened_box + question + "no\nsave " + path + "\nclose\n", true},
      {opened_box + question + "no\nsave " + alias + "\nclose\n", true},
      {opened_box + "draw line 0 0 9 9\n" + question + "yes\nfile saveas dxf " + path +
           "\ndraw line 0 0 9 0\nfile save\nclose\n",
       false},
      {opened_box + "file save\n", true, 2, "run.txt:2: unexpected box \"確認\""},
      {opened_box + "expect box 確認 \"\" answer ok\nfile save\n", true, 2,
       "run.txt:3: line 2 answers OK but the box has YesNo"},
      {opened_box + "draw line 0 0 9 9\nanswer save\nexpect box 確認 \"\" answer ok\nclose\n", true,
       2, "run.txt:5: line 4 answers OK but the box has YesNo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    dir.Put("lossy.dxf", lossy);
    Outcome run = Script(c.script, path);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    const std::string bytes = TempDir::Get(path);
    if (c.kept) {
      EXPECT_EQ(bytes, lossy);
      continue;
    }
    EXPECT_EQ(bytes.find("HATCH"), std::string::npos);
    engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(path);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.document->LiveElementCount(), 3);
  }
}

// 図面出力 over the drawing's own file asks as every write over it does, and once it has written
// the file, the file holds the drawing: the next 上書き保存 asks nothing.
TEST_F(EndToEndTest, TheDrawingExportOverTheOwnFileAsksAndThenHoldsTheDrawing) {
  const std::string lossy =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n"
      "0\nHATCH\n8\n0\n0\nENDSEC\n0\nEOF\n";
  const std::string path = dir.Put("lossy.DXF", lossy);
  app.Put("mykey.dat", "10\r\n");  // the layout whose PDF出力 opens the drawing export
  const std::string replace = "expect box 上書き保存確認 上書き保存しますか？ answer yes\n";
  const std::string question = "expect box 確認 HATCH 1 件\r上書き保存しますか? answer ";
  Outcome run = Script(
      "expect box 警告 HATCH 1 件を読み込みませんでした answer ok\n"
      "click ComMenu_Form.Command38\n"
      "advance 200\n"
      "expect text ZumenSave_Form.Text1 " +
          dir.path() + "\n" + replace + question + "no\nclick ZumenSave_Form.Command1\n" +
          "expect text ZumenSave_Form.Text1 " + dir.path() + "\n" + replace + question +
          "yes\nexpect box 確認 出力完了!! answer ok\nclick ZumenSave_Form.Command1\n" +
          "draw line 0 0 9 9\nfile save\nclose\n",
      path);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(TempDir::Get(path).find("HATCH"), std::string::npos);
  engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(path);
  ASSERT_TRUE(saved.ok()) << saved.error;
  EXPECT_EQ(saved.document->LiveElementCount(), 2);
}

// Closing the window with changes asks whether to save them, as the window does; a script
// that does not answer stops there. A save that fails names its reason.
TEST_F(EndToEndTest, ClosingWithChangesAsksTheSaveQuestion) {
  const std::string drawing = TempDir::Get(Data("zrw/rich_v1.zrw"));
  const int elements =
      engine::io::OpenDrawing(Data("zrw/rich_v1.zrw")).document->LiveElementCount();
  struct Case {
    std::string script;
    int exit_code;
    std::string says;
    int elements_after;  // in the file on disk
    bool read_only = false;
  } cases[] = {
      {"draw line 0 0 9 9\nclose\n", 2, "run.txt:2: unexpected question whether to save", elements},
      {"draw line 0 0 9 9\nanswer save\nclose\n", 0, "", elements + 1},
      {"draw line 0 0 9 9\nanswer discard\nclose\n", 0, "", elements},
      {"draw line 0 0 9 9\nanswer cancel\nclose\nexec _BASEVIEW\nanswer save\nclose\n", 0, "",
       elements + 1},
      {"draw line 0 0 9 9\n", 2, "closing at the end of the script: unexpected question", elements},
      {"draw line 0 0 9 9\nanswer save\nexpect box ｴﾗｰ 保存できませんでした answer ok\ndelete " +
           dir.File("d.zrw") + "\n",
       2, "run.txt:4: %DeleteModel: failed: ｴﾗｰ: 保存できませんでした: " + dir.File("d.zrw"),
       elements, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string path = dir.Put("d.zrw", drawing);
    std::filesystem::permissions(
        path, c.read_only ? std::filesystem::perms::owner_read : std::filesystem::perms::owner_all);
    Outcome run = Script(c.script, path);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    if (!c.says.empty()) {
      EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(path);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.document->LiveElementCount(), c.elements_after);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
}

// ---- Printing, CSV and the hand-off through the panel's buttons ----------------------------

// A drawing holding the output items of two sheet runs, named by the frame's writers: block 1 of
// three pages, block 2 of two, and block 1's CSV table (the layout-10 header).
std::string SaveOutputDrawing(const TempDir& dir) {
  engine::EngineDocument doc("areas.zrw");
  engine::EngineElement e;
  auto item = [&](const std::string& name) {
    e.Define(1.0, 1.0);
    doc.BeginGroup(name);
    doc.AddElement(e, {});
    doc.EndGroup(name);
  };
  for (double x : {0.0, 500.0, 1000.0}) {
    e.Define(x + 10, 10, x + 410, 287);
    doc.AddElement(e, {});
  }
  item(PrintAreaName(1, std::string("A-1"), 420, 297, {{0, 0}, {500, 0}, {1000, 0}}, 1));
  item(PrintAreaName(2, std::string("B"), 420, 297, {{0, -400}, {500, -400}}, 1));
  item(CsvTableName(1, {{"工事"},
                        {"2026/12/12"},
                        {"ﾏｰｸ", "材質", "板厚", "横", "縦", "枚数", "ﾃﾞｰﾀ", "孔", "ﾒｯｷ", "先ﾒｯｷ",
                         "開先", "ｼｮｯﾄ", "罫書き", "曲げ", "重量", "NET重量"},
                        {"G1", "SS400", "12", "300", "200", "2枚", "", "", "", "", "", "", "", "",
                         "10.5", "9.8"}}));
  const std::string path = dir.File("areas.zrw");
  EXPECT_TRUE(engine::io::SaveDrawing(doc, path).ok);
  return path;
}

int PdfPages(const std::string& path) {
  const Outcome info = RunCommand("pdfinfo " + Quote(path));
  const std::size_t at = info.output.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.output.c_str() + at + 6);
}

TEST_F(EndToEndTest, PrintDialogPrintsPageRangesIntoPdfFiles) {
  const std::string drawing = SaveOutputDrawing(dir);
  const std::string entry_b = "2 [B]" + std::string(30, ' ') + ",420,297,0,-400,500,-400";
  const std::string range = dir.File("range.pdf"), two = dir.File("two.pdf"), no = dir.File("no"),
                    gone = dir.File("none.pdf");
  Outcome run = Script(
      "# range 1-2 of the three pages\n"
      "click ComMenu_Form.Command10\n"
      "set Print_Form.Text2 2\n"
      "expect dialog open " +
          range +
          "\n"
          "expect box 印刷確認 次頁を印刷します!! answer yes\n"
          "expect box 確認 2ﾍﾟｰｼﾞ answer ok\n"
          "click Print_Form.Command10\n"
          "# two entries, pages 1-2 of each: the question after page 1 of each\n"
          "click ComMenu_Form.Command10\n"
          "toggle Print_Form.List1 " +
          entry_b +
          "\n"
          "set Print_Form.Text1 1\n"
          "set Print_Form.Text2 2\n"
          "expect dialog open " +
          two +
          "\n"
          "expect box 印刷確認 次頁を印刷します!! answer yes\n"
          "expect box 印刷確認 次頁を印刷します!! answer yes\n"
          "expect box 確認 4ﾍﾟｰｼﾞ answer ok\n"
          "click Print_Form.Command10\n"
          "# No at the question: the first page only, the file named with .pdf\n"
          "click ComMenu_Form.Command10\n"
          "set Print_Form.Text2 3\n"
          "expect dialog open " +
          no +
          "\n"
          "expect box 印刷確認 次頁を印刷します!! answer no\n"
          "expect box 確認 1ﾍﾟｰｼﾞ answer ok\n"
          "click Print_Form.Command10\n"
          "# the preview shows a page and writes nothing; a cancelled file question prints "
          "nothing\n"
          "click ComMenu_Form.Command10\n"
          "click Print_Form.Check1\n"
          "click Print_Form.Command10\n"
          "click ComMenu_Form.Command10\n"
          "expect dialog cancel\n"
          "click Print_Form.Command10\n"
          "close\n",
      drawing);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(PdfPages(range), 2);
  EXPECT_EQ(PdfPages(two), 4);
  EXPECT_EQ(PdfPages(no + ".pdf"), 1);
}

TEST_F(EndToEndTest, CsvSaveWritesTheTableForACsvReader) {
  const std::string drawing = SaveOutputDrawing(dir);
  const std::string csv = dir.File("sheet.csv");
  Outcome run = Script(
      "click ComMenu_Form.Command47\n"
      "set CsvSave_Form.Text2 " +
          dir.path() +
          "\n"
          "set CsvSave_Form.Text1 sheet\n"
          "expect box 確認 保存しました!! answer ok\n"
          "click CsvSave_Form.Command10\n"
          "close\n",
      drawing);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const Outcome read = RunCommand(
      "python3 -c \"import csv,sys\nwith open(sys.argv[1], encoding='cp932', newline='') as f:\n"
      "  rows = list(csv.reader(f))\nprint(len(rows), [len(r) for r in rows], rows[3][5])\" " +
      Quote(csv));
  // Layout 0 writes the table as stored: 16 columns, the empty last line.
  EXPECT_EQ(read.output, "5 [1, 1, 16, 16, 0] 2枚\n") << read.output;
  EXPECT_EQ(TempDir::Get(csv).substr(TempDir::Get(csv).size() - 4), "\r\n\r\n");
}

// CSV保存 over an existing file with a question the script did not foresee, or answers with a
// button it lacks: the file stays as it was and the run ends with exit code 2.
TEST_F(EndToEndTest, AnUnforeseenQuestionKeepsTheCsvFile) {
  const std::string drawing = SaveOutputDrawing(dir);
  const std::string csv = dir.Put("list.csv", "someone's list\r\n");
  struct Case {
    std::string expect, says;
  } cases[] = {
      {"", "run.txt:4: unexpected box \"上書き保存確認\""},
      {"expect box 上書き保存確認 \"\" answer ok\n", "answers OK but the box has YesNo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    Outcome run =
        Script("click ComMenu_Form.Command47\nset CsvSave_Form.Text2 " + dir.path() +
                   "\nset CsvSave_Form.Text1 list\n" + c.expect + "click CsvSave_Form.Command10\n",
               drawing);
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_EQ(TempDir::Get(csv), "someone's list\r\n");
  }
}

}  // namespace
}  // namespace zelvart
