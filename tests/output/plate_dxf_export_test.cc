// Tests of the per-plate DXF export: plates drawn as a user draws them, the real tally run, the
// system's new-drawing command, and every file read back by our reader and audited by ezdxf.
#include "output/plate_dxf_export.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "commands/class_user_cad.h"
#include "engine/io/drawing_files.h"
#include "engine/io/ezdxf_runner.h"
#include "host/host_test_env.h"
#include "platform/files.h"
#include "platform/temp_dir.h"
#include "tally/drawing_builder.h"
#include "tally/tally_run.h"

namespace zelvart {
namespace {

using tally_testing::DrawingBuilder;
using tally_testing::kBoltHole;
using tally_testing::kCutout;
using tally_testing::kOutline;
using tally_testing::Placement;

// What a written file holds, as our reader reads it back.
struct FileContent {
  int lines = 0, arcs = 0, texts = 0;
  double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
  std::map<int, int> colours;  // colour -> elements
  std::vector<engine::EngineElement> elements;
};

FileContent ReadBack(const std::string& path) {
  FileContent c;
  engine::io::OpenDrawingResult opened = engine::io::OpenDrawing(path);
  EXPECT_TRUE(opened.ok()) << path << ": " << opened.error;
  if (!opened.ok()) return c;
  const engine::EngineDocument& doc = *opened.document;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const engine::EngineElement e = *doc.GetElement(id);
    c.elements.push_back(e);
    ++c.colours[doc.GetAttributes(id)->Colour()];
    if (e.Kind() == engine::kKindLine) ++c.lines;
    if (e.Kind() == engine::kKindArc) ++c.arcs;
    if (e.Kind() == engine::kKindText) ++c.texts;
    if (e.Kind() == engine::kKindLine || e.Kind() == engine::kKindArc) {
      if (std::optional<engine::EngineBox> b = e.Extents()) {
        c.min_x = std::min(c.min_x, b->min.x), c.min_y = std::min(c.min_y, b->min.y);
        c.max_x = std::max(c.max_x, b->max.x), c.max_y = std::max(c.max_y, b->max.y);
      }
    }
  }
  return c;
}

// ezdxf's auditor on every file of a folder: "" when all are clean, else what it found.
std::string AuditFolder(const std::string& folder) {
  const std::string cmd =
      "/usr/bin/python3 -c 'import ezdxf,sys,glob\n"
      "bad=[]\n"
      "for p in sorted(glob.glob(sys.argv[1]+\"/*.DXF\")):\n"
      "  a=ezdxf.readfile(p).audit()\n"
      "  if a.has_errors: bad.append(p)\n"
      "sys.exit(1 if bad else 0)' '" +
      folder + "'";
  return std::system(cmd.c_str()) == 0 ? "" : "audit errors in " + folder;
}

class PlateDxfExportTest : public testing::HostTest {
 protected:
  PlateDxfExportTest() : cad(engine) {
    Globals().SaveFolder = scratch.path();
    out = platform::JoinPath(scratch.path(), "dxf");
    platform::CreateFolders(out);
    settings.dxf_folder = out;
    settings.use_outline_colour = true;
    settings.outline_colour = kOutline;
    settings.use_cutout_colour = true;
    settings.cutout_colour = kCutout;
    source = &NewDrawing(platform::JoinPath(scratch.path(), "plan.zrw"));
  }

  // A rectangular plate w x h at `at` with its texts ("SS400", "PL<t>", "<n>枚", name).
  void Texts(DrawingBuilder& b, engine::Vec2 centre, const std::string& name,
             const std::string& thickness = "12", const std::string& quantity = "2") {
    b.Text({centre.x - 20, centre.y + 10}, "SS400");
    b.Text({centre.x - 20, centre.y}, "PL" + thickness);
    b.Text({centre.x - 20, centre.y - 10}, quantity + "枚");
    if (!name.empty()) b.Text({centre.x - 20, centre.y - 20}, name);
  }
  DrawingBuilder Rectangle(engine::Vec2 at, double w, double h, const std::string& name,
                           const std::string& thickness = "12", const std::string& quantity = "2") {
    DrawingBuilder b(*source);
    b.SetPlacement({0, false, at});
    b.Polygon({{0, 0}, {w, 0}, {w, h}, {0, h}}, kOutline);
    Texts(b, {w / 2, h / 2}, name, thickness, quantity);
    return b;
  }

