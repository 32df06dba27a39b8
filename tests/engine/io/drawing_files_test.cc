// Opening and saving drawings by file type: fixtures under tests/data, unsupported formats,
// failed reads and writes.
#include "engine/io/drawing_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/io/drawing_builder.h"
#include "engine/io/native_format.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zelvart::engine::io {
namespace {

std::string Data(const std::string& name) { return std::string(ZELVART_TEST_DATA) + "/" + name; }

std::string TempPath(const std::string& name) {
  return platform::JoinPath(platform::TempFolder(),
                            "zelvart-files-" + std::to_string(::getpid()) + "-" + name);
}

std::string AllWarnings(const OpenDrawingResult& r) {
  std::string all;
  for (const std::string& w : r.warnings) all += w + "\n";
  for (const std::string& w : r.left_out) all += w + "\n";
  return all;
}

int CountKind(const EngineDocument& doc, int kind) {
  int n = 0;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    n += doc.PeekElement(id)->Kind() == kind;
  }
  return n;
}

TEST(DrawingFiles, DxfFixturesOpen) {
  struct Case {
    std::string file;
    std::int32_t elements;
    std::string warning;  // part of one warning ("" = none expected)
  };
  const std::vector<Case> cases = {
      // Closed polyline with one bulge: 4 lines and 1 arc, 2 holes, 2 texts.
      {"dxf/r12_polyline_plate.dxf", 9, ""},
      // Gusset (4 sides with one arc) + 6 holes x 2 elements, twice (one mirrored), the
      // attribute, two MTEXT lines, the ellipse, the dimension; the hatch left out.
      {"dxf/r2000_blocks_crlf.dxf", 2 * (4 + 12) + 1 + 2 + 1 + 1,
       "HATCH 1 件を読み込みませんでした"},
      {"dxf/self_insert.dxf", 2, "自分自身を挿入"},  // the circle once, the line
      {"dxf/truncated.dxf", 2, "途中で終わっています"},
      {"dxf/cp932_no_codepage.dxf", 1, ""},
      {"dxf/malformed_values.dxf", 3, "半径 -3 が正ではありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    OpenDrawingResult r = OpenDrawing(Data(c.file));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.document->LiveElementCount(), c.elements) << AllWarnings(r);
    EXPECT_EQ(r.document->FilePath(), Data(c.file));
    EXPECT_FALSE(r.document->IsModified());
    if (c.warning.empty()) {
      EXPECT_EQ(AllWarnings(r), "");
    } else {
      EXPECT_NE(AllWarnings(r).find(c.warning), std::string::npos) << AllWarnings(r);
    }
  }
  OpenDrawingResult plate = OpenDrawing(Data("dxf/r12_polyline_plate.dxf"));
  ASSERT_TRUE(plate.ok());
  EXPECT_EQ(CountKind(*plate.document, kKindArc), 3);
  EXPECT_EQ(plate.document->GetLayerName(2), "外形");
  EXPECT_EQ(plate.document->Info().at("INSUNITS"), "4");
  EXPECT_EQ(plate.document->PeekElement(9)->TextString(), "φ22 ｷﾘ");
  OpenDrawingResult cp932 = OpenDrawing(Data("dxf/cp932_no_codepage.dxf"));
  ASSERT_TRUE(cp932.ok());
  EXPECT_EQ(cp932.document->PeekElement(1)->TextString(), "部材 ｶﾞｾｯﾄ PL-16");
}

// Whatever a DXF import produced (exploded blocks, splines, dimensions, group names, Japanese
// layer names) survives a native save and open unchanged.
TEST(DrawingFiles, ImportedDrawingsSurviveANativeSaveAndOpen) {
  for (const char* name :
       {"dxf/r12_polyline_plate.dxf", "dxf/r2000_blocks_crlf.dxf", "dxf/malformed_values.dxf"}) {
    SCOPED_TRACE(name);
    OpenDrawingResult imported = OpenDrawing(Data(name));
    ASSERT_TRUE(imported.ok()) << imported.error;
    const std::string path = TempPath("imported.zrw");
    ASSERT_TRUE(SaveDrawing(*imported.document, path).ok);
    OpenDrawingResult back = OpenDrawing(path);
    ASSERT_TRUE(back.ok()) << back.error;
    iotest::ExpectSameDrawing(*imported.document, *back.document);
    platform::DeleteFile(path);
  }
}

TEST(DrawingFiles, FilesThatCannotBeOpenedSayWhy) {
  struct Case {
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {Data("dxf/binary.dxf"), "ﾊﾞｲﾅﾘ DXF には対応していません"},
      {Data("dxf/empty.dxf"), "空です"},
      {Data("zrw/binary.zrw"), "図面ﾌｧｲﾙ(.zrw)ではありません"},
      {Data("zrw/foreign_dxf.zrw"), "図面ﾌｧｲﾙ(.zrw)ではありません"},
      {Data("dxf/no_such_file.dxf"), "no_such_file.dxf"},
      {"plan.DWG", "対応していない形式です (.dwg)"},
      {"plan.jww", "対応していない形式です (.jww)"},
      {"plan.JWC", "対応していない形式です (.jwc)"},
      {"plan.txt", "図面ﾌｧｲﾙの種類が分かりません (.txt)"},
      {"plan", "図面ﾌｧｲﾙの種類が分かりません"},
  };
  for (const Case& c : cases) {
    OpenDrawingResult r = OpenDrawing(c.path);
    EXPECT_FALSE(r.ok()) << c.path;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    if (c.path.find('/') != std::string::npos) {
      EXPECT_NE(r.error.find(c.path), std::string::npos) << "names the file: " << r.error;
    }
  }
}

// A drawing cut off anywhere after its first section opens with what it holds and says that
// it ended early.
TEST(DrawingFiles, ADxfCutOffMidFileOpensWithAWarning) {
  std::optional<std::string> whole = platform::ReadFile(Data("dxf/r2000_blocks_crlf.dxf"));
  ASSERT_TRUE(whole);
  const std::string path = TempPath("cut.dxf");
  for (int percent : {30, 50, 70, 90, 99}) {
    SCOPED_TRACE(percent);
    ASSERT_TRUE(
        platform::WriteFileKeepingOldBytes(path, whole->substr(0, whole->size() * percent / 100)));
    OpenDrawingResult r = OpenDrawing(path);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_NE(OpenWarningsMessage(r).find("途中で終わっています"), std::string::npos)
        << OpenWarningsMessage(r);
  }
  platform::DeleteFile(path);
}

TEST(DrawingFiles, TheWarningBoxCountsWhatWasSkippedAndShowsTheFirstReasons) {
  OpenDrawingResult clean;
  EXPECT_EQ(OpenWarningsMessage(clean), "");

  OpenDrawingResult damaged;
  damaged.skipped = 3;
  for (int line = 1; line <= 8; ++line) {
    damaged.warnings.push_back(std::to_string(line) + "行目: 理由 " + std::to_string(line));
  }
  std::string text = OpenWarningsMessage(damaged);
  EXPECT_EQ(text.rfind("図面の一部が読めませんでした!! 読めなかったﾃﾞｰﾀ 3 件を飛ばしました", 0), 0u)
      << text;
  EXPECT_NE(text.find("\n1行目: 理由 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n5行目: 理由 5\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("6行目"), std::string::npos) << text;
  EXPECT_NE(text.find("ほか 3 件"), std::string::npos) << text;

  // Nothing skipped but something to know (the end missing): still said.
  OpenDrawingResult short_file;
  short_file.warnings.push_back("9行目: ﾌｧｲﾙが途中で終わっています");
  EXPECT_NE(OpenWarningsMessage(short_file).find("9行目"), std::string::npos);
}

// An R2000 file opens in the page its header names without a word when its text reads that way,
// and says so in the open box when its text is UTF-8 or CP932 Japanese against the header or
// when the page cannot be read; what a save over the file would lose is kept for the question.
TEST(DrawingFiles, TheOpenBoxSaysWhenTextsAreNotReadInTheHeadersPage) {
  struct Case {
    std::string page;
    std::string bytes;  // the one TEXT string as written
    std::string text;   // as read
    std::string box;    // part of the open warning box ("" = no box)
    std::string loss;   // EngineDocument::ReadLoss
  };
  const Case cases[] = {
      {"ANSI_932", platform::EncodeCp932("ﾃｽﾄｱ").bytes, "ﾃｽﾄｱ", "", ""},  // valid UTF-8 too
      {"ANSI_932", "φ12", "φ12", "UTF-8 として読み込みました", ""},
      {"ANSI_1252", "2\x96\x87", "2枚", "CP932 として読み込みました", ""},
      {"ANSI_1252",
       "45\xB0 \xB1"
       "0.1",
       "45° ±0.1", "", ""},
      {"ANSI_936", "\xB8\xD6\xB0\xE5", "钢板", "", ""},
      {"ANSI_936", "\xB8\xD6\xFF", "钢\uFFFD", "ANSI_936 で読めませんでした",
       "読めなかった文字 1 件"},
      {"DOS866", "caf\xE9", "café", "DOS866 に対応していない", "読めなかった文字 1 件"},
  };
  const std::string path = TempPath("codepage.dxf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page + " " + c.text);
    const std::string header =
        iotest::Pairs({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, c.page}});
    const std::string text =
        iotest::Pairs({{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, c.bytes}});
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, iotest::DxfFile(text, "", header)));
    OpenDrawingResult r = OpenDrawing(path);
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string box = OpenWarningsMessage(r);
    if (c.box.empty()) {
      EXPECT_EQ(box, "");
    } else {
      EXPECT_NE(box.find(c.box), std::string::npos) << box;
    }
    EXPECT_EQ(r.document->ReadLoss(), c.loss);
    const std::int32_t id = r.document->FirstElementId();
    ASSERT_NE(id, 0);
    EXPECT_EQ(r.document->PeekElement(id)->TextString(), c.text);
  }
  platform::DeleteFile(path);
}

