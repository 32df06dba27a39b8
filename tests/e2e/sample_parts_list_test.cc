// The sample drawings through the tally and the parts list, with the settings the demo gives the
// shipped program folder (bolt holes and cut-outs in their colours, the samples' keyword set):
// every plate found, every row of the parts list as the sample's description says. The drawings
// with their parts lists are kept for the export checks (e2e_exports).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/drawing_files.h"
#include "host/host_test_env.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "rules/keyword_sets.h"
#include "rules/program_file_lines.h"
#include "sheets/output_dispatcher.h"
#include "sheets/parts_list.h"
#include "tally/tally_run.h"

namespace zelvart {
namespace {

// The samples folder; ZELVART_SAMPLES_DIR in the environment points a run at another one (a
// drawing being described, say).
const std::string kSamples =
    std::getenv("ZELVART_SAMPLES_DIR") ? std::getenv("ZELVART_SAMPLES_DIR") : ZELVART_SAMPLES;
const std::string kOut = ZELVART_E2E_OUT;

struct ExpectedRow {
  std::string name, material, thickness_label;
  double size_a = 0, size_b = 0;
  int pieces = 0;
};

struct Expected {
  int plates = 0;
  std::multiset<std::pair<std::string, int>> holes;  // (part name, holes and cut-outs) per plate
  std::vector<ExpectedRow> rows;
  bool shared_names = false;  // a row of several named plates: the duplicate-name question
};

// The value of `"key": ` in a line of the generator's JSON: a string without its quotes, or the
// text of a number; "" when the key is missing.
std::string Field(const std::string& line, const std::string& key) {
  const std::string head = "\"" + key + "\": ";
  std::size_t at = line.find(head);
  if (at == std::string::npos) return "";
  at += head.size();
  if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
  return line.substr(at, line.find_first_of(",}]", at) - at);
}

// The generator's JSON: one plate or row per line.
Expected ReadExpected(const std::string& path) {
  Expected e;
  const std::optional<std::string> text = platform::ReadFile(path);
  if (!text) return e;
  std::map<std::string, int> named;
  for (const std::string& line : platform::Split(*text, "\n")) {
    if (line.find("{\"plate\": ") != std::string::npos) {
      ++e.plates;
      const std::string name = Field(line, "name");
      e.holes.insert({name, std::stoi(Field(line, "holes"))});
      if (!name.empty() && ++named[name] > 1) e.shared_names = true;
    } else if (line.find("\"pieces\": ") != std::string::npos) {
      e.rows.push_back({Field(line, "name"), Field(line, "material"),
                        Field(line, "thickness_label"), std::stod(Field(line, "size_a")),
                        std::stod(Field(line, "size_b")), std::stoi(Field(line, "pieces"))});
    }
  }
  return e;
}

// The samples' keyword set and the colours of the shipped settings file, as the demo sets them.
TallySettings DemoTallySettings() {
  TallySettings s;
  s.joint_tolerance = ParseJointTolerance("0.1");
  s.outline_colour = 3;
  s.bolt_hole_colour = 7;
  s.cutout_colour = 6;
  const auto lines = ReadProgramFileLines(kSamples + "/program/data/ガセット.kwd");
  if (lines) {
    const KeywordLists lists = ParseKeywordSetLines(*lines);
    for (std::size_t k = 0; k < kKeywordCategoryCount; ++k) s.keywords[k] = lists[k];
  }
  s.split_same_shape_by_name = true;  // the panel's design value
  s.output_target = "図面";
  return s;
}

class SamplePartsListTest : public testing::HostTest,
                            public ::testing::WithParamInterface<std::string> {};

// A run is a sample's name, or "name@PAGE": the sample's DXF with its header naming another code
// page, as some writers name 1252 whatever they write.
TEST_P(SamplePartsListTest, EveryPlateFoundAndEveryRowAsDescribed) {
  const std::size_t at = GetParam().find('@');
  const bool other_page = at != std::string::npos;
  const std::string name = GetParam().substr(0, at);
  const Expected expected = ReadExpected(kSamples + "/" + name + ".json");
  ASSERT_GT(expected.plates, 0) << "no expected plate list for " << name;
  ASSERT_EQ(DemoTallySettings().Keywords(KeywordCategory::kPartName).empty(), false);

  std::string dxf_path = kSamples + "/" + name + ".dxf";
  if (other_page) {
    const std::string page = GetParam().substr(at + 1);
    std::optional<std::string> bytes = platform::ReadFile(dxf_path);
    ASSERT_TRUE(bytes);
    const std::size_t declared = bytes->find("ANSI_932");
    ASSERT_NE(declared, std::string::npos);
    bytes->replace(declared, 8, page);
    ASSERT_TRUE(platform::CreateFolders(kOut));
    dxf_path = kOut + "/" + name + "-" + page + ".dxf";
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(dxf_path, *bytes));
  }
  // Both forms of the sample hold the same drawing.
  engine::io::OpenDrawingResult dxf = engine::io::OpenDrawing(dxf_path);
  ASSERT_TRUE(dxf.ok()) << dxf.error;
  // Its texts are CP932 whatever page the header names, and the open box says when it is another.
  EXPECT_EQ(
      engine::io::OpenWarningsMessage(dxf).find("CP932 として読み込みました") != std::string::npos,
      other_page)
      << engine::io::OpenWarningsMessage(dxf);
  engine::io::OpenDrawingResult native = engine::io::OpenDrawing(kSamples + "/" + name + ".zrw");
  ASSERT_TRUE(native.ok()) << native.error;
  EXPECT_EQ(dxf.document->LiveElementCount(), native.document->LiveElementCount());

