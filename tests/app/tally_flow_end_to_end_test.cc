// A tally run driven as a user drives it, on the built program: 集計実行 on the panel, the two
// corners, the messages, the preview following the pointer, the base point and the parts list
// it draws; the duplicate-name display between the tally and the placement; Esc at each step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/named_plates.h"
#include "app/program_folder.h"
#include "engine/io/drawing_files.h"
#include "engine/io/native_format.h"
#include "platform/files.h"
#include "platform/temp_dir.h"
#include "platform/text.h"
#include "support/command_output.h"

namespace zelvart {
namespace {

using zelvart::testing::ProgramFolder;
using zelvart::testing::TempDir;

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Outcome {
  int exit_code = -1;
  std::string output;
};

class TallyFlowEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(zelvart::testing::WriteTestKeywordSet(app)); }

  // Writes a drawing of named plates 200 wide; returns its path.
  std::string Drawing(const std::vector<std::pair<double, std::string>>& plates) {
    const engine::EngineDocument doc = zelvart::testing::NamedPlates(plates);
    elements_ = doc.LiveElementCount();
    return dir.Put("plan.zrw", engine::io::WriteNative(doc));
  }

  // `env` goes in front of the command line (HOME=... for the desktop folder).
  Outcome Run(const std::string& script, const std::string& drawing, const std::string& env = "") {
    const std::string path = dir.Put("run.txt", kPanelSetup + script + "answer discard\nclose\n");
    const zelvart::testing::CommandOutput run = zelvart::testing::RunCommandLine(
        env + Quote(ZELVART_BINARY) + " --app-folder " + Quote(app.path()) + " --script " +
        Quote(path) + " " + Quote(drawing) + " 2>&1");
    return {run.exit_code, run.output};
  }

  // The texts of a saved drawing added after the original elements.
  std::vector<std::string> AddedTexts(const engine::EngineDocument& doc) const {
    std::vector<std::string> texts;
    for (std::int32_t id = elements_ + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el != nullptr && el->Kind() == engine::kKindText) texts.push_back(el->TextString());
    }
    return texts;
  }

  static constexpr char kPanelSetup[] =
      "select ComMenu_Form.Combo8 試験\n"
      "advance 1000\n"
      "set ComMenu_Form.Text2 工事A\n";
  ProgramFolder app;
  TempDir dir;
  std::int32_t elements_ = 0;
};

TEST_F(TallyFlowEndToEndTest, TallyPreviewAndBasePointDrawThePartsList) {
  const std::string drawing = Drawing({{100, "G1"}, {120, "G2"}, {140, "G3"}});
  const std::string out = dir.File("out.zrw");
  const Outcome run =
      Run("click ComMenu_Form.Command3\n"
          "expect running HaniSelect\n"
          "expect prompt 隅点１を指示\n"
          "point -10 -10\n"
          "expect prompt 隅点２を指示\n"
          "expect box 確認 集計完了!! answer ok\n"
          "point 900 200\n"
          "expect running\n"
          "advance 1000\n"
          "expect running Buhinzu\n"
          "expect prompt 作図基準点を指示\n"
          "move 1500 600\n"
          "move 1000 0\n"
          "expect box 確認 作図完了!! answer ok\n"
          "point 1000 0\n"
          "expect running\n"
          "advance 1000\n"
          "expect running\n"
          "save " +
              out + "\n",
          drawing);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(out);
  ASSERT_TRUE(saved.ok()) << saved.error;
  EXPECT_GT(saved.document->LiveElementCount(), elements_);
  // Every part name is in the list, which lies right of x 1000.
  const std::vector<std::string> texts = AddedTexts(*saved.document);
  for (const char* name : {"G1", "G2", "G3", "SS400", "PL12"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
  }
  double min_x = 1e300;
  for (std::int32_t id = elements_ + 1; id <= saved.document->ElementCount(); ++id) {
    if (const engine::EngineElement* el = saved.document->PeekElement(id)) {
      min_x = std::min(min_x, el->StartPoint().x);
    }
  }
  EXPECT_NEAR(min_x, 1000, 1);
}

TEST_F(TallyFlowEndToEndTest, DuplicateNamesShowTheMarksThenThePlacementFollows) {
  const std::string drawing = Drawing({{100, "G1"}, {150, "G1"}});
  const std::string out = dir.File("out.zrw");
  const Outcome run =
      Run("click ComMenu_Form.Command3\n"
          "point -10 -10\n"
          "expect box 警告 部品名が重複するｶﾞｾｯﾄが見つかりました!! answer yes\n"
          "point 700 200\n"
          "advance 1000\n"
          "expect running GasetDisp\n"
          "move 100 100\n"
          "point 50 50\n"
          "expect running GasetDisp\n"
          "button 1\n"
          "expect running\n"
          "advance 1000\n"
          "expect running Buhinzu\n"
          "expect box 確認 作図完了!! answer ok\n"
          "point 1000 0\n"
          "save " +
              out + "\n",
          drawing);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(out);
  ASSERT_TRUE(saved.ok()) << saved.error;
  const std::vector<std::string> texts = AddedTexts(*saved.document);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "G1"), texts.end());
}

