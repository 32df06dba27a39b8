// The tally of a plate opened from DXF files of other programs, whose headers and texts disagree
// on the code page as converters write them: the plate's quantity, material and notes come out
// right, and the open warning box says when the texts were read against the header.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "engine/io/drawing_files.h"
#include "engine/io/dxf_writer.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tally_fixture.h"

namespace zelvart::tally_testing {
namespace {

// The standard plate with a processing note, as our writer saves it: R2004, ANSI_932, CP932.
std::string PlateDxf() {
  engine::EngineDocument doc;
  DrawingBuilder b(doc);
  StandardPlate(b);
  b.Text({20, 40}, "曲げ 90°");
  return engine::io::WriteDxf(doc);
}

// `dxf` with the header variable's value line replaced ("" removes the variable).
std::string WithHeader(std::string dxf, const std::string& variable, const std::string& value) {
  const std::size_t at = dxf.find(variable + "\n");
  EXPECT_NE(at, std::string::npos) << variable;
  const std::size_t code = at + variable.size() + 1;
  const std::size_t value_at = dxf.find('\n', code) + 1;
  const std::size_t end = dxf.find('\n', value_at) + 1;
  if (value.empty()) {
    const std::size_t start = dxf.rfind("\n", at - 2) + 1;  // the "  9" line before it
    dxf.erase(start, end - start);
  } else {
    dxf.replace(value_at, end - value_at, value + "\n");
  }
  return dxf;
}

class DxfTextEncodingsTest : public TallyTest {};

TEST_F(DxfTextEncodingsTest, QuantityMaterialAndNotesReadRightWhateverTheHeaderSays) {
  const std::string cp932 = PlateDxf();
  ASSERT_NE(cp932.find("ANSI_932"), std::string::npos);
  // The same file with every string in UTF-8 (all else is ASCII).
  const std::string utf8 = platform::DecodeCp932(cp932).text;
  ASSERT_NE(utf8, cp932);
  const std::string read_as_utf8 =
      "ﾍｯﾀﾞｰの文字ｺｰﾄﾞは ANSI_932 ですが、文字列がすべて UTF-8 のため UTF-8 として読み込みました";
  struct Case {
    std::string name;
    std::string file;
    std::string box;  // the open warning box ("" = none)
  };
  const std::vector<Case> cases = {
      {"ANSI_932 + CP932", cp932, ""},
      {"ANSI_932 + UTF-8", utf8, "図面は開きましたが、次の点に注意してください!!\n" + read_as_utf8},
      // A single-byte page declared holds unless the file reads as UTF-8 or as CP932 Japanese.
      {"ANSI_1252 + UTF-8", WithHeader(utf8, "$DWGCODEPAGE", "ANSI_1252"),
       "図面は開きましたが、次の点に注意してください!!\n" +
           platform::Replace(read_as_utf8, "ANSI_932", "ANSI_1252")},
      // A writer that names 1252 whatever it writes: CP932 Japanese is read as CP932.
      {"ANSI_1252 + CP932", WithHeader(cp932, "$DWGCODEPAGE", "ANSI_1252"),
       "図面は開きましたが、次の点に注意してください!!\nﾍｯﾀﾞｰの文字ｺｰﾄﾞは ANSI_1252 "
       "ですが、文字列がすべて CP932 の日本語のため CP932 として読み込みました"},
      {"no code page + UTF-8", WithHeader(utf8, "$DWGCODEPAGE", ""), ""},
      {"R2010 + UTF-8", WithHeader(utf8, "$ACADVER", "AC1024"), ""},
  };
  const std::string path = platform::JoinPath(
      platform::TempFolder(), "zelvart-encodings-" + std::to_string(::getpid()) + ".dxf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, c.file));
    engine::io::OpenDrawingResult opened = engine::io::OpenDrawing(path);
    ASSERT_TRUE(opened.ok()) << opened.error;
    EXPECT_EQ(engine::io::OpenWarningsMessage(opened), c.box);

    engine::EngineDocument& d = *opened.document;
    std::vector<std::int32_t> ids;
    for (std::int32_t id = d.FirstElementId(); id != 0; id = d.NextElementId(id)) ids.push_back(id);
    result = TallyResult();
    ASSERT_EQ(RunTally(&d, ids, settings, app, &progress, result, requests),
              TallyOutcome::kCompleted);
    auto plate = std::find_if(result.PlateTable.begin(), result.PlateTable.end(),
                              [](const PlateRecord& r) { return r.Colour == kOutline; });
    ASSERT_NE(plate, result.PlateTable.end());
    EXPECT_EQ(plate->Quantity, 2);
    EXPECT_EQ(plate->QuantityLabel, "2枚");
    EXPECT_EQ(plate->Material, "SS400");
    EXPECT_EQ(plate->PartName, "G1");
    // The plate's texts, drawn into its sketch as its notes.
    std::vector<std::string> texts;
    for (std::int32_t id : plate->InnerElementIds) texts.push_back(d.PeekElement(id)->TextString());
    EXPECT_EQ(texts, (std::vector<std::string>{"SS400", "PL12", "2枚", "G1", "曲げ 90°"}));
  }
  platform::DeleteFile(path);
}

}  // namespace
}  // namespace zelvart::tally_testing