// A drawing written in GBK opens with its Chinese, and a DXF save over it keeps the texts (as
// escapes where CP932 has no form) and the layer names CP932 has; a layer name it has not loses
// those characters, and the question before the save names them.
TEST(DrawingFiles, AGbkDrawingOpensWholeAndItsSaveLosesOnlyWhatTheQuestionNames) {
  const std::string header =
      iotest::Pairs({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_936"}});
  const auto text = [](const std::string& layer, const std::string& value) {
    return iotest::Pairs({{0, "TEXT"}, {8, layer}, {10, "0"}, {20, "0"}, {40, "1"}, {1, value}});
  };
  // "钢板" and "鋼板" on layers of those names: 钢 is no CP932 character, 鋼 is (8D 7C).
  const std::string path = TempPath("gbk.dxf");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(
      path, iotest::DxfFile(text("\xB8\xD6\xB0\xE5", "\xB8\xD6\xB0\xE5 2") +
                                text("\xE4\x93\xB0\xE5", "\xE4\x93\xB0\xE5 3"),
                            "", header)));
  const auto texts_and_layers = [](const EngineDocument& doc) {
    std::vector<std::string> seen;
    for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
      seen.push_back(doc.PeekElement(id)->TextString() + " @" +
                     doc.GetLayerName(doc.GetAttributes(id)->Layer()));
    }
    return seen;
  };
  OpenDrawingResult r = OpenDrawing(path);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(OpenWarningsMessage(r), "");
  EXPECT_EQ(texts_and_layers(*r.document),
            (std::vector<std::string>{"钢板 2 @钢板", "鋼板 3 @鋼板"}));
  EXPECT_EQ(r.document->ReadLoss(), "DXF に書けない画層名の文字 1 件");

  ASSERT_TRUE(SaveDrawing(*r.document, path, kSaveDxf).ok);
  OpenDrawingResult again = OpenDrawing(path);
  ASSERT_TRUE(again.ok()) << again.error;
  EXPECT_EQ(texts_and_layers(*again.document),
            (std::vector<std::string>{"钢板 2 @_U+94A2板", "鋼板 3 @鋼板"}));
  EXPECT_EQ(again.document->ReadLoss(), "");
  platform::DeleteFile(path);
}