TEST_F(TallyFlowEndToEndTest, EscAtEveryStepLeavesTheDrawingUnchanged) {
  const std::string drawing = Drawing({{100, "G1"}, {150, "G1"}, {120, "G2"}});
  const std::string out = dir.File("out.zrw");
  const std::string tally =
      "click ComMenu_Form.Command3\n"
      "point -10 -10\n"
      "expect box 警告 部品名が重複するｶﾞｾｯﾄが見つかりました!! answer yes\n"
      "point 900 200\n"
      "advance 1000\n";
  const Outcome run = Run(
      // At the first and at the second corner.
      "click ComMenu_Form.Command3\n"
      "cancel\n"
      "expect running\n"
      "click ComMenu_Form.Command3\n"
      "point -10 -10\n"
      "cancel\n"
      "expect running\n"
          // In the duplicate display: the run stops there.
          + tally +
          "expect running GasetDisp\n"
          "cancel\n"
          "expect running\n"
          "advance 1000\n"
          "expect running\n"
          // At the base point.
          + tally +
          "button 1\n"
          "advance 1000\n"
          "expect running Buhinzu\n"
          "move 1200 300\n"
          "cancel\n"
          "expect running\n"
          "advance 1000\n"
          "expect running\n"
          "save " +
          out + "\n",
      drawing);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(out);
  ASSERT_TRUE(saved.ok()) << saved.error;
  EXPECT_EQ(saved.document->LiveElementCount(), elements_);
  EXPECT_EQ(saved.document->ElementCount(), elements_);
}

// The program started on another drawing; the script's `open` brings in one that already holds
// a sheet (block 1): the next sheet takes a block and print area of its own, and the old sheet's
// group keeps its elements.
TEST_F(TallyFlowEndToEndTest, AnOpenedDrawingsNextSheetTakesABlockOfItsOwn) {
  engine::EngineDocument doc = zelvart::testing::NamedPlates({{100, "G1"}, {120, "G2"}});
  doc.BeginGroup("Action,1");
  for (int i = 0; i < 3; ++i) {
    engine::EngineElement line;
    line.Define(5000.0, 100.0 * i, 5400.0, 100.0 * i);
    doc.AddElement(line, engine::EngineAttributes());
  }
  doc.BeginGroup("PArea,1,400,280,5000,0");
  engine::EngineElement marker;
  marker.Define(5000.0, 0.0);
  doc.AddElement(marker, engine::EngineAttributes());
  doc.EndGroup("PArea,1,400,280,5000,0");
  doc.EndGroup("Action,1");
  const std::string plan = dir.Put("sheets.zrw", engine::io::WriteNative(doc));
  const std::string other = Drawing({{100, "X1"}});
  const std::string out = dir.File("out.zrw");
  const Outcome run = Run("open " + plan +
                              "\n"
                              "advance 1000\n"
                              "click ComMenu_Form.Command3\n"
                              "point -10 -10\n"
                              "expect box 確認 集計完了!! answer ok\n"
                              "point 700 200\n"
                              "advance 1000\n"
                              "expect running Buhinzu\n"
                              "expect box 確認 作図完了!! answer ok\n"
                              "point 1000 -2000\n"
                              "save " +
                              out + "\n",
                          other);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(out);
  ASSERT_TRUE(saved.ok()) << saved.error;
  std::map<std::string, int> in_block;
  std::vector<std::string> print_areas;
  for (std::int32_t id = 1; id <= saved.document->ElementCount(); ++id) {
    if (saved.document->PeekElement(id) == nullptr) continue;
    const std::vector<std::string> groups = saved.document->GetElementGroupNames(id);
    if (groups.empty()) continue;
    ++in_block[groups.back()];  // the outermost
    for (const std::string& g : groups) {
      if (g.starts_with("PArea,")) print_areas.push_back(g.substr(0, g.find(',', 6)));
    }
  }
  EXPECT_EQ(in_block["Action,1"], 4);
  EXPECT_GT(in_block["Action,2"], 0);
  EXPECT_EQ(print_areas, (std::vector<std::string>{"PArea,1", "PArea,2"}));
}