  // `duplicate_names`: plates share a part name, so the run asks whether to look at them (No).
  TallyResult Tally(bool duplicate_names = false) {
    std::vector<std::int32_t> ids;
    for (std::int32_t id = source->FirstElementId(); id != 0; id = source->NextElementId(id)) {
      ids.push_back(id);
    }
    source->CommitEdit();
    TallySettings s = tally_testing::TestSettings();
    s.output_target = "図面";
    s.split_same_shape_by_name = true;
    if (duplicate_names) boxes.Expect("警告", "部品名が重複するｶﾞｾｯﾄ", ui::Answer::kNo);
    boxes.Expect("確認", "集計完了!!", ui::Answer::kOk);
    TallyResult result;
    TallyRequests requests;
    EXPECT_EQ(RunTally(source, ids, s, forms, nullptr, result, requests), TallyOutcome::kCompleted);
    return result;
  }

  std::string File(const std::string& name) const { return platform::JoinPath(out, name); }

  testing::TempDir scratch;
  ClassUserCAD cad;
  std::string out;
  PlateDxfSettings settings;
  engine::EngineDocument* source = nullptr;
};

TEST_F(PlateDxfExportTest, EachPlateIsWrittenAloneFromTheOriginWithItsHolesTextsAndLoops) {
  // G1: rectangle (100, 200)-(400, 350), two bolt holes, a square cut-out and a marking loop
  // (three lines) inside, a stray line. G2: disc r 50 centred on (500, 500) with a bolt hole.
  // G3: a plate with a clockwise inner arc and its texts turned 30 degrees.
  DrawingBuilder g1 = Rectangle({100, 200}, 300, 150, "G1");
  g1.Circle({30, 30}, 11, kBoltHole);
  g1.Circle({270, 30}, 11, kBoltHole);
  g1.Polygon({{200, 100}, {240, 100}, {240, 130}, {200, 130}}, kCutout);
  g1.Polygon({{40, 100}, {80, 100}, {60, 130}}, tally_testing::kMarking);
  g1.Line({150, 20}, {150, 60}, 2);
  DrawingBuilder g2(*source);
  g2.Circle({500, 500}, 50, kOutline);
  g2.Circle({525, 500}, 5, kBoltHole);
  Texts(g2, {500, 500}, "G2", "4.5", "10");
  DrawingBuilder g3(*source);
  g3.SetPlacement({30, false, {1000, 0}});
  g3.Polygon({{0, 0}, {200, 0}, {200, 120}, {0, 120}}, kOutline);
  g3.Arc({150, 60}, 20, 90, -180, 2);  // clockwise
  Texts(g3, {100, 60}, "G3");
  const std::int32_t elements = source->LiveElementCount();
  const TallyResult tally = Tally();
  source->SetModified(false);
  Globals().CurrentDrawingPath = source->FilePath();
  Globals().NewDrawingArg7 = 0.0;
  const std::size_t open_before = engine.Documents().size();

  boxes.Expect("確認", "DXF出力完了!!", ui::Answer::kOk);
  const PlateDxfReport report = ExportPlatesAsDxf(*source, tally, settings);
  EXPECT_EQ(boxes.LastText(), "DXF出力完了!!");

  const std::vector<std::string> expected = {File("Ｇ１ 12t 2.DXF"), File("Ｇ２ 4.5t 10.DXF"),
                                             File("Ｇ３ 12t 2.DXF")};
  std::vector<std::string> written = report.written;
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, expected);
  EXPECT_TRUE(report.failed.empty() && report.skipped.empty() && report.renamed.empty());