TEST(DrawingFiles, TheFormatOneFixtureStillReadsTheSame) {
  OpenDrawingResult r = OpenDrawing(Data("zrw/rich_v1.zrw"));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(AllWarnings(r), "");
  iotest::ExpectSameDrawing(*r.document, iotest::RichDrawing());
}

// The rich drawing as DXF files were written before long group names travelled whole: the
// CSV-like group was left out. Such a file still opens as it did, with every other name.
TEST(DrawingFiles, ADxfWithALongGroupLeftOutStillOpensAsBefore) {
  OpenDrawingResult r = OpenDrawing(Data("dxf/rich_long_group_left_out.dxf"));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(AllWarnings(r), "");
  const EngineDocument original = iotest::RichDrawing();
  ASSERT_EQ(r.document->LiveElementCount(), original.LiveElementCount());
  std::int32_t b = r.document->FirstElementId();
  for (std::int32_t a = original.FirstElementId(); a != 0; a = original.NextElementId(a)) {
    SCOPED_TRACE("element " + std::to_string(a));
    EXPECT_EQ(r.document->PeekElement(b)->Kind(), original.PeekElement(a)->Kind());
    std::vector<std::string> want;
    for (const std::string& name : original.GetElementGroupNames(a)) {
      if (name.size() <= 255) want.push_back(name);
    }
    EXPECT_EQ(r.document->GetElementGroupNames(b), want);
    b = r.document->NextElementId(b);
  }
}