TEST_F(TallyFlowEndToEndTest, SpreadsheetTargetLeavesTheHandoffOnTheDesktop) {
  // Layout 0 may write to the drawing and the spreadsheet; the desktop is a temporary HOME's.
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(app.File("mylist.dat"),
                                                 platform::JoinFileLines({"0$$$$02"}).bytes));
  const std::string home = dir.File("home");
  ASSERT_TRUE(platform::CreateFolders(home + "/Desktop"));
  const std::string env = "HOME=" + Quote(home) + " XDG_CONFIG_HOME= ";
  const std::string drawing = Drawing({{100, "G1"}, {120, "G2"}});
  const std::string run_script =
      "select ComMenu_Form.Combo7 図面とｴｸｾﾙ\n"
      "advance 400\n"
      "set ComMenu_Form.Text9 book\n"
      "click ComMenu_Form.Command3\n"
      "expect prompt 隅点１を指示\n"
      "point -10 -10\n"
      "expect prompt 隅点２を指示\n"
      "expect box 確認 集計完了!! answer ok\n"
      "point 900 200\n"
      "advance 1000\n"
      "expect prompt 作図基準点を指示\n";
  // Without a workbook template (the standard install): the data file, and one warning that
  // says so and names where the template belongs; no success before or after it.
  Outcome run = Run(run_script +
                        "expect box 警告 ｴｸｾﾙ用ﾃﾞｰﾀを書き込みました!! answer ok\n"
                        "point 1000 0\n"
                        "answer discard\n",
                    drawing, env);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // The parts list fills no cells: the project name alone, in the code page, with CR LF.
  EXPECT_EQ(TempDir::Get(home + "/Desktop/book.gst"), platform::EncodeCp932("工事A\r\n").bytes);
  EXPECT_FALSE(platform::FileExists(home + "/Desktop/book.xls"));
  // With the installation's template: its copy beside the data file.
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(app.File("frm/f1-1.xls"), "workbook template"));
  run = Run(run_script +
                "expect box 確認 作図完了!! answer ok\n"
                "point 1000 0\n"
                "answer discard\n",
            drawing, env);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(TempDir::Get(home + "/Desktop/book.xls"), "workbook template");
}

// A drawing opened while a tally's placement is pending (集計完了 answered, the tick that would
// start it not come yet) ends it: nothing of the first drawing is drawn into the second.
TEST_F(TallyFlowEndToEndTest, AnOpenedDrawingEndsThePlacementPendingForThePreviousOne) {
  const std::string first = Drawing({{100, "G1"}, {120, "G2"}});
  const std::string other = Drawing({{100, "X1"}});
  const std::string out = dir.File("out.zrw");
  const Outcome run =
      Run("click ComMenu_Form.Command3\n"
          "point -10 -10\n"
          "expect box 確認 集計完了!! answer ok\n"
          "point 700 200\n"
          "expect running\n"
          "answer discard\n"
          "open " +
              other +
              "\n"
              "advance 1000\n"
              "expect running\n"
              "save " +
              out + "\n",
          first);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(out);
  ASSERT_TRUE(saved.ok()) << saved.error;
  EXPECT_EQ(saved.document->ElementCount(), elements_);
}