  // The user's drawing: still open, active, unchanged; the globals as they were; no plate
  // drawing left open, no temporary file.
  EXPECT_EQ(engine.ActiveDocument(), source);
  EXPECT_EQ(engine.Documents().size(), open_before);
  EXPECT_EQ(source->LiveElementCount(), elements);
  EXPECT_FALSE(source->IsModified());
  EXPECT_EQ(Globals().CurrentDrawingPath, source->FilePath());
  EXPECT_EQ(Globals().NewDrawingArg7, 0.0);
  EXPECT_FALSE(platform::FileExists(platform::JoinPath(scratch.path(), "tmp.zrw")));
  // The plate drawings closed without a question.
  EXPECT_TRUE(front_end.save_questions.empty());

  struct Expect {
    std::string file;
    int lines, arcs, texts;
    double min_x, min_y, max_x, max_y;
  } cases[] = {
      // 4 outline + 4 cut-out + 3 marking + 1 stray line; 2 holes, each once; 4 texts.
      {expected[0], 12, 2, 4, 0, 0, 300, 150},
      // The disc and its hole: the box of the disc is (0, 0)-(100, 100).
      {expected[1], 0, 2, 4, 0, 0, 100, 100},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.file);
    const FileContent got = ReadBack(c.file);
    EXPECT_EQ(got.lines, c.lines);
    EXPECT_EQ(got.arcs, c.arcs);
    EXPECT_EQ(got.texts, c.texts);
    EXPECT_NEAR(got.min_x, c.min_x, 1e-6);
    EXPECT_NEAR(got.min_y, c.min_y, 1e-6);
    EXPECT_NEAR(got.max_x, c.max_x, 1e-6);
    EXPECT_NEAR(got.max_y, c.max_y, 1e-6);
  }
  const FileContent disc = ReadBack(expected[1]);
  bool centred = false;
  for (const engine::EngineElement& e : disc.elements) {
    centred = centred || (e.Kind() == engine::kKindArc && std::abs(e.Radius() - 50) < 1e-9 &&
                          std::abs(e.X() - 50) < 1e-9 && std::abs(e.Y() - 50) < 1e-9);
  }
  EXPECT_TRUE(centred);
  EXPECT_EQ(ReadBack(expected[0]).colours[kCutout], 4);

  // G3: box starts at (0, 0); the inner arc keeps its points; the texts keep 30 degrees and 5.
  const FileContent turned = ReadBack(expected[2]);
  EXPECT_NEAR(turned.min_x, 0, 1e-6);
  EXPECT_NEAR(turned.min_y, 0, 1e-6);
  EXPECT_EQ(turned.texts, 4);
  for (const engine::EngineElement& e : turned.elements) {
    if (e.Kind() != engine::kKindText) continue;
    EXPECT_NEAR(e.TextAttributes().Angle(), 30 * engine::kPi / 180, 1e-9);
    EXPECT_NEAR(e.TextAttributes().Height(), 5, 1e-9);
  }
  ZELVART_REQUIRE_EZDXF();
  EXPECT_EQ(AuditFolder(out), "");
}

