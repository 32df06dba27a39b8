// Tests of start-up and shut-down with the program's command classes: the drawing from the
// command line or the open-file dialog, the zoom, bad drawings and the "close" teardown.
#include "host/startup_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/program_folder.h"
#include "app/program_hooks.h"
#include "engine/headless/headless_front_end.h"
#include "host/app_folder.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "host/write_failures.h"
#include "platform/files.h"
#include "platform/temp_dir.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart {
namespace {

using zelvart::testing::ProgramFolder;
using zelvart::testing::TempDir;

std::string Data(const std::string& name) { return std::string(ZELVART_TEST_DATA) + "/" + name; }

// A form that notes whether its closing handlers ran.
class NoteForm : public ui::Form {
 public:
  // Registers under the name ComMenu_Form, the one the real panel uses in the scripts, so it
  // stands where the panel would.
  explicit NoteForm(ui::App& app) : Form(app, "ComMenu_Form") {}
  // Either handler sets it, so false after the close proves that neither ran.
  bool closing_ran = false;

 protected:
  void OnQueryUnload(ui::CloseReason, bool&) override { closing_ran = true; }
  void OnUnload() override { closing_ran = true; }
};

// Each test starts from a form that is configured and initialised but has loaded no drawing; the
// test itself then calls Form_Load, or Form_Initialize again for another start.
class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    // The globals are process-wide, so whatever an earlier test left in them must go before this
    // form fills them.
    ResetGlobals();
    // Must come before Form_Initialize, which takes the picture and save folders from it and
    // creates files below it.
    SetAppFolder(folder.path());
    form.Configure(&front_end, app::ProgramStartupHooks());
    form.Form_Initialize();
  }
  ~StartupTest() override {
    // A box or dialog that was queued but never shown fails the test here. The members are still
    // alive at this point, since they are destroyed only after this body.
    EXPECT_TRUE(boxes.Pending().empty());
    EXPECT_EQ(dialogs.PendingCount(), 0);
    // The process-wide folder is cleared before the member folder deletes the directory it names.
    SetAppFolder("");
    ResetGlobals();
  }
  // Only for use while the engine exists: form.Engine() is null after the close, and this would
  // dereference it.
  engine::EngineDocument* Active() { return form.Engine()->ActiveDocument(); }

  ProgramFolder folder;
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes;
  ui::ScriptedFileDialogs dialogs;
  engine::HeadlessFrontEnd front_end;
  // Built from loop, boxes and dialogs, so it must stay declared after them; form in turn comes
  // out of forms. Reverse destruction then takes forms down first.
  ui::App forms{loop, boxes, dialogs};
  Draxon_Form& form = forms.Get<Draxon_Form>();
};

TEST_F(StartupTest, InitialisationFillsTheGlobalsAndTheHistoryFiles) {
  const ProgramGlobals& g = Globals();
  EXPECT_EQ(g.PictureFolder, folder.path() + "/bmp");
  EXPECT_EQ(g.SaveFolder, folder.path());
  EXPECT_EQ(ReadIniValue("InputData", "SaveHolderName"), folder.path());
  EXPECT_EQ(g.ColourTable[2], 0x0000FFu);   // red in the low byte
  // The bytes run blue, green, red from the top: 222 is 0xDE in the low byte, 184 is 0xB8 in the
  // middle and 135 is 0x87 above it.
  EXPECT_EQ(g.ColourTable[10], 0x87B8DEu);  // (222, 184, 135)
  EXPECT_EQ(g.ColourTable[16], 0x808080u);
  // Counts the files made by the fixture's own Form_Initialize call in a fresh program folder.
  EXPECT_EQ(form.HistoryFiles().created, 36);
  EXPECT_TRUE(platform::FileExists(folder.path() + "/data/配布先.txt"));
}

TEST_F(StartupTest, DrawingOnTheCommandLineIsOpenedAndZoomedWithMargin) {
  ASSERT_EQ(form.Form_Load(Data("dxf/r12_polyline_plate.dxf")), Draxon_Form::LoadOutcome::kRunning);
  ASSERT_NE(Active(), nullptr);
  EXPECT_EQ(Active()->FilePath(), Data("dxf/r12_polyline_plate.dxf"));
  EXPECT_EQ(Globals().CurrentDrawingPath, Data("dxf/r12_polyline_plate.dxf"));
  EXPECT_EQ(Globals().EngineRoot, form.Engine());
  EXPECT_NE(Globals().EngineWindow, 0);
  EXPECT_EQ(form.Engine()->CommandTable().Names().size(), 23u);
  const engine::ViewTransform& view = form.Engine()->ViewControl().transform();
  EXPECT_DOUBLE_EQ(view.centre_x(), 150);  // extents (0, 0)-(300, 300)
  // The shorter window side spans 360 units: the 300 of the drawing plus 30 on either side. A
  // window 720 by 1080 would give a scale of 2.
  EXPECT_DOUBLE_EQ(view.scale(), std::min(view.width(), view.height()) / 360.0);
  EXPECT_TRUE(front_end.errors.empty());
}

