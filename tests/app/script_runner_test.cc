// Tests of scripted runs in this process: what a script may say, how a wrong one stops (line
// number, exit code), and boxes and dialogs answered from the script.
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <utility>

#include "app/program_folder.h"
#include "app/program_hooks.h"
#include "engine/io/drawing_files.h"
#include "host/globals.h"
#include "platform/files.h"
#include "platform/temp_dir.h"
#include "ui/app.h"
#include "ui/controls.h"

namespace zelvart::app {
namespace {

std::string Data(const std::string& name) { return std::string(ZELVART_TEST_DATA) + "/" + name; }

class ScriptRunnerTest : public ::testing::Test {
 protected:
  int Run(const std::string& script, const std::string& drawing) {
    ScriptRunOptions o;
    o.script_name = "t.txt";
    o.app_folder = folder.path();
    o.drawing = drawing;
    o.hooks = ProgramStartupHooks();
    err.str("");
    return RunScript(script, o, err);
  }
  zelvart::testing::ProgramFolder folder;
  std::ostringstream err;
  const std::string plate = Data("dxf/r12_polyline_plate.dxf");
};

TEST_F(ScriptRunnerTest, ViewCommandsEditUndoAndSave) {
  std::string out = folder.File("out.zrw");
  std::string script =
      "# zoom, edit, undo\r\n"
      "exec _ZOOM\r\n"
      "expect prompt 隅点１を指示\r\n"
      "point 0 0\r\n"
      "point 100 100\r\n"
      "button 0\r\n"
      "exec _BASEVIEW\r\n"
      // Typed by name the range selection makes 集計実行's checks first.
      "expect box 警告 工事名が不正です!! answer ok\r\n"
      "exec HaniSelect\r\n"
      "exec _UNDO\r\n"
      "save " +
      out +
      "\r\n"
      "close\r\n";
  EXPECT_EQ(Run(script, plate), kExitOk) << err.str();
  EXPECT_TRUE(err.str().empty());
}

// A name the engine cannot write is refused with its reason; nothing is written under it.
TEST_F(ScriptRunnerTest, SaveUnderANameOfNoWritableTypeIsRefused) {
  for (const char* name : {"out.dwg", "out.JWW", "out.jwc", "out"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.File(name);
    EXPECT_EQ(Run("expect box ｴﾗｰ 対応していない形式です answer ok\nsave " + path + "\n", plate),
              kExitOk)
        << err.str();
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_EQ(Run("save " + path + "\n", plate), kExitScriptError);
    EXPECT_FALSE(platform::FileExists(path));
  }
}

// A copy of any type leaves the drawing's changes unsaved: closing asks about them, and a save
// then puts them into the drawing's own file.
TEST_F(ScriptRunnerTest, ACopyLeavesTheChangesToBeSavedAsTheDrawingCloses) {
  const std::string own = folder.File("b.dxf");
  std::filesystem::copy_file(plate, own);
  const auto count = [&own] {
    engine::io::OpenDrawingResult read = engine::io::OpenDrawing(own);
    EXPECT_TRUE(read.ok()) << read.error;
    return read.ok() ? read.document->LiveElementCount() : -1;
  };
  const std::int32_t before = count();
  for (const char* copy : {"copy.zrw", "copy.dxf"}) {
    SCOPED_TRACE(copy);
    const std::string draw_and_copy = "draw line 0 0 10 10\nsave " + folder.File(copy) + "\n";
    EXPECT_EQ(Run(draw_and_copy + "close\n", own), kExitScriptError);
    EXPECT_NE(err.str().find("unexpected question whether to save"), std::string::npos)
        << err.str();
    EXPECT_EQ(count(), before);
    EXPECT_EQ(Run(draw_and_copy + "answer save\nclose\n", own), kExitOk) << err.str();
    EXPECT_EQ(count(), before + 1);
    std::filesystem::copy_file(plate, own, std::filesystem::copy_options::overwrite_existing);
  }
}

// The commands only the program starts are refused by name, whatever the case: the drawing stays
// the one shown with its file, and nothing is written over that file.
TEST_F(ScriptRunnerTest, CommandsOnlyTheProgramStartsAreRefusedByName) {
  const std::string own = folder.File("b.dxf");
  std::filesystem::copy_file(plate, own);
  const std::string kept = zelvart::testing::TempDir::Get(own);
  for (const char* name : {"@DNEWZRW", "@dnewzrw", "@OPNZRW", "@STOP"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run(std::string("exec ") + name + "\nfile save\n", own), kExitScriptError);
    EXPECT_EQ(err.str().rfind("t.txt:1: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find("ﾌﾟﾛｸﾞﾗﾑが内部で使うｺﾏﾝﾄﾞです!!"), std::string::npos) << err.str();
    EXPECT_EQ(zelvart::testing::TempDir::Get(own), kept);
    // Expected, the box is shown; the line still fails: the command did not run.
    EXPECT_EQ(
        Run(std::string("expect box ｴﾗｰ 内部で使うｺﾏﾝﾄﾞ answer ok\nexec ") + name + "\n", own),
        kExitScriptError);
  }
}

TEST_F(ScriptRunnerTest, BadLinesStopWithTheirLineNumber) {
  struct Case {
    std::string script;
    int line;
    std::string says;
  } cases[] = {
      {"exec _BASEVIEW\nfly away\n", 2, "unknown action \"fly\""},
      {"\n\n# c\nexec _ZOOM\nclick 1 2 3\n", 5, "click"},  // not asked for: refused
      {"exec _ZOOM\nexpect prompt 隅点２を指示\n", 2, "prompt is"},
      {"exec NOSUCH\n", 1, "no such command"},
      // A point once the command has ended is not dropped: no command waits for it.
      {"exec _ZOOM\ncancel\nexpect running\npoint 1 1\n", 4, "point: no command is running"},
      {"click Nowhere.Text1\n", 1, "not loaded"},
      {"set Draxon_Form\n", 1, "FORM.CONTROL"},
      {"advance soon\n", 1, "milliseconds"},
      {"expect box ｴﾗｰ text answer maybe\n", 1, "answer is"},
      {"expect box 警告 something answer ok\nexec _BASEVIEW\n", 2,
       "expected on line 1 was not shown"},
      {"expect box 警告 x answer ok\n", 1, "ends before"},
      {"expect box 警告 x answer ok\nexec _UNDO\n", 2, "was not shown"},
      {"close\nexec _ZOOM\n", 2, "already ended"},
      {"open " + Data("dxf/binary.dxf") + "\n", 1,
       "ｴﾗｰ: 図面を開けませんでした: " + Data("dxf/binary.dxf")},
      // The panel's colour-number boxes are locked: only the colour dialog writes them.
      {"set ComMenu_Form.Text50 2\n", 1, "ComMenu_Form.Text50 takes no typed text"},
      {"set ComMenu_Form.Text6 2\n", 1, "ComMenu_Form.Text6 takes no typed text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script, plate), kExitScriptError);
    EXPECT_NE(err.str().find("t.txt:" + std::to_string(c.line) + ": "), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

TEST_F(ScriptRunnerTest, ExpectedBoxesAndDialogsAreAnswered) {
  // 図面読込 of a file that cannot be opened says so, and the run goes on.
  std::string script =
      "expect box ｴﾗｰ 図面を開けませんでした answer ok\n"
      "expect dialog open " +
      Data("dxf/binary.dxf") +
      "\n"
      "click ComMenu_Form.Command1\n"
      "open " +
      plate +
      "\n"
      "exec _REFRESH\n";
  EXPECT_EQ(Run(script, plate), kExitOk) << err.str();

  std::string asks = "expect dialog open " + plate +
                     "\n"
                     "exec _BASEVIEW\n";
  EXPECT_EQ(Run(asks, ""), kExitOk) << err.str();
  EXPECT_EQ(Run("expect dialog cancel\nexec _UNDO\n", ""), kExitOk) << err.str();
  EXPECT_EQ(Run("exec _UNDO\n", ""), kExitScriptError);  // the dialog was not expected
  EXPECT_NE(err.str().find("unexpected dialog"), std::string::npos) << err.str();
}

// `open` of a file that cannot be opened stops the run at its line with the engine's reason,
// expected box or not, before the modified drawing shown is closed: no save question comes.
TEST_F(ScriptRunnerTest, OpenOfAFileThatCannotBeOpenedStopsTheRun) {
  const std::string not_native = folder.File("broken.zrw");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(not_native, "garbage"));
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(folder.File("plan.jww"), "jww"));
  for (const std::string& bad :
       {folder.File("plan.jww"), folder.File("gone.dxf"), Data("dxf/binary.dxf"), not_native}) {
    for (const char* expect : {"", "expect box ｴﾗｰ 図面を開けませんでした answer ok\n"}) {
      SCOPED_TRACE(bad + (*expect != '\0' ? ", box expected" : ""));
      const std::string script =
          "draw line 0 0 10 10\n" + std::string(expect) + "open " + bad + "\nexec _REFRESH\n";
      EXPECT_EQ(Run(script, plate), kExitScriptError);
      const int line = *expect != '\0' ? 3 : 2;
      EXPECT_NE(
          err.str().find("t.txt:" + std::to_string(line) + ": ｴﾗｰ: 図面を開けませんでした: " + bad),
          std::string::npos)
          << err.str();
      EXPECT_EQ(err.str().find("save"), std::string::npos) << err.str();
    }
  }
}

TEST_F(ScriptRunnerTest, LinesAfterAnActionActInsideTheModalFormItShows) {
  const std::string measure =
      "exec KYORI\n"
      "point 0 0\n"
      "point 3 4\n"
      "expect text Kyori_Form.Label3 斜 距 離 =\n"
      "expect text Kyori_Form.Label5(2) 5\n"
      "expect text Kyori_Form.Label5(3) 53.130102°\n";
  EXPECT_EQ(Run(measure + "click Kyori_Form.Command1\nexpect prompt 点1を指示\n", plate), kExitOk)
      << err.str();
  struct Case {
    std::string tail;
    int line;
    std::string says;
  } cases[] = {
      {"", 6, "the modal form Kyori_Form is still open at the end of the script"},
      {"expect text Kyori_Form.Label5(0) 4\n", 7, "Kyori_Form.Label5(0) shows \"3\", not \"4\""},
      {"click Kyori_Form.Command1\nexpect text Kyori_Form.Label1 x\n", 8,
       "the form Kyori_Form is not loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(Run(measure + c.tail, plate), kExitScriptError);
    EXPECT_NE(err.str().find("t.txt:" + std::to_string(c.line) + ": " + c.says), std::string::npos)
        << err.str();
  }
}

TEST_F(ScriptRunnerTest, MissingDrawingEndsTheRun) {
  std::string missing = folder.File("gone.dxf");
  std::string script = "expect box ｴﾗｰ報告 ﾌｧｲﾙが存在しません answer ok\nexec _ZOOM\n";
  EXPECT_EQ(Run(script, missing), kExitStartupEnded);
  EXPECT_NE(err.str().find("ﾌｧｲﾙが存在しません <" + missing + ">"), std::string::npos);
  EXPECT_EQ(Run("exec _ZOOM\n", missing), kExitStartupEnded);  // unexpected box, still ends
}

TEST_F(ScriptRunnerTest, FormActionsReachLoadedForms) {
  // The start-up form is loaded (hidden) and has no controls.
  EXPECT_EQ(Run("click Draxon_Form.Command1\n", plate), kExitScriptError);
  EXPECT_NE(err.str().find("Draxon_Form has no control Command1"), std::string::npos) << err.str();
}

// A stand-in for the command panel, shown through the start-up hook; it notes what happens.
class FakePanel : public ui::Form {
 public:
  explicit FakePanel(ui::App& app) : Form(app, "ComMenu_Form") {
    for (const char* item : {"図面", "ｴｸｾﾙ"}) Combo7.AddItem(item);
    Combo7.SetStyle(ui::ComboBox::Style::kDropDownList);
    Text2.SetLocked(true);
    Text2.OnChange([this] { Note("text2 " + Text2.Text()); });
    Timer1.SetInterval(200);
    Command1.OnClick([this] {
      Note("click " + Text1.Text());
      bool yes =
          this->app().MsgBox("実行しますか?", ui::Buttons::kYesNo, "確認") == ui::Answer::kYes;
      Note(yes ? "yes" : "no");
    });
    Combo7.OnClick([this] { Note("target " + Combo7.Text()); });
    Text1.OnKeyPress([this](int& key) { Note("key " + std::to_string(key)); });
    Timer1.OnTimer([this] {
      Note("tick");
      Timer1.SetEnabled(false);
      Command2.SetEnabled(false);
    });
  }
  void Note(const std::string& what) {
    if (log != nullptr) *log += what + ";";
  }
  ui::TextBox& Text1 = Add<ui::TextBox>("Text1");
  ui::TextBox& Text2 = Add<ui::TextBox>("Text2");
  ui::ComboBox& Combo7 = Add<ui::ComboBox>("Combo7");
  ui::Button& Command1 = Add<ui::Button>("Command1");
  ui::Button& Command2 = Add<ui::Button>("Command2");
  ui::Timer& Timer1 = Add<ui::Timer>("Timer1");
  std::string* log = nullptr;
};

TEST_F(ScriptRunnerTest, ThePanelHookShowsAFormThatTheScriptDrives) {
  std::string log;
  ScriptRunOptions o;
  o.script_name = "t.txt";
  o.app_folder = folder.path();
  o.drawing = plate;
  o.hooks = ProgramStartupHooks();
  o.hooks.show_panel = [&log] {
    FakePanel& panel = Globals().Forms->Get<FakePanel>();
    panel.log = &log;
    panel.Show();
  };
  std::string script =
      "set ComMenu_Form.Text1 第2工区\n"
      "key ComMenu_Form.Text1 65\n"
      "select ComMenu_Form.Combo7 ｴｸｾﾙ\n"
      "expect box 確認 実行します answer no\n"
      "click ComMenu_Form.Command1\n"
      "advance 199\n"
      "expect enabled ComMenu_Form.Command2\n"
      "advance 1\n"
      "expect disabled ComMenu_Form.Command2\n"
      "expect enabled ComMenu_Form.Command1\n";
  EXPECT_EQ(RunScript(script, o, err), kExitOk) << err.str();
  EXPECT_EQ(log, "key 65;target ｴｸｾﾙ;click 第2工区A;no;tick;");
  for (const char* wrong : {"expect disabled ComMenu_Form.Command2\n",
                            "advance 200\nexpect enabled ComMenu_Form.Command2\n"}) {
    EXPECT_EQ(RunScript(wrong, o, err), kExitScriptError) << wrong;
    EXPECT_NE(err.str().find(std::string("ComMenu_Form.Command2 is ") +
                             (wrong[0] == 'a' ? "disabled" : "enabled")),
              std::string::npos)
        << err.str();
  }

  EXPECT_EQ(RunScript("select ComMenu_Form.Combo7 Word\n", o, err), kExitScriptError);
  EXPECT_NE(err.str().find("has no item \"Word\""), std::string::npos) << err.str();
  // A box the script did not foresee, or answers with a button it lacks, takes No (its default
  // is Yes), and the run stops there. Nothing can be typed into a locked box or a list.
  struct Case {
    std::string script;
    std::string says, log;
  } cases[] = {
      {"click ComMenu_Form.Command1\n", "t.txt:1: unexpected box \"確認\"", "click ;no;"},
      {"expect box 確認 \"\" answer ok\nclick ComMenu_Form.Command1\n",
       "t.txt:2: line 1 answers OK but the box has YesNo", "click ;no;"},
      {"set ComMenu_Form.Text2 2\n", "t.txt:1: ComMenu_Form.Text2 takes no typed text", ""},
      {"set ComMenu_Form.Combo7 Word\n", "t.txt:1: ComMenu_Form.Combo7 takes no typed text", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    log.clear();
    EXPECT_EQ(RunScript(c.script, o, err), kExitScriptError);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_EQ(log, c.log);
  }
}

// A set saved in the keyword editor heads the panel's chooser, which the panel refills as it is
// activated again: `select` looks for the item in the refilled list, as a user who opens the
// list sees it, so it picks the set named and not the one that took its place.
TEST_F(ScriptRunnerTest, SelectPicksTheItemFromTheListTheFormRefills) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(folder.path()) / "data";
  const auto now = fs::file_time_type::clock::now();
  for (const auto& [name, age] : {std::pair{"long", 200}, std::pair{"short", 100}}) {
    const fs::path file = data / (std::string(name) + ".kwd");
    fs::copy_file(data / "標準.kwd", file);
    fs::last_write_time(file, now - std::chrono::seconds(age));
  }
  fs::last_write_time(data / "標準.kwd", now - std::chrono::seconds(300));
  const std::string script =
      "expect text ComMenu_Form.Combo8 short\n"
      "click ComMenu_Form.Command5\n"
      "click KeyWord_Form.Command10\n"
      "set KeyWord_Form.Text6 new\n"
      "expect box 保存確認 保存しました answer ok\n"
      "click KeyWord_Form.Command8\n"
      "click KeyWord_Form.Command11\n"
      "click KeyWord_Form.Command5\n"
      "select ComMenu_Form.Combo8 long\n"
      "expect text ComMenu_Form.Combo8 long\n";
  EXPECT_EQ(Run(script, plate), kExitOk) << err.str();
}

}  // namespace
}  // namespace zelvart::app