TEST_F(PlateDxfExportTest, FileNamesAndWhichRecordsQualify) {
  struct Case {
    std::string name;
    double thickness;
    std::int32_t quantity;
    std::int32_t parent;
    std::string file;  // "" = does not qualify
  } cases[] = {
      {"GP-1", 12, 2, -1, "ＧＰ－１ 12t 2.DXF"},
      {"G1", 4.5, 10, -1, "Ｇ１ 4.5t 10.DXF"},
      {"ｶﾞｾｯﾄ/1", 9, 1, -1, "ガセット／１ 9t 1.DXF"},
      {std::string("A\tB\x7f", 4), 6, 3, -1, "Ａ＿Ｂ＿ 6t 3.DXF"},
      {"", 12, 2, -1, ""},
      {"G1", 0, 2, -1, ""},
      {"G1", 12, 0, -1, ""},
      {"G1", 12, 2, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlateRecord r;
    r.PartName = c.name;
    r.Thickness = c.thickness;
    r.Quantity = c.quantity;
    r.ParentIndex = c.parent;
    EXPECT_EQ(QualifiesForPlateDxf(r), !c.file.empty());
    if (!c.file.empty()) {
      EXPECT_EQ(PlateDxfFileName(r), c.file);
    }
  }
}

TEST_F(PlateDxfExportTest, AMissingOrEmptyFolderIsRefusedBeforeAnyPlate) {
  Rectangle({0, 0}, 200, 100, "G1");
  const TallyResult tally = Tally();
  const std::string a_file = platform::JoinPath(scratch.path(), "plain");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(a_file, "x"));
  for (const std::string& folder : {std::string(""), std::string("   "),
                                    platform::JoinPath(scratch.path(), "missing"), a_file}) {
    SCOPED_TRACE(folder);
    settings.dxf_folder = folder;
    boxes.Expect("ｴﾗｰ報告", "保存先ﾎﾙﾀﾞが存在しません!!", ui::Answer::kOk);
    const PlateDxfReport report = ExportPlatesAsDxf(*source, tally, settings);
    EXPECT_TRUE(report.refused);
    EXPECT_TRUE(report.written.empty());
    EXPECT_EQ(engine.Documents().size(), 1u);
  }
  // Blanks around the folder and a closing separator are fine.
  for (const std::string& folder : {"  " + out + "  ", out + "/", out + "\\"}) {
    SCOPED_TRACE(folder);
    settings.dxf_folder = folder;
    boxes.Expect("確認", "DXF出力完了!!", ui::Answer::kOk);
    const PlateDxfReport report = ExportPlatesAsDxf(*source, tally, settings);
    EXPECT_EQ(report.written, std::vector<std::string>{File("Ｇ１ 12t 2.DXF")});
  }
}