  engine::EngineDocument& doc = engine.AddDocument(std::move(dxf.document));
  std::vector<std::int32_t> ids;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    ids.push_back(id);
  }
  TallyResult tally;
  TallyRequests requests;
  if (expected.shared_names) {
    boxes.Expect("警告", "部品名が重複するｶﾞｾｯﾄが見つかりました!!", ui::Answer::kNo);
  }
  boxes.Expect("確認", "集計完了!!", ui::Answer::kOk);
  const TallySettings settings = DemoTallySettings();
  ASSERT_EQ(RunTally(&doc, ids, settings, forms, nullptr, tally, requests),
            TallyOutcome::kCompleted);
  EXPECT_EQ(requests.RequestCode, "1");
  // Every plate with its holes and cut-outs: the loops whose parent it is.
  std::multiset<std::pair<std::string, int>> holes;
  for (std::int32_t i = 0; i < tally.PlateCount(); ++i) {
    if (!tally.IsPlate(i, settings.outline_colour)) continue;
    int children = 0;
    for (const PlateRecord& r : tally.PlateTable) children += r.ParentIndex == i ? 1 : 0;
    holes.insert({tally.PlateTable[static_cast<std::size_t>(i)].PartName, children});
  }
  EXPECT_EQ(static_cast<int>(holes.size()), expected.plates);
  EXPECT_EQ(holes, expected.holes);
  std::string groups;  // for the failure message: "G1(1) G2(1,6) ..."
  for (const std::vector<std::int32_t>& g : tally.PartGroups) {
    const PlateRecord& rep = tally.PlateTable[static_cast<std::size_t>(g.front())];
    groups += " " + rep.PartName + "[" + rep.Material + " " + rep.ThicknessLabel + " " +
              rep.QuantityLabel + " area " + platform::FormatNumber(rep.Area) + " n " +
              std::to_string(rep.ElementCount()) + "](";
    for (const std::int32_t m : g) {
      const PlateRecord& r = tally.PlateTable[static_cast<std::size_t>(m)];
      groups += platform::FormatNumber(std::round(r.CentroidX)) + "/" +
                platform::FormatNumber(std::round(r.CentroidY)) + " ";
    }
    groups += ")";
  }
  ASSERT_EQ(tally.PartGroupCount(), static_cast<std::int32_t>(expected.rows.size())) << groups;

  SheetSettings sheet;
  sheet.use_outline_colour = true;
  sheet.outline_colour = 3;
  sheet.use_cutout_colour = true;
  sheet.cutout_colour = 6;
  sheet.page_direction = "上";
  sheet.project_name = "3階 梁継手";
  sheet.sheet_date = "2026/12/12";
  boxes.Expect("確認", kDrawingDoneMessage, ui::Answer::kOk);
  const std::int32_t before = doc.ElementCount();
  double x = 1900, y = 0;
  ASSERT_TRUE(DispatchOutput(x, y, tally, sheet, {}).generator_ran);

  // The value texts (colour 7) of each row band.
  const double top = y + 287;
  std::map<int, std::vector<std::string>> rows;
  bool title = false;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindText) continue;
    if (el->TextString() == kPartsListTitle) title = true;
    if (doc.GetAttributes(id)->Colour() != 7) continue;
    const double r = (top - el->TextAttributes().Y()) / 5 - 1.5;
    if (r < -0.1) continue;  // column titles
    rows[static_cast<int>(std::lround(r))].push_back(el->TextString());
  }
  EXPECT_TRUE(title);
  ASSERT_EQ(rows.size(), expected.rows.size());
  std::map<std::string, const ExpectedRow*> by_name;
  for (const ExpectedRow& r : expected.rows) by_name[r.name] = &r;
  for (const auto& [index, t] : rows) {
    ASSERT_GE(t.size(), 7u) << "row " << index;
    SCOPED_TRACE(t[1]);
    ASSERT_TRUE(by_name.count(t[1])) << "unexpected row " << t[1];
    const ExpectedRow& e = *by_name[t[1]];
    EXPECT_EQ(platform::ToHalfWidth(t[2]), e.material);
    EXPECT_EQ(platform::ToHalfWidth(t[3]), e.thickness_label);
    EXPECT_NEAR(std::stod(t[4]), e.size_a, 1.0);
    EXPECT_NEAR(std::stod(t[5]), e.size_b, 1.0);
    EXPECT_EQ(t[6], std::to_string(e.pieces));
    by_name.erase(t[1]);
  }
  EXPECT_TRUE(by_name.empty());

  if (other_page) return;  // the export checks take the samples as they are
  ASSERT_TRUE(platform::CreateFolders(kOut));
  for (const char* ext : {".zrw", ".dxf"}) {
    const engine::io::SaveDrawingResult saved =
        engine::io::SaveDrawing(doc, kOut + "/" + name + "-parts-list" + ext,
                                std::string(ext) == ".dxf" ? std::optional<int>(3) : std::nullopt);
    EXPECT_TRUE(saved.ok) << saved.error;
  }
}

std::vector<std::string> SampleNames() {
  std::vector<std::string> names;
  for (const char* n : {"beam-joints", "brace-gussets", "base-plates", "sketch-plates",
                        "grade-plates", "marked-plates"}) {
    if (platform::FileExists(kSamples + "/" + n + ".json")) names.push_back(n);
  }
  // Half-width katakana beside kanji, under the page some writers name whatever they write.
  if (platform::FileExists(kSamples + "/base-plates.json"))
    names.push_back("base-plates@ANSI_1252");
  return names;
}

INSTANTIATE_TEST_SUITE_P(Samples, SamplePartsListTest, ::testing::ValuesIn(SampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string s = info.param;
                           for (char& c : s) {
                             if (c == '-' || c == '@') c = '_';
                           }
                           return s;
                         });

}  // namespace
}  // namespace zelvart