TEST(DrawingFiles, SaveAsWritesACopyByTypeAndKeepsThePath) {
  EngineDocument doc = iotest::RichDrawing();
  doc.SetFilePath("C:/jobs/plan.dxf");
  doc.SetModified(true);
  const std::string native = TempPath("copy.zrw");
  const std::string dxf = TempPath("copy.dxf");

  SaveDrawingResult saved = SaveDrawing(doc, dxf, kSaveDxf);
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_TRUE(doc.IsModified());     // a DXF export is not a save of the drawing
  saved = SaveDrawing(doc, native);  // type omitted: native, whatever the extension says
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_TRUE(doc.IsModified());  // nor is a native copy: only the own file's write clears it
  EXPECT_EQ(doc.FilePath(), "C:/jobs/plan.dxf");

  OpenDrawingResult back = OpenDrawing(native);
  ASSERT_TRUE(back.ok()) << back.error;
  iotest::ExpectSameDrawing(doc, *back.document);
  OpenDrawingResult from_dxf = OpenDrawing(dxf);
  ASSERT_TRUE(from_dxf.ok()) << from_dxf.error;
  EXPECT_EQ(from_dxf.document->LiveElementCount(), doc.LiveElementCount());
  platform::DeleteFile(native);
  platform::DeleteFile(dxf);
}

TEST(DrawingFiles, FailedOrRefusedSavesReportAndKeepTheOldFile) {
  EngineDocument doc = iotest::RichDrawing();
  const std::string path = TempPath("keep.zrw");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, "old contents"));
  for (int type : {kSaveDwg, kSaveJwc, kSaveJww, kSaveEmf, 99}) {
    SaveDrawingResult r = SaveDrawing(doc, path, type);
    EXPECT_FALSE(r.ok) << type;
    EXPECT_NE(r.error.find(type == 99 ? "保存形式 99 はありません" : "対応していない形式です"),
              std::string::npos)
        << r.error;
  }
  EXPECT_EQ(platform::ReadFile(path).value_or(""), "old contents");
  doc.SetModified(true);
  SaveDrawingResult r = SaveDrawing(doc, TempPath("no-such-folder/x.zrw"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(doc.IsModified());  // nothing was saved
  platform::DeleteFile(path);
}

}  // namespace
}  // namespace zelvart::engine::io
