// Tests of the connection from the tally's hand-over to the output dispatcher.
#include "output/output_connection.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "host/host_test_env.h"
#include "output/spreadsheet_handoff.h"
#include "panel/com_menu_form.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sheets/end_message.h"
#include "sheets/output_dispatcher.h"
#include "sheets/parts_list.h"
#include "tally/output_dispatch_hook.h"
#include "ui/desktop.h"

namespace zelvart {
namespace {

// Exercises the path from CallOutputDispatch through the connected dispatcher to a sheet
// generator, and on to the drawing, the panel's boxes and the files of the hand-off. Each test
// connects a tally, makes the call and checks what came of it. After the first, the tests put a
// stub in place of their layout's generator and take it off at the end. Connection, generator and
// Globals() live outside the test body, so layout number, stub and connection must be set before
// the call.
class OutputConnectionTest : public testing::HostTest {
 protected:
  // Tests that stay connected to the end leave the connection pointing at a tally local to their
  // body; dropping it here keeps it from reaching the next test.
  ~OutputConnectionTest() override { DisconnectOutputDispatch(); }
};

TEST_F(OutputConnectionTest, TallyHandOverDrawsThePartsListAtTheOrigin) {
  engine::EngineDocument& doc = NewDrawing("a.zrw");
  TallyResult tally;
  PlateRecord plate;
  engine::EngineElement e;
  // Four edges, each starting where the one before ends, close a 100 x 50 outline. The centroid
  // (50, 25) and the area 100 * 50 = 5000 are entered by hand below because no tally is run here.
  for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
           {0, 0, 100, 0}, {100, 0, 100, 50}, {100, 50, 0, 50}, {0, 50, 0, 0}}) {
    e.Define(x1, y1, x2, y2);
    plate.Elements.Add(e);
  }
  plate.CentroidX = 50;
  plate.CentroidY = 25;
  plate.Area = 5000;
  plate.PartName = "A";
  tally.PlateTable.push_back(plate);
  tally.PartGroups.push_back({0});
  // False before connecting and again after disconnecting shows that the true in between comes
  // from the connection.
  EXPECT_FALSE(CallOutputDispatch(0, 0));
  ConnectOutputDispatch(tally);
  boxes.Expect("確認", kDrawingDoneMessage, ui::Answer::kOk);
  const std::int32_t before = doc.ElementCount();
  EXPECT_TRUE(CallOutputDispatch(0, 0));
  EXPECT_GT(doc.ElementCount(), before);
  // SizeA was not set above. Finding the outline's 100 in it shows that the run worked on this
  // very tally, not on a copy taken when it was connected.
  EXPECT_DOUBLE_EQ(tally.PlateTable[0].SizeA, 100);
  DisconnectOutputDispatch();
  EXPECT_FALSE(CallOutputDispatch(0, 0));
}

// A sheet that counts its numbers on hands them back to the panel's boxes; an unset number leaves
// its box as typed.
TEST_F(OutputConnectionTest, NumbersTheSheetCountedOnGoBackToThePanel) {
  NewDrawing("a.zrw");
  // Both files are in place before the test fetches the panel, so they are there if it reads them
  // on loading.
  for (const auto& [name, line] :
       std::vector<std::array<std::string, 2>>{{"mykey.dat", "6"}, {"mylist.dat", "6$A$f6-1$$0"}}) {
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(platform::JoinPath(folder.path(), name),
                                                   platform::JoinFileLines({line}).bytes));
  }
  ComMenu_Form& panel = forms.Get<ComMenu_Form>();
  panel.Text30.SetText("7");
  panel.Text14.SetText("L-1");
  // Has to match the layout the stub is registered for, or the stub would not be run.
  Globals().LayoutNumber = 6;
  std::string running = "12";
  RegisterSheetGenerator(SheetGeneratorId::kLayout6,
                         [&running](double&, double&, TallyResult&, const SheetSettings& settings,
                                    CellList&, PanelWriteBack& write_back) {
                           EXPECT_EQ(settings.running_number, "7");
                           // The one number set here: Text30 goes from "7" to "12", while Text14,
                           // whose number stays unset, keeps "L-1".
                           write_back.running_number = running;
                         });
  TallyResult tally;
  ConnectOutputDispatch(tally);
  EXPECT_TRUE(CallOutputDispatch(0, 0));
  EXPECT_EQ(panel.Text30.Text(), "12");
  EXPECT_EQ(panel.Text14.Text(), "L-1");
  // The stub holds a reference to the local `running`, so it must not stay registered after this
  // test.
  RegisterSheetGenerator(SheetGeneratorId::kLayout6, {});
}