TEST_F(StartupTest, QuotedPathWithBlanksIsOpened) {
  std::string path = folder.path() + "/my plan.dxf";
  ASSERT_TRUE(platform::CopyFile(Data("dxf/r12_polyline_plate.dxf"), path));
  // The quotes keep the blank inside one path and are stripped before opening, as the path
  // compared below has none.
  form.Form_Load("\"" + path + "\"");
  ASSERT_NE(Active(), nullptr);
  EXPECT_EQ(Active()->FilePath(), path);
}

TEST_F(StartupTest, MissingDrawingIsReportedAndEndsTheProgram) {
  std::string missing = folder.path() + "/none.dxf";
  // Queued before the load, because the box is answered while Form_Load is still running.
  boxes.Expect("ｴﾗｰ報告", "ﾌｧｲﾙが存在しません <" + missing + ">", ui::Answer::kOk);
  EXPECT_EQ(form.Form_Load(missing), Draxon_Form::LoadOutcome::kMissingFile);
  EXPECT_TRUE(forms.Ended());
  EXPECT_EQ(Globals().EngineRoot, nullptr);
  EXPECT_TRUE(form.Closed());
}

TEST_F(StartupTest, BlankCommandLineAsksForTheDrawing) {
  dialogs.ExpectOpenFile(Data("dxf/r12_polyline_plate.dxf"));
  // Blanks alone count as no path, so the dialog queued above is used instead of a missing-file
  // report.
  form.Form_Load("   ");
  ASSERT_EQ(dialogs.Log().size(), 1u);
  EXPECT_EQ(dialogs.Log()[0].title, "ファイルを開く");
  ASSERT_NE(Active(), nullptr);
  EXPECT_EQ(Active()->LiveElementCount(), 9);
  EXPECT_GE(front_end.focus_requests, 1);  // "@STOP" ran first
}

TEST_F(StartupTest, CancelledDialogLeavesTheProgramRunningWithoutADrawing) {
  // An empty path stands for a cancelled dialog.
  dialogs.ExpectOpenFile("");
  EXPECT_EQ(form.Form_Load(""), Draxon_Form::LoadOutcome::kRunning);
  EXPECT_EQ(Active(), nullptr);
  EXPECT_TRUE(front_end.errors.empty());
  EXPECT_FALSE(forms.Ended());
}

TEST_F(StartupTest, UnreadableDrawingIsReportedWithoutACrash) {
  // Unlike a missing file, one that exists but cannot be read keeps the program running, and its
  // report goes to the front end's errors instead of a message box.
  EXPECT_EQ(form.Form_Load(Data("dxf/binary.dxf")), Draxon_Form::LoadOutcome::kRunning);
  EXPECT_EQ(Active(), nullptr);
  ASSERT_EQ(front_end.errors.size(), 1u);
  EXPECT_NE(front_end.errors[0].find("binary.dxf"), std::string::npos);
}

TEST_F(StartupTest, CloseReleasesEverythingAndNoClosingHandlerRuns) {
  form.Form_Load(Data("dxf/r12_polyline_plate.dxf"));
  NoteForm& panel = forms.Get<NoteForm>();
  panel.Show();
  // Taken before the close, since form.Engine() returns null afterwards and the engine's state is
  // still checked below.
  engine::EngineApp* engine = form.Engine();
  // The match is case-sensitive, so the capital C leaves the form open.
  form.DraxonX_Notify("Close");  // only "close", exactly
  EXPECT_FALSE(form.Closed());
  form.Host()->WindowClosed();
  EXPECT_TRUE(form.Closed());
  EXPECT_TRUE(forms.Ended());
  EXPECT_FALSE(panel.closing_ran);
  EXPECT_TRUE(engine->IsShutDown());
  EXPECT_TRUE(engine->CommandTable().Names().empty());
  EXPECT_TRUE(engine->Documents().empty());
  EXPECT_TRUE(form.Host()->terminated());
  EXPECT_EQ(Globals().EngineRoot, nullptr);
  EXPECT_EQ(form.Engine(), nullptr);
}

TEST_F(StartupTest, ValidSaveFolderIsKeptWithoutWritingTheSettingsFile) {
  std::string save = folder.path() + "/save";
  platform::CreateFolders(save);
  std::string ini = "[InputData]\r\nSaveHolderName=" + save + "\r\n";
  // Replaces whatever the fixture's initialisation left in the settings file. Comparing the bytes
  // at the end shows that the second initialisation did not rewrite it.
  folder.Put("ZelvartPro.INI", ini);
  form.Form_Initialize();
  EXPECT_EQ(Globals().SaveFolder, save);
  EXPECT_EQ(TempDir::Get(folder.path() + "/ZelvartPro.INI"), ini);
}

