// The drawing-edit and measuring commands driven as a user drives them, on the built program
// and a drawing written by python3-ezdxf (tests/data/dxf/edit_commands.py): each command from
// its panel button or by name, the dialogs clicked and read, the result saved as .zrw and .dxf
// and read back by our reader and by ezdxf and its auditor.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "app/program_folder.h"
#include "engine/io/drawing_files.h"
#include "platform/temp_dir.h"

namespace zelvart {
namespace {

using zelvart::testing::ProgramFolder;
using zelvart::testing::TempDir;

constexpr double kPi = std::numbers::pi;

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command; its exit code and output.
std::pair<int, std::string> Shell(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Element ids of the drawing, in the order the generator writes them.
enum Id {
  kRedLine = 1,
  kLineToCopy,
  kArc,
  kMirroredArc,
  kCircle,
  kEllipse,
  kEllipticArc,
  kSpline2,
  kSpline3,
  kClosedSpline,
  kSlantedLine,
  kProjectText,
  kRedText,
  kFlatText,
  kOriginal = kFlatText
};

constexpr char kScript[] =
    R"(# stretch: a full circle is refused; the arc's end goes on by 45 degrees
click ComMenu_Form.Command58
expect running SINSYUKU
expect prompt 伸縮要素を指示
pick 5 380 0
expect prompt 伸縮要素を指示
pick 3 235.355 35.355
expect prompt 伸縮位置を指示 | 伸縮の長さ
button 2
field 3 45
expect prompt 伸縮要素を指示
cancel
# split the ellipse and the degree-2 curve into 3 pieces each
click ComMenu_Form.Command23
expect running CurveBunkai
expect prompt 要素( 自由曲線, 楕円 )を指示
field 100 0
field 100 3
pick 6 60 200
pick 8
cancel
# copy the second line 30 up
click ComMenu_Form.Command59
expect running MOVEFREE
button 6
pick 2 50 50
point 50 80
cancel
# line colour and type by window (nothing chosen: the elements keep their values)
exec SENSYU
expect prompt 個別選択 | 要素を指示
button 1
expect prompt 範囲選択 | 点１を指示
point -10 -10
expect prompt 範囲選択 | 点２を指示
point 110 60
expect prompt 追加、削除要素を指示  END→Hit Enter key
field 100
expect prompt 範囲選択 | 点１を指示
cancel
# text size: the red text to height 12; a height of 0 is refused
click ComMenu_Form.Command28
expect prompt 文字を指示
pick 13
expect text MojiSize_Form.Text1 10
set MojiSize_Form.Text1 12
expect box 確認 変更完了!! answer ok
click MojiSize_Form.Command1
pick 14
set MojiSize_Form.Text1 0
expect box 警告 文字の高さ answer ok
click MojiSize_Form.Command1
click MojiSize_Form.Command2
cancel
# a drawing text into the focused header box
click ComMenu_Form.Command7
click ComMenu_Form.Text2
pick 12
expect text ComMenu_Form.Text2 工事A
cancel
# every red element becomes blue (colour 2 to 5)
click ComMenu_Form.Command26
click ColorChg_Form.Option2
click ColorChg_Form.Label1(20)
expect box 色変更確認 一括変更します!! answer yes
expect box 確認 色変更完了!! answer ok
click ColorChg_Form.Command1
expect box 色変更確認 一括変更します!! answer yes
expect box 確認 変更対象の色は見つかりませんでした!! answer ok
click ColorChg_Form.Command1
click ColorChg_Form.Command2
# distance
exec KYORI
point 0 0
point 3 4
expect text Kyori_Form.Label5(0) 3
expect text Kyori_Form.Label5(2) 5
expect text Kyori_Form.Label5(3) 53.130102°
click Kyori_Form.Command1
cancel
# the first line and the one at 45 degrees meet at (200, 0)
exec KAKUDO
pick 1 80 0
pick 11 350 150
expect prompt 領域を指示
expect box 角度測定 135° answer ok
point 200 100
pick 1 80 0
pick 11 350 150
expect box 角度測定 225° answer ok
point 200 -100
pick 1 80 0
pick 1 20 0
expect box "" 平行線は不可です！ answer ok
point 200 100
cancel
# element information
exec YousoInfo
pick 2 30 50
expect text Youso_Form.Label1 直線[2] (0, 50)-(100, 50) AL=0°
expect text Youso_Form.Label3 L=100  [0]
click Youso_Form.Command1
cancel
)";

TEST(EditCommandsEndToEndTest, EveryCommandFromItsButtonOrNameSavedAndReadBack) {
  ProgramFolder app;
  TempDir dir;
  const std::string drawing = std::string(ZELVART_TEST_DATA) + "/dxf/edit_commands.dxf";
  const std::string zrw = dir.File("edited.zrw");
  const std::string dxf = dir.File("edited.dxf");
  const std::string script = dir.Put("run.txt", std::string(kScript) + "save " + zrw + "\nsave " +
                                                    dxf + "\nanswer discard\nclose\n");
  const auto [code, output] = Shell(Quote(ZELVART_BINARY) + " --app-folder " + Quote(app.path()) +
                                    " --script " + Quote(script) + " " + Quote(drawing));
  ASSERT_EQ(code, 0) << output;

  for (const std::string& path : {zrw, dxf}) {
    SCOPED_TRACE(path);
    const engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(path);
    ASSERT_TRUE(saved.ok()) << saved.error;
    const engine::EngineDocument& doc = *saved.document;
    // No element is left red; the stretched arc turns 135 degrees.
    for (std::int32_t id = 1; id <= doc.ElementCount(); ++id) {
      if (doc.IsElementAlive(id)) {
        EXPECT_NE(doc.GetAttributes(id)->Colour(), 2) << id;
      }
    }
    std::int32_t arcs_on_ellipse = 0;
    std::int32_t copies = 0;
    bool stretched = false;
    for (std::int32_t id = 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el == nullptr) continue;
      if (el->Kind() == engine::kKindArc && std::abs(el->X() - 200) < 1e-6 &&
          std::abs(el->Radius() - 50) < 1e-6) {
        stretched = std::abs(el->SweepAngle() - 3 * kPi / 4) < 1e-6;
      }
      // The ellipse (centre (0, 200), semi-axes 60 and 30): both ends of every split arc lie
      // on it.
      if (el->Kind() == engine::kKindArc) {
        bool on = true;
        for (double t : {0.0, 1.0}) {
          const engine::Vec2 p = el->Evaluate(t);
          on = on && std::abs(std::pow(p.x / 60, 2) + std::pow((p.y - 200) / 30, 2) - 1) < 1e-6;
        }
        if (on) ++arcs_on_ellipse;
      }
      if (el->Kind() == engine::kKindLine && el->StartY() == 80 && el->EndY() == 80 &&
          el->StartX() == 0 && el->EndX() == 100) {
        ++copies;
      }
    }
    EXPECT_TRUE(stretched);
    EXPECT_EQ(arcs_on_ellipse, 3);
    EXPECT_EQ(copies, 1);
  }