// A hand-off whose data file cannot be written (a folder in its place, an open drawing's file)
// leaves the sheet drawn: the hand-off's one box says why, no end message claims it went
// through, and nothing is written into the refused file.
TEST_F(OutputConnectionTest, AFailedHandOffLeavesTheSheetDrawn) {
  for (const auto& [name, line] :
       std::vector<std::array<std::string, 2>>{{"mykey.dat", "3"}, {"mylist.dat", "3$A$f3-1$$2"}}) {
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(platform::JoinPath(folder.path(), name),
                                                   platform::JoinFileLines({line}).bytes));
  }
  ui::FakeDesktop desktop;
  desktop.desktop_folder = folder.File("desk");
  forms.SetDesktop(&desktop);
  ComMenu_Form& panel = forms.Get<ComMenu_Form>();
  // Drawing and spreadsheet together are needed here: the sheet must be drawn and the hand-off
  // attempted in the same run.
  ASSERT_EQ(panel.Combo7.Text(), "図面とｴｸｾﾙ");
  Globals().LayoutNumber = 3;
  RegisterSheetGenerator(SheetGeneratorId::kLayout3,
                         [](double&, double&, TallyResult&, const SheetSettings& settings,
                            CellList& cells, PanelWriteBack&) {
                           engine::EngineElement line;
                           line.Define(0, 0, 100, 100);
                           Globals().EngineRoot->ActiveDocument()->AddElement(line, {});
                           cells.AppendCell(6, 3, "工事");
                           // The stub reports its end like a finished sheet, yet the loop below
                           // allows one box, the error. The end message therefore has to wait for
                           // the outcome of the hand-off.
                           ShowSheetEndMessage(kDrawingDoneMessage, settings.end_message);
                         });
  const std::string drawing = folder.Put("plan.zrw", "drawing");
  struct Case {
    const char* what;
    const char* book;
    // Puts the obstacle at the path the data file will take, before the dispatch runs.
    std::function<void(const std::string& data_file)> block;
  };
  const Case cases[] = {
      {"a folder in its place", "folder",
       [](const std::string& data_file) { platform::CreateFolders(data_file); }},
      {"an open drawing's file", "linked",
       [&](const std::string& data_file) {
         // A link needs an existing folder to stand in, and nothing has made this case's desktop
         // folder for certain if it runs alone.
         platform::CreateFolders(desktop.desktop_folder);
         // Writing to the data file's name would go through the link into plan.zrw, which is open
         // as a drawing at that moment.
         std::filesystem::create_symlink(drawing, data_file);
       }},
  };
  TallyResult tally;
  ConnectOutputDispatch(tally);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document for each case, so the count of 1 below is exactly the stub's line.
    engine::EngineDocument& doc = NewDrawing(drawing);
    const std::string data_file =
        platform::JoinPath(desktop.desktop_folder, c.book + std::string(".gst"));
    c.block(data_file);
    panel.Text9.SetText(c.book);
    // The log keeps growing over the cases, so one more box is measured against its size here.
    const std::size_t shown = boxes.Log().size();
    boxes.Expect("ｴﾗｰ", kHandoffDataFailedMessage, ui::Answer::kOk);
    EXPECT_TRUE(CallOutputDispatch(0, 0));
    EXPECT_EQ(doc.ElementCount(), 1) << "the sheet was not drawn";
    EXPECT_EQ(boxes.Log().size(), shown + 1);
    EXPECT_EQ(platform::ReadFile(drawing).value_or(""), "drawing");
    EXPECT_FALSE(platform::FileExists(
        platform::JoinPath(desktop.desktop_folder, c.book + std::string(".xls"))));
    // The next case opens the same path again and needs its own document to be the active one.
    engine.CloseDocument(&doc, false);
  }
  EXPECT_TRUE(platform::FolderExists(platform::JoinPath(desktop.desktop_folder, "folder.gst")));
  RegisterSheetGenerator(SheetGeneratorId::kLayout3, {});
  // `desktop` is local to this test, so the forms must let go of it before it is destroyed.
  forms.SetDesktop(nullptr);
}