TEST_F(PlateDxfExportTest, NothingToExportShowsNothingOrTheBoxAlone) {
  TallyResult empty;
  EXPECT_TRUE(ExportPlatesAsDxf(*source, empty, settings).written.empty());
  EXPECT_TRUE(boxes.Log().empty());
  Rectangle({0, 0}, 200, 100, "");  // no part name
  const TallyResult tally = Tally();
  Globals().CurrentDrawingPath = "before";
  boxes.Expect("確認", "DXF出力完了!!", ui::Answer::kOk);
  EXPECT_TRUE(ExportPlatesAsDxf(*source, tally, settings).written.empty());
  EXPECT_EQ(Globals().CurrentDrawingPath, "before");
  EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(PlateDxfExportTest, FailuresSkipsAndRenamesAreNamedOnceAtTheEnd) {
  // G1 fails (name too long for the file system), G2 is the user's own drawing's name, G3 is the
  // name of three plates of different shape and, as a shared folder compares names, of g3 (named
  // in the table: the tally reads part names in capitals); G4 of two members of one part group.
  Rectangle({3000, 0}, 3000, 100, std::string("G") + std::string(200, '1'));
  Rectangle({300, 0}, 200, 100, "G2");
  Rectangle({600, 0}, 200, 100, "G3");
  Rectangle({900, 0}, 150, 100, "G3");
  Rectangle({1100, 0}, 120, 100, "G3");
  Rectangle({1300, 0}, 170, 100, "G5");
  Rectangle({1600, 0}, 100, 100, "G4");
  Rectangle({1800, 0}, 100, 100, "G4");
  TallyResult tally = Tally(true);
  for (PlateRecord& r : tally.PlateTable) {
    if (r.PartName == "G5") r.PartName = "g3";
  }
  source->SetFilePath(File("Ｇ２ 12t 2.DXF"));
  source->SetModified(true);  // unsaved edits that closing it would lose

  boxes.Expect("ｴﾗｰ報告", "DXF出力できなかった部材があります!!", ui::Answer::kOk);
  const PlateDxfReport report = ExportPlatesAsDxf(*source, tally, settings);
  ASSERT_EQ(report.failed.size(), 1u);
  EXPECT_EQ(report.failed[0].rfind(File("Ｇ１１１"), 0), 0u);  // the path, then the reason
  ASSERT_EQ(report.skipped, std::vector<std::string>{File("Ｇ２ 12t 2.DXF")});
  // Each part group has a file of its own, the first one the name as made.
  const std::map<std::string, double> widths = {{"Ｇ３ 12t 2.DXF", 200},
                                                {"Ｇ３ 12t 2 (2).DXF", 150},
                                                {"Ｇ３ 12t 2 (3).DXF", 120},
                                                {"ｇ３ 12t 2 (4).DXF", 170}};
  ASSERT_EQ(report.renamed,
            (std::vector<std::string>{File("Ｇ３ 12t 2 (2).DXF"), File("Ｇ３ 12t 2 (3).DXF"),
                                      File("ｇ３ 12t 2 (4).DXF")}));
  for (const auto& [name, width] : widths) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(ReadBack(File(name)).max_x, width, 1e-6);
  }
  EXPECT_EQ(report.written.size(), 6u);  // G3 four times, G4 twice into one file
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(out)) {
    files.push_back(e.path().filename().string());
  }
  EXPECT_EQ(files.size(), 5u);
  const std::string text = boxes.LastText();
  for (const std::string& part :
       {std::string(kPlateDxfFailedHead), report.failed[0], std::string(kPlateDxfOpenHead),
        report.skipped[0], std::string(kPlateDxfRenamedHead), report.renamed[0],
        report.renamed[2]}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(text.find("Ｇ４"), std::string::npos);
  // The user's drawing stays open with its edits; no per-save box was shown.
  EXPECT_EQ(engine.ActiveDocument(), source);
  EXPECT_TRUE(source->IsModified());
  EXPECT_EQ(engine.Documents().size(), 1u);
  EXPECT_TRUE(front_end.errors.empty());
  EXPECT_FALSE(platform::FileExists(platform::JoinPath(scratch.path(), "tmp.zrw")));
}

// No file of the user's is written or removed: the open drawing is "tmp.zrw" in the save
// folder, and a plate's name in the DXF folder is a link to it.
TEST_F(PlateDxfExportTest, NoFileOfTheUsersIsWrittenOrRemoved) {
  Rectangle({0, 0}, 200, 100, "G1");
  Rectangle({300, 0}, 200, 100, "G2");
  const TallyResult tally = Tally();
  const std::string own = platform::JoinPath(scratch.path(), "tmp.zrw");
  source->SetFilePath(own);
  ASSERT_EQ(engine.SaveAs(*source, own, 0), engine::ExecStatus::kOk);
  const std::string bytes = testing::TempDir::Get(own);
  ASSERT_EQ(::symlink(own.c_str(), File("Ｇ２ 12t 2.DXF").c_str()), 0);

  boxes.Expect("ｴﾗｰ報告", "DXF出力できなかった部材があります!!", ui::Answer::kOk);
  const PlateDxfReport report = ExportPlatesAsDxf(*source, tally, settings);
  EXPECT_EQ(report.written, std::vector<std::string>{File("Ｇ１ 12t 2.DXF")});
  EXPECT_EQ(report.skipped, std::vector<std::string>{File("Ｇ２ 12t 2.DXF")});
  ASSERT_TRUE(platform::FileExists(own));
  EXPECT_EQ(testing::TempDir::Get(own), bytes);
  // Nothing of the run is left beside it.
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(scratch.path())) {
    left.push_back(e.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"dxf", "tmp.zrw"}));
}