  // ezdxf reads the exported drawing without audit errors and finds the same measures.
  const std::string check = R"(
import math, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
errors = doc.audit().errors
msp = doc.modelspace()
red = [e.dxftype() for e in msp if e.dxf.get('color', 256) == 1]
arc = [e for e in msp if e.dxftype() == 'ARC' and abs(e.dxf.center.x - 200) < 1e-6 and abs(e.dxf.radius - 50) < 1e-6]
sweep = (arc[0].dxf.end_angle - arc[0].dxf.start_angle) % 360 if arc else -1
copies = [e for e in msp if e.dxftype() == 'LINE' and abs(e.dxf.start.y - 80) < 1e-9 and abs(e.dxf.end.y - 80) < 1e-9]
print(len(errors), len(red), round(sweep, 6), len(copies), len([e for e in msp if e.dxftype() == 'ELLIPSE']))
)";
  const std::string check_path = dir.Put("check.py", check);
  const auto [py_code, py_out] = Shell("/usr/bin/python3 " + Quote(check_path) + " " + Quote(dxf));
  ASSERT_EQ(py_code, 0) << py_out;
  // No audit error, no red entity, the arc turns 135 degrees, one copy, the elliptic arc left.
  EXPECT_EQ(py_out, "0 0 135.0 1 1\n");
}

// A move whose typed offsets would carry the line where the readers skip it is refused and
// asked for again; the drawing saved after the corrected move reopens whole. A drawing that does
// hold such an element says so, with the count, when it is saved.
TEST(EditCommandsEndToEndTest, AMoveOutsideTheCoordinateRangeIsRefusedAndTheDrawingReopensWhole) {
  ProgramFolder app;
  TempDir dir;
  const std::string drawing = std::string(ZELVART_TEST_DATA) + "/dxf/edit_commands.dxf";
  const std::string zrw = dir.File("moved.zrw");
  const std::string dxf = dir.File("moved.dxf");
  const std::string far = dir.File("far.zrw");
  const std::string script = dir.Put("run.txt", R"(exec MOVEFREE
pick 1 50 0
field 100 2e15
expect box 警告 移動先が座標の範囲(±1E+15)の外になります!! answer ok
field 101 0
expect step 5
expect box 警告 移動先が座標の範囲(±1E+15)の外になります!! answer ok
field 100 1e308
expect step 5
field 100 10
expect step 0
cancel
save )" + zrw + "\nsave " + dxf + R"(
draw line 0 0 2e15 0
expect box 警告 座標が範囲(±1E+15)の外の要素が 1 個あります!! answer ok
save )" + far + "\nanswer discard\nclose\n");
  const auto [code, output] = Shell(Quote(ZELVART_BINARY) + " --app-folder " + Quote(app.path()) +
                                    " --script " + Quote(script) + " " + Quote(drawing));
  ASSERT_EQ(code, 0) << output;

  const engine::io::OpenDrawingResult original = engine::io::OpenDrawing(drawing);
  ASSERT_TRUE(original.ok()) << original.error;
  for (const std::string& path : {zrw, dxf}) {
    SCOPED_TRACE(path);
    const engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(path);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.skipped, 0);
    EXPECT_TRUE(saved.warnings.empty());
    EXPECT_EQ(saved.document->LiveElementCount(), original.document->LiveElementCount());
    const engine::EngineElement* line = saved.document->PeekElement(kRedLine);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Kind(), engine::kKindLine);
    const engine::EngineElement* was = original.document->PeekElement(kRedLine);
    EXPECT_DOUBLE_EQ(line->StartX(), was->StartX() + 10);
    EXPECT_DOUBLE_EQ(line->EndX(), was->EndX() + 10);
  }
  // The far line was written, and its reader skips it.
  const engine::io::OpenDrawingResult far_read = engine::io::OpenDrawing(far);
  ASSERT_TRUE(far_read.ok()) << far_read.error;
  EXPECT_EQ(far_read.skipped, 1);
}

}  // namespace
}  // namespace zelvart