// The run draws with the choices 集計実行 checked: an output target or layout option chosen
// while the base point is asked changes nothing of the run's sheet.
TEST_F(TallyFlowEndToEndTest, ChoicesMadeAfterTheTallyLeaveTheRunAsChecked) {
  const std::string tally =
      "click ComMenu_Form.Command3\n"
      "point -10 -10\n"
      "expect box 確認 集計完了!! answer ok\n"
      "point 900 200\n"
      "advance 1000\n"
      "expect prompt 作図基準点を指示\n";
  const std::string place =
      "advance 400\n"
      "expect box 確認 作図完了!! answer ok\n"
      "point 1000 0\n";
  // Layout 4: option 7 ticked after a tally with option 1 draws option 1's sheet, as a run of
  // option 1 alone does.
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(app.File("mykey.dat"), "4\r\n"));
  const std::string drawing = Drawing({{100, "G1"}, {120, "G2"}});
  Outcome run;
  std::vector<std::string> sheets[2];
  for (int ticked_after = 0; ticked_after < 2; ++ticked_after) {
    const std::string out = dir.File("layout4-" + std::to_string(ticked_after) + ".zrw");
    run =
        Run("click ComMenu_Form.Option3\nadvance 400\n" + tally +
                (ticked_after ? "click ComMenu_Form.Option9\n" : "") + place + "save " + out + "\n",
            drawing);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(out);
    ASSERT_TRUE(saved.ok()) << saved.error;
    sheets[ticked_after] = AddedTexts(*saved.document);
  }
  EXPECT_FALSE(sheets[0].empty());
  EXPECT_EQ(sheets[1], sheets[0]);

  // The spreadsheet chosen after a tally for the drawing: no workbook check was made, and no
  // hand-off is written (no data file on the desktop).
  const std::string layouts = TempDir::Get(app.File("mylist.dat"));
  ASSERT_TRUE(layouts.starts_with("0$$$$0\r\n"));
  ASSERT_TRUE(
      platform::WriteFileKeepingOldBytes(app.File("mylist.dat"), "0$$$$012" + layouts.substr(6)));
  const std::string home = dir.File("home");
  ASSERT_TRUE(platform::CreateFolders(home + "/Desktop"));
  const std::string env = "HOME=" + Quote(home) + " XDG_CONFIG_HOME= ";
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(app.File("mykey.dat"), "0\r\n"));
  run = Run(tally + "select ComMenu_Form.Combo7 ｴｸｾﾙ\n" + place + "answer discard\n", drawing, env);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(std::filesystem::is_empty(home + "/Desktop"));
}

// Header fields corrected at the base point are those the sheet prints, 工事名 among them, and
// the running number written back counts on from the one printed. Layout 0's
// parts list prints no running number and writes none back; layout 4 (option 1) does.
TEST_F(TallyFlowEndToEndTest, HeaderFieldsTypedAtTheBasePointReachTheSheet) {
  const std::string drawing = Drawing({{100, "G1"}, {120, "G2"}});
  struct Case {
    const char* layout;
    const char* option;
    const char* running_after;
    const char* printed;  // the running number as the sheet prints it
  } const kCases[] = {{"0", "", "50", ""},
                      {"4", "click ComMenu_Form.Option3\nadvance 400\n", "51", "|－５０|"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.layout);
    ASSERT_TRUE(
        platform::WriteFileKeepingOldBytes(app.File("mykey.dat"), std::string(c.layout) + "\r\n"));
    const std::string out = dir.File(std::string("header-") + c.layout + ".zrw");
    const Outcome run = Run(std::string(c.option) +
                                "set ComMenu_Form.Text3 ALPHA\n"
                                "set ComMenu_Form.Text30 7\n"
                                "click ComMenu_Form.Command3\n"
                                "point -10 -10\n"
                                "expect box 確認 集計完了!! answer ok\n"
                                "point 900 200\n"
                                "advance 1000\n"
                                "expect prompt 作図基準点を指示\n"
                                "set ComMenu_Form.Text3 BETA\n"
                                "set ComMenu_Form.Text30 50\n"
                                "set ComMenu_Form.Text2 工事B\n"
                                "advance 400\n"
                                "expect box 確認 作図完了!! answer ok\n"
                                "point 1000 0\n"
                                "expect text ComMenu_Form.Text30 " +
                                c.running_after +
                                "\n"
                                "save " +
                                out + "\n",
                            drawing);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(out);
    ASSERT_TRUE(saved.ok()) << saved.error;
    const std::string texts = platform::Join(AddedTexts(*saved.document), "|");
    EXPECT_NE(texts.find("BETA"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("ALPHA"), std::string::npos) << texts;
    EXPECT_NE(texts.find("工事B"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("工事A"), std::string::npos) << texts;
    EXPECT_NE(texts.find(c.printed), std::string::npos) << texts;
  }
}

}  // namespace
}  // namespace zelvart
