// The sketch sample drawing as a user meets it: the real tally on samples/sketch-plates.dxf, every
// plate classified as the sample's description says, then each catalogue sketch and bend diagram
// drawn beside its plate and the drawing saved as native and DXF (the DXF audited by an
// independent reader when one is installed). ZELVART_SKETCH_GALLERY names a folder to keep the
// saved drawings in (for pictures of them); otherwise they go to the test's temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/io/drawing_files.h"
#include "engine/io/ezdxf_runner.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "rules/keyword_sets.h"
#include "rules/program_file_lines.h"
#include "sheets/sketch/bend_diagram.h"
#include "sheets/sketch/shape_classification.h"
#include "sheets/sketch/shape_sketch.h"
#include "sheets/sketch/sketch_fixture.h"
#include "tally/tally_run.h"

namespace zelvart {
namespace {

const std::string kSamples = std::string(ZELVART_INSTALL_DIR) + "/../samples";

// The value of `"key": ` in a line of the sample's JSON: a string without its quotes, or the
// text of a number; "" when the key is missing.
std::string Field(const std::string& line, const std::string& key) {
  const std::string head = "\"" + key + "\": ";
  std::size_t at = line.find(head);
  if (at == std::string::npos) return "";
  at += head.size();
  if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
  return line.substr(at, line.find_first_of(",}]", at) - at);
}

std::string Joined(const std::vector<std::string>& items) { return platform::Join(items, " "); }

// What a classification gives, in the words of the sample's expect lines.
std::map<std::string, std::string> Described(const PlateShape& s) {
  std::map<std::string, std::string> d;
  d["kind"] = std::to_string(static_cast<int>(s.kind));
  d["corners"] = Joined({s.corner_codes.begin(), s.corner_codes.end()});
  d["size"] = s.size_text;
  d["bend"] = std::to_string(s.bend_kind);
  d["legs"] = Joined({platform::FormatNumber(s.leg_length1), platform::FormatNumber(s.leg_length2),
                      platform::FormatNumber(s.base_length)});
  d["rotation"] = s.rotation_angle ? platform::FormatNumber(*s.rotation_angle) : "";
  d["notes"] = Joined({s.material_note1, s.material_note2});
  std::vector<std::string> labels;
  for (const PlateLabel& l : s.labels) {
    labels.push_back(l.text + "," + platform::FormatNumber(l.x_ratio) + "," +
                     platform::FormatNumber(l.y_ratio) + "," + platform::FormatNumber(l.direction));
  }
  d["labels"] = Joined(labels);
  d["marked"] = s.sketch_marked ? "1" : "0";
  return d;
}

class SketchSampleTest : public testing::HostTest {};

TEST_F(SketchSampleTest, TalliedPlatesClassifyAsDescribedAndTheirSketchesAreDrawn) {
  const std::optional<std::string> json = platform::ReadFile(kSamples + "/sketch-plates.json");
  ASSERT_TRUE(json.has_value());
  std::map<std::string, std::string> expected;  // part name -> its JSON line
  for (const std::string& line : platform::Split(*json, "\n")) {
    if (line.find("\"sketch\": ") != std::string::npos) expected[Field(line, "name")] = line;
  }
  ASSERT_EQ(expected.size(), 15u);

  engine::io::OpenDrawingResult opened = engine::io::OpenDrawing(kSamples + "/sketch-plates.dxf");
  ASSERT_TRUE(opened.ok()) << opened.error;
  engine::EngineDocument& doc = engine.AddDocument(std::move(opened.document));
  std::vector<std::int32_t> ids;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    ids.push_back(id);
  }
  TallySettings tally_settings;
  tally_settings.joint_tolerance = ParseJointTolerance("0.1");
  tally_settings.outline_colour = 3;
  tally_settings.bolt_hole_colour = 7;
  tally_settings.cutout_colour = 6;
  const auto lines = ReadProgramFileLines(kSamples + "/program/data/ガセット.kwd");
  ASSERT_TRUE(lines.has_value());
  const KeywordLists lists = ParseKeywordSetLines(*lines);
  for (std::size_t k = 0; k < kKeywordCategoryCount; ++k) tally_settings.keywords[k] = lists[k];
  tally_settings.split_same_shape_by_name = true;
  tally_settings.output_target = "図面";
  boxes.Expect("確認", "集計完了!!", ui::Answer::kOk);
  TallyResult tally;
  TallyRequests requests;
  ASSERT_EQ(RunTally(&doc, ids, tally_settings, forms, nullptr, tally, requests),
            TallyOutcome::kCompleted);

  SheetSettings settings;
  settings.layout_number = 5;
  settings.use_outline_colour = true;
  settings.outline_colour = 3;
  settings.bevel_keywords = {"開先"};
  settings.hole_keywords = {"孔"};
  int seen = 0;
  for (std::int32_t i = 0; i < tally.PlateCount(); ++i) {
    if (!tally.IsPlate(i, 3)) continue;
    const PlateRecord& plate = tally.PlateTable[static_cast<std::size_t>(i)];
    SCOPED_TRACE(plate.PartName);
    ASSERT_TRUE(expected.count(plate.PartName));
    ++seen;
    const PlateShape shape = ClassifyPlateShape(doc, plate, settings);
    const std::map<std::string, std::string> got = Described(shape);
    const std::string& line = expected[plate.PartName];
    for (const auto& [key, value] : got) {
      if (line.find("\"" + key + "\": ") == std::string::npos) continue;
      EXPECT_EQ(value, Field(line, key)) << key;
    }
    // Beside the plate, below it: the catalogue sketch, and right of it the bend diagram.
    const double x = plate.CentroidX;
    const double y = plate.MinY;
    if (shape.kind == PlateShapeKind::kCatalogue) {
      DrawShapeSketch(x - 60, y - 60, 4, shape.corner_codes, shape.size_text, 1.0, 5);
      if (shape.bend_kind == 2) {
        DrawBendDiagram(x + 110, y - 10, 16, shape.leg_length1, shape.leg_length2,
                        shape.base_length, 4, 0.9, 5);
      }
    }
  }
  EXPECT_EQ(seen, 15);

  const char* gallery = std::getenv("ZELVART_SKETCH_GALLERY");
  const std::string out = gallery != nullptr ? gallery : folder.path();
  ASSERT_TRUE(platform::CreateFolders(out));
  const std::string base = out + "/sketch-plates-gallery";
  EXPECT_TRUE(engine::io::SaveDrawing(doc, base + ".zrw").ok);
  EXPECT_TRUE(engine::io::SaveDrawing(doc, base + ".dxf", 3).ok);
  engine::io::OpenDrawingResult again = engine::io::OpenDrawing(base + ".zrw");
  ASSERT_TRUE(again.ok()) << again.error;
  EXPECT_EQ(again.document->LiveElementCount(), doc.LiveElementCount());
  ZELVART_REQUIRE_EZDXF();
  const std::string audit =
      "/usr/bin/python3 -c 'import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
      "sys.exit(1 if d.audit().has_errors else 0)' '" +
      base + ".dxf'";
  EXPECT_EQ(std::system(audit.c_str()), 0);
}

}  // namespace
}  // namespace zelvart
