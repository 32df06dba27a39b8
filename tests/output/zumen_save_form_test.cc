// Tests of the drawing export dialog: the folder box following the drawing, DXF written through
// the engine (read back and audited), the refused types, the drawing's own file, failed saves
// and the hand-over to PDF output.
#include "output/zumen_save_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/io/drawing_files.h"
#include "engine/io/ezdxf_runner.h"
#include "host/host_test_env.h"
#include "host/ini_access.h"
#include "output/output_connection.h"
#include "output/pdf_output_form.h"
#include "panel/panel_dialogs.h"
#include "platform/files.h"
#include "sheets/frame/output_items.h"

namespace zelvart {
namespace {

// The expected path is the trimmed folder, one slash, the drawing's name without its last suffix,
// then the extension as given. "/work/plan.rev.dxf" with ".DWG" loses only ".dxf" and gives
// "/work/plan.rev.DWG". A blank folder or an empty drawing path gives an empty result, which
// stands for "no path".
TEST(DrawingExportPathTest, FolderAndBaseName) {
  struct Case {
    std::string folder, drawing, extension, path;
  } cases[] = {
      {"/work", "/work/plan.rev.dxf", ".DWG", "/work/plan.rev.DWG"},
      {"  /out/  ", "/work/plan.zrw", ".DXF", "/out/plan.DXF"},
      {"/out\\", "/work/plan.zrw", ".DXF", "/out/plan.DXF"},
      {"/", "/plan.dxf", ".DXF", "/plan.DXF"},
      {"/out", "/work/plan", ".DXF", "/out/plan.DXF"},        // no "." in the name
      {"/out", "/work/.hidden", ".DXF", "/out/.hidden.DXF"},  // a leading "." is the name
      {"   ", "/work/plan.zrw", ".DXF", ""},
      {"/out", "", ".DXF", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + " | " + c.drawing);
    EXPECT_EQ(DrawingExportPath(c.folder, c.drawing, c.extension), c.path);
  }
}

// Each test starts with a drawing that has a path in the work folder but no file there, holding
// one line and one print area.
class ZumenSaveFormTest : public testing::HostTest {
 protected:
  ZumenSaveFormTest() {
    SetTarget("図面");
    // The dialog is opened through the panel's registered openers, so they must be connected
    // before Open() and are cleared again in the destructor.
    ConnectOutputDialogs();
    Globals().SaveFolder = folder.path();
    platform::CreateFolders(work);
    engine::EngineElement line;
    line.Define(0, 0, 100, 50);
    doc.AddElement(line, engine::MakeAttributes(0, 1, 1, 0));
    // This print area is the item the DXF test looks for after reading the file back.
    WriteOutputItem(doc, "PArea,1,420,297,0,0", 1, 1);
    doc.CommitEdit();
  }
  ~ZumenSaveFormTest() override { ClearPanelDialogOpeners(); }

  // Opens the dialog from the panel's button and lets the first tick run.
  ZumenSave_Form& Open() {
    EXPECT_TRUE(OpenPanelDialog(kDrawingExportDialog));
    ZumenSave_Form* form = forms.Loaded<ZumenSave_Form>();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    EXPECT_NE(form, nullptr);
    loop.Advance(200);
    return *form;
  }
  bool IsOpen() const { return forms.Loaded<ZumenSave_Form>() != nullptr; }