// A desktop folder the hand-off had to make is said (with the folder) in the box that ends the
// run, whichever it is: the end message when both files went through, the warning of a missing
// workbook template, the error of a data file that could not be written.
TEST_F(OutputConnectionTest, TheDesktopMadeForTheHandOffIsSaidHoweverItEnds) {
  for (const auto& [name, line] :
       std::vector<std::array<std::string, 2>>{{"mykey.dat", "3"}, {"mylist.dat", "3$A$f3-1$$2"}}) {
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(platform::JoinPath(folder.path(), name),
                                                   platform::JoinFileLines({line}).bytes));
  }
  ui::FakeDesktop desktop;
  forms.SetDesktop(&desktop);
  ComMenu_Form& panel = forms.Get<ComMenu_Form>();
  ASSERT_EQ(panel.Combo7.Text(), "図面とｴｸｾﾙ");
  panel.Text9.SetText("book");
  Globals().LayoutNumber = 3;
  RegisterSheetGenerator(SheetGeneratorId::kLayout3,
                         [](double&, double&, TallyResult&, const SheetSettings& settings,
                            CellList& cells, PanelWriteBack&) {
                           cells.AppendCell(6, 3, "工事");
                           ShowSheetEndMessage(kDrawingDoneMessage, settings.end_message);
                         });
  const std::string workbook_template = platform::JoinPath(folder.path(), "frm", "f1-1.xls");
  ASSERT_TRUE(platform::CreateFolders(platform::FolderOf(workbook_template)));
  struct Case {
    const char* what;
    bool template_installed;
    // An empty value means no limit, while 0 is a limit that lets no file take a single byte.
    std::optional<std::size_t> size_limit;
    const char* title;
    const char* message;
  };
  // The last case lacks the template too, yet expects the data file's error: that failure takes
  // precedence over the missing template.
  const Case cases[] = {
      {"both files written", true, std::nullopt, "確認", kDrawingDoneMessage},
      {"no workbook template", false, std::nullopt, "警告", kHandoffNoTemplateMessage},
      {"the data file failing (a size limit)", false, 0, "ｴﾗｰ", kHandoffDataFailedMessage},
  };
  TallyResult tally;
  ConnectOutputDispatch(tally);
  NewDrawing("a.zrw");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's index in the array gives desk-0, desk-1 and desk-2. A new name each time means
    // the hand-off has to make the folder in every case; `c` must stay a reference for the
    // subtraction to work.
    desktop.desktop_folder = folder.File(std::string("desk-") + std::to_string(&c - cases));
    if (c.template_installed) {
      ASSERT_TRUE(platform::WriteFileKeepingOldBytes(workbook_template, "workbook"));
    } else {
      // The case before may have left the template installed.
      platform::DeleteFile(workbook_template);
    }
    const std::size_t shown = boxes.Log().size();
    boxes.Expect(c.title, c.message, ui::Answer::kOk);
    {
      // The limit ends with this block, so it covers the dispatch and not the checks after it.
      std::optional<testing::FileSizeLimit> limit;
      if (c.size_limit) limit.emplace(*c.size_limit);
      EXPECT_TRUE(CallOutputDispatch(0, 0));
    }
    EXPECT_EQ(boxes.Log().size(), shown + 1);
    EXPECT_TRUE(platform::FolderExists(desktop.desktop_folder));
    // The note comes last, after a blank line, whatever message opens the box: for the second case
    // the text ends with the note, a line break and the path of desk-1.
    EXPECT_TRUE(boxes.LastText().ends_with(std::string("\r\r") + kHandoffDesktopMadeMessage + "\r" +
                                           desktop.desktop_folder))
        << boxes.LastText();
  }
  RegisterSheetGenerator(SheetGeneratorId::kLayout3, {});
  forms.SetDesktop(nullptr);
}

}  // namespace
}  // namespace zelvart