// The drawing named on the command line is kept from the first write of start-up on: a settings
// file that is a link to it (hard or symbolic) is refused with the reason, and the drawing keeps
// its bytes and opens; once it is open the engine keeps it so.
TEST_F(StartupTest, TheSettingsFileThroughALinkToTheDrawingOnTheCommandLineIsRefused) {
  const std::string drawing = folder.path() + "/plan.dxf";
  ASSERT_TRUE(platform::CopyFile(Data("dxf/r12_polyline_plate.dxf"), drawing));
  const std::string bytes = TempDir::Get(drawing);
  const std::string ini = SettingsFilePath();
  for (const bool hard : {true, false}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    // The link can only be created once the name is free. In the second round this removes the
    // hard link, which leaves the drawing's own name and bytes in place.
    ASSERT_TRUE(platform::DeleteFile(ini));
    if (hard) {
      std::filesystem::create_hard_link(drawing, ini);
    } else {
      std::filesystem::create_symlink(drawing, ini);
    }
    boxes.Expect("ｴﾗｰ報告", "開いている図面のﾌｧｲﾙです", ui::Answer::kOk);
    // The path is passed in because no document is open yet from which the file to protect could
    // be known.
    form.Form_Initialize(drawing);
    EXPECT_TRUE(boxes.Pending().empty());
    EXPECT_EQ(TempDir::Get(drawing), bytes);
    // Clears the remembered failure so that the second round reports its own and uses up its own
    // expected box.
    ForgetReportedWriteFailures();
  }
  ASSERT_EQ(form.Form_Load(drawing), Draxon_Form::LoadOutcome::kRunning);
  ASSERT_NE(Active(), nullptr);
  EXPECT_EQ(Active()->FilePath(), drawing);
  std::string error;
  // The settings path is still the symbolic link from the last round. With the drawing open the
  // write is refused again, the reason coming back through error.
  EXPECT_FALSE(WriteIniValue("InputData", "SaveHolderName", folder.path(), &error));
  EXPECT_NE(error.find("開いている図面のﾌｧｲﾙです"), std::string::npos) << error;
  EXPECT_EQ(TempDir::Get(drawing), bytes);
}

// The drawing named through a link to a folder and ".." is the file the system reads, from the
// first write at start-up on: the settings file hard-linked to it is refused, it is the drawing
// opened, and it stays kept from writes once open; the file the text of the name leads to is
// another drawing, left as it was.
TEST_F(StartupTest, TheDrawingNamedThroughALinkAndDotDotIsTheFileKeptFromWritesAndOpened) {
  std::filesystem::create_directories(folder.path() + "/real/sub");
  // The link leads to real/sub, so the system reads lnk/../plan.dxf as real/plan.dxf. Cancelling
  // lnk against ".." in the text would give plan.dxf in the program folder, which is the other
  // drawing.
  std::filesystem::create_directory_symlink("real/sub", folder.path() + "/lnk");
  const std::string other = folder.path() + "/plan.dxf";
  const std::string drawing = folder.path() + "/real/plan.dxf";
  ASSERT_TRUE(platform::CopyFile(Data("dxf/r12_polyline_plate.dxf"), drawing));
  // A drawing with no elements, so the live element count below also tells which of the two was
  // opened.
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(other, "0\nEOF\n"));
  const std::string bytes = TempDir::Get(drawing);
  const std::string ini = SettingsFilePath();
  ASSERT_TRUE(platform::DeleteFile(ini));
  std::filesystem::create_hard_link(drawing, ini);
  const std::string named = folder.path() + "/lnk/../plan.dxf";
  boxes.Expect("ｴﾗｰ報告", "開いている図面のﾌｧｲﾙです", ui::Answer::kOk);
  form.Form_Initialize(named);
  EXPECT_TRUE(boxes.Pending().empty());
  EXPECT_EQ(TempDir::Get(drawing), bytes);
  ForgetReportedWriteFailures();
  ASSERT_EQ(form.Form_Load(named), Draxon_Form::LoadOutcome::kRunning);
  ASSERT_NE(Active(), nullptr);
  // The document carries the resolved path, not the name it was given.
  EXPECT_EQ(Active()->FilePath(), drawing);
  EXPECT_GT(Active()->LiveElementCount(), 0);
  std::string error;
  EXPECT_FALSE(WriteIniValue("InputData", "SaveHolderName", folder.path(), &error));
  EXPECT_NE(error.find("開いている図面のﾌｧｲﾙです"), std::string::npos) << error;
  EXPECT_EQ(TempDir::Get(drawing), bytes);
  EXPECT_EQ(TempDir::Get(other), "0\nEOF\n");
}

}  // namespace
}  // namespace zelvart