// No other open drawing's file is written or closed either: one open under a plate's name with
// its edits, one whose file a plate's name is a link to.
TEST_F(PlateDxfExportTest, NoOtherOpenDrawingIsClosedOrWritten) {
  Rectangle({0, 0}, 200, 100, "G1");
  Rectangle({300, 0}, 200, 100, "G2");
  Rectangle({600, 0}, 200, 100, "G3");
  const TallyResult tally = Tally();
  engine::EngineDocument& named = NewDrawing(File("Ｇ２ 12t 2.DXF"));
  named.SetModified(true);
  const std::string linked = scratch.Put("other.zrw", "drawing");
  NewDrawing(linked);
  ASSERT_EQ(::symlink(linked.c_str(), File("Ｇ３ 12t 2.DXF").c_str()), 0);
  engine.Activate(source);

  boxes.Expect("ｴﾗｰ報告", "DXF出力できなかった部材があります!!", ui::Answer::kOk);
  const PlateDxfReport report = ExportPlatesAsDxf(*source, tally, settings);
  EXPECT_EQ(report.written, std::vector<std::string>{File("Ｇ１ 12t 2.DXF")});
  EXPECT_EQ(report.skipped,
            (std::vector<std::string>{File("Ｇ２ 12t 2.DXF"), File("Ｇ３ 12t 2.DXF")}));
  EXPECT_EQ(engine.Documents().size(), 3u);
  EXPECT_TRUE(named.IsModified());
  EXPECT_EQ(testing::TempDir::Get(linked), "drawing");
  EXPECT_FALSE(platform::FileExists(File("Ｇ２ 12t 2.DXF")));
  EXPECT_EQ(engine.ActiveDocument(), source);
}

// A folder typed relative to the working folder (with "..", as a user may type it): the files
// are named by absolute paths, so the user's drawing among them is still found and kept.
TEST_F(PlateDxfExportTest, AFolderTypedRelativeStillFindsTheUsersDrawing) {
  Rectangle({0, 0}, 200, 100, "G1");
  Rectangle({300, 0}, 200, 100, "G2");
  const TallyResult tally = Tally();
  source->SetFilePath(File("Ｇ２ 12t 2.DXF"));
  source->SetModified(true);
  settings.dxf_folder =
      std::filesystem::relative(out, std::filesystem::current_path()).string() + "/";
  ASSERT_NE(settings.dxf_folder.rfind("..", 0), std::string::npos) << settings.dxf_folder;
  boxes.Expect("ｴﾗｰ報告", "DXF出力できなかった部材があります!!", ui::Answer::kOk);
  const PlateDxfReport report = ExportPlatesAsDxf(*source, tally, settings);
  EXPECT_EQ(report.written, std::vector<std::string>{File("Ｇ１ 12t 2.DXF")});
  EXPECT_EQ(report.skipped, std::vector<std::string>{File("Ｇ２ 12t 2.DXF")});
  EXPECT_EQ(engine.ActiveDocument(), source);
  EXPECT_TRUE(source->IsModified());
  EXPECT_FALSE(platform::FileExists(File("Ｇ２ 12t 2.DXF")));
}

TEST_F(PlateDxfExportTest, AnOutputTargetWithoutTheDrawingStillWritesThePlates) {
  Rectangle({0, 0}, 200, 100, "G1");
  const TallyResult tally = Tally();
  SetTarget("ｴｸｾﾙ");
  boxes.Expect("確認", "DXF出力完了!!", ui::Answer::kOk);
  ExportPlatesAsDxf(*source, tally, settings);
  const FileContent got = ReadBack(File("Ｇ１ 12t 2.DXF"));
  EXPECT_EQ(got.lines, 4);
  EXPECT_EQ(got.texts, 4);
}

}  // namespace
}  // namespace zelvart