  // Declared before doc, whose initializer builds the drawing's path from it.
  std::string work = folder.File("work");
  engine::EngineDocument& doc = NewDrawing(platform::JoinPath(work, "plan.rev.zrw"));
};

TEST_F(ZumenSaveFormTest, WritesTheDrawingAsDxfIntoItsOwnFolder) {
  ZumenSave_Form& form = Open();
  EXPECT_EQ(form.Caption(), " 図面出力");
  // Both options are on at once, so they do not exclude each other.
  EXPECT_TRUE(form.Option4.Value());
  EXPECT_TRUE(form.Option1.Value());
  EXPECT_EQ(form.Text1.Text(), work);
  // Browsing is off while the box follows the drawing; Check1 turns it on in a later test.
  EXPECT_FALSE(form.Command2.Enabled());
  form.Text1.SetText("typed");
  // Typed text lasts only until the next tick, which puts the drawing's folder back.
  loop.Advance(200);
  EXPECT_EQ(form.Text1.Text(), work);  // the box follows the drawing

  // Queued before the click, since the box is answered while the click is being handled.
  boxes.Expect("確認", kDrawingExportDoneMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  EXPECT_FALSE(IsOpen());
  const std::string path = platform::JoinPath(work, "plan.rev.DXF");
  // Reading the file back shows that the element count and the print area survive the export.
  engine::io::OpenDrawingResult back = engine::io::OpenDrawing(path);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.document->LiveElementCount(), doc.LiveElementCount());
  EXPECT_EQ(FindOutputItemNames(*back.document, "PArea").size(), 1u);
  // Placed after the engine's own checks, so those have run before ezdxf is needed.
  ZELVART_REQUIRE_EZDXF();
  // Python exits with 0 only if ezdxf loads the file and its audit has no errors; an exception
  // while loading also gives a nonzero status.
  const std::string audit =
      "/usr/bin/python3 -c 'import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
      "sys.exit(1 if d.audit().has_errors else 0)' '" +
      path + "'";
  EXPECT_EQ(std::system(audit.c_str()), 0);
}

TEST_F(ZumenSaveFormTest, OtherTypesAreRefusedAndNothingIsWritten) {
  ZumenSave_Form& form = Open();
  struct Case {
    ui::OptionButton* option;
    const char* name;
  } cases[] = {{&form.Option2, "JWW"}, {&form.Option3, "JWC"}, {&form.Option6, "DWG"}};
  // A refusal leaves the dialog open with the choice kept, so one form serves all three cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.option->UserClick();
    boxes.Expect("警告", std::string(kDrawingExportUnsupportedHead) + c.name, ui::Answer::kOk);
    form.Command1.UserClick();
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(c.option->Value());
  }
  // The fixture's drawing was never saved, so any entry here would come from an export.
  EXPECT_TRUE(std::filesystem::is_empty(work));
}

TEST_F(ZumenSaveFormTest, ChosenFolderIsRememberedAndAFailedSaveKeepsTheDialogOpen) {
  WriteIniValue("InputData", "ZumenSave_Form_DXFHolder", "x");  // too short: SaveFolder
  // Opened without Open(), so that no tick runs before Check1 is switched on.
  ASSERT_TRUE(OpenPanelDialog(kDrawingExportDialog));
  ZumenSave_Form& form = *forms.Loaded<ZumenSave_Form>();
  form.Check1.UserClick();
  loop.Advance(200);
  EXPECT_TRUE(form.Command2.Enabled());
  EXPECT_EQ(form.Text1.Text(), folder.path());  // not the drawing's folder
  // A file where the folder must be: the engine reports, no completion box, dialog open.
  const std::string blocker = folder.Put("blocker", "x");
  dialogs.ExpectBrowseFolder(blocker);
  form.Command2.UserClick();
  // The picked folder is stored at once, before any save is tried and even though this one cannot
  // be used.
  EXPECT_EQ(ReadIniValue("InputData", "ZumenSave_Form_DXFHolder"), blocker);
  form.Command1.UserClick();
  // Save failures reach the front end's error list, not a message box, so the count grows by one
  // with each failed click.
  ASSERT_EQ(front_end.errors.size(), 1u);
  EXPECT_NE(front_end.errors[0].find("保存できませんでした"), std::string::npos);
  EXPECT_TRUE(IsOpen());
  // A folder where the file must go: reported the same way, the folder left as it was.
  const std::string taken = folder.File("taken");
  platform::CreateFolders(platform::JoinPath(taken, "plan.rev.DXF"));
  // With Check1 on, the typed folder is the one used for the save.
  form.Text1.SetText(taken);
  form.Command1.UserClick();
  ASSERT_EQ(front_end.errors.size(), 2u);
  EXPECT_NE(front_end.errors[1].find("保存できませんでした"), std::string::npos);
  EXPECT_NE(front_end.errors[1].find("plan.rev.DXF"), std::string::npos);
  EXPECT_TRUE(platform::FolderExists(platform::JoinPath(taken, "plan.rev.DXF")));
  EXPECT_TRUE(IsOpen());
  // Typed with blanks around it: written there.
  const std::string out = folder.File("out");
  platform::CreateFolders(out);
  // The blanks and the trailing slash are dropped, so the file lands directly in the out folder.
  form.Text1.SetText("  " + out + "/ ");
  boxes.Expect("確認", kDrawingExportDoneMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  EXPECT_TRUE(platform::FileExists(platform::JoinPath(out, "plan.rev.DXF")));
}

TEST_F(ZumenSaveFormTest, ExportingOverTheDrawingsOwnFileAsksFirst) {
  const std::string own = platform::JoinPath(work, "plan.DXF");
  // These bytes are no readable drawing, so the successful open at the end shows that the export
  // replaced them.
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(own, "the user's own drawing"));
  // Folder and base name now lead back to this same file: "plan" plus ".DXF" in the work folder.
  doc.SetFilePath(own);
  ZumenSave_Form& form = Open();
  boxes.Expect(kDrawingExportOverwriteTitle, kDrawingExportOverwriteQuestion, ui::Answer::kNo);
  form.Command1.UserClick();
  EXPECT_EQ(platform::ReadFile(own).value_or(""), "the user's own drawing");
  EXPECT_TRUE(IsOpen());
  // Yes brings two boxes in this order: the question, then the completion message.
  boxes.Expect(kDrawingExportOverwriteTitle, kDrawingExportOverwriteQuestion, ui::Answer::kYes);
  boxes.Expect("確認", kDrawingExportDoneMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  EXPECT_TRUE(engine::io::OpenDrawing(own).ok());
}

TEST_F(ZumenSaveFormTest, NoNameNoDrawingAndThePdfHandOver) {
  // Without a drawing path there is no base name, so no export path can be built.
  doc.SetFilePath("");
  ZumenSave_Form& form = Open();
  boxes.Expect("ｴﾗｰ報告", kDrawingExportNoPathMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  EXPECT_TRUE(IsOpen());
  // PDF without print areas: the PDF warning, and the dialog closes.
  engine::EngineDocument& empty = NewDrawing(folder.File("empty.zrw"));
  (void)empty;
  // The new drawing has no print area, unlike the fixture's, so PDF output finds nothing to print.
  form.Option5.UserClick();
  boxes.Expect("警告", kNoPdfDataMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  // Unlike a refused type, the hand-over closes this dialog even when PDF output only warns.
  EXPECT_FALSE(IsOpen());
}

}  // namespace
}  // namespace zelvart
