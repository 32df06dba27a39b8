// The names 名前を付けて保存 proposes and writes to, by the chosen file type; the one way a
// drawing is written to a file, with the question before the file the drawing was read from loses
// what the reader left out.
#include "host/document_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/document.h"
#include "engine/io/drawing_files.h"
#include "host/host_test_env.h"
#include "platform/files.h"

namespace zelvart {
namespace {

TEST(DocumentFilesTest, TheFiltersExtensionGoesOnANameWithoutADrawingType) {
  struct Case {
    const char* drawing;
    DrawingFileType type;
    const char* proposed;
    const char* chosen;
    const char* written;
  } cases[] = {
      {"/d/plan.dxf", DrawingFileType::kNative, "/d/plan.zrw", "/d/copy", "/d/copy.zrw"},
      {"/d/plan.zrw", DrawingFileType::kDxf, "/d/plan.dxf", "/d/copy", "/d/copy.dxf"},
      {"/d/plan.v2.zrw", DrawingFileType::kDxf, "/d/plan.v2.dxf", "/d.x/copy.", "/d.x/copy.dxf"},
      // A drawing type's name keeps it (the save refuses DWG, JWC and JWW); any other extension
      // gets the filter's.
      {"", DrawingFileType::kDxf, "", "/d/plan.zrw", "/d/plan.zrw"},
      {"", DrawingFileType::kNative, "", "/d/PLAN.DXF", "/d/PLAN.DXF"},
      {"", DrawingFileType::kNative, "", "/d/plan.jww", "/d/plan.jww"},
      {"", DrawingFileType::kDxf, "", "/d/plan.DWG", "/d/plan.DWG"},
      {"", DrawingFileType::kDxf, "", "/d/plan.v2", "/d/plan.v2.dxf"},
      {"", DrawingFileType::kNative, "", "/d/plan.emf", "/d/plan.emf.zrw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    engine::EngineDocument doc(c.drawing);
    EXPECT_EQ(ProposedSaveName(doc, c.type), c.proposed);
    EXPECT_EQ(PathForType(c.chosen, c.type), c.written);
  }
  EXPECT_EQ(FileTypeOf("/d/A.DXF"), DrawingFileType::kDxf);
  EXPECT_EQ(FileTypeOf("/d/a.dxf.zrw"), DrawingFileType::kNative);
}

class WriteDrawingTest : public testing::HostTest {};

// Every write asks before it writes over the file the drawing was read from while the reader
// left something out, under its name or another (a link), whether the drawing takes the file or
// writes a copy; no writes nothing, and the record goes only once that file holds the drawing.
TEST_F(WriteDrawingTest, AsksBeforeTheOwnFileAndClearsTheRecordOnlyOnceItIsWritten) {
  enum Target { kOwn, kLink, kOther, kNew };
  struct Case {
    Target target;
    bool loss;  // the reader left something out
    DrawingWrite how;
    ui::Answer answer;  // to the question, when it is asked
    bool asked;
    WriteOutcome outcome;
    bool loss_after;
  } cases[] = {
      {kOwn, true, DrawingWrite::kOwnFile, ui::Answer::kNo, true, WriteOutcome::kDeclined, true},
      {kOwn, true, DrawingWrite::kOwnFile, ui::Answer::kYes, true, WriteOutcome::kWritten, false},
      {kOwn, true, DrawingWrite::kCopy, ui::Answer::kNo, true, WriteOutcome::kDeclined, true},
      {kOwn, true, DrawingWrite::kCopy, ui::Answer::kYes, true, WriteOutcome::kWritten, false},
      {kLink, true, DrawingWrite::kOwnFile, ui::Answer::kNo, true, WriteOutcome::kDeclined, true},
      {kLink, true, DrawingWrite::kCopy, ui::Answer::kYes, true, WriteOutcome::kWritten, false},
      {kOther, true, DrawingWrite::kCopy, ui::Answer::kNo, false, WriteOutcome::kWritten, true},
      {kNew, true, DrawingWrite::kCopy, ui::Answer::kNo, false, WriteOutcome::kWritten, true},
      {kNew, true, DrawingWrite::kOwnFile, ui::Answer::kNo, false, WriteOutcome::kWritten, false},
      {kOwn, false, DrawingWrite::kOwnFile, ui::Answer::kNo, false, WriteOutcome::kWritten, false},
      {kLink, false, DrawingWrite::kCopy, ui::Answer::kNo, false, WriteOutcome::kWritten, false},
  };
  const std::string kept = "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n0\nENDSEC\n0\nEOF\n";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const std::string dir = folder.File("case" + std::to_string(n++));
    std::filesystem::create_directory(dir);
    const std::string own = dir + "/plan.dxf";
    const std::string other = dir + "/other.dxf";
    ASSERT_TRUE(platform::WriteFileAtomic(own, kept));
    ASSERT_TRUE(platform::WriteFileAtomic(other, kept));
    std::filesystem::create_symlink(own, dir + "/alias.dxf");
    const std::string path = c.target == kOwn     ? own
                             : c.target == kLink  ? dir + "/alias.dxf"
                             : c.target == kOther ? other
                                                  : dir + "/new.dxf";
    engine::EngineDocument& doc = NewDrawing(own);
    engine::EngineElement line;
    line.Define(0, 0, 10, 10);
    doc.AddElement(line, {});
    if (c.loss) doc.SetReadLoss("HATCH 1 件");
    if (c.asked) boxes.Expect("確認", own + "\r開いたときに読み込めなかった", c.answer);

    EXPECT_EQ(WriteDrawing(engine, doc, path, c.how), c.outcome);
    ASSERT_EQ(boxes.Log().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(boxes.Log()[0].request.text.find("\rHATCH 1 件\r上書き保存しますか?"),
                std::string::npos);
      EXPECT_EQ(ui::DefaultAnswer(boxes.Log()[0].request), ui::Answer::kNo) << "Enter writes";
    }
    EXPECT_EQ(doc.ReadLoss().empty(), !c.loss_after);
    const bool written = c.outcome == WriteOutcome::kWritten;
    // The file written holds the drawing, as DXF; any other keeps its bytes.
    for (const std::string& file : {own, other, dir + "/new.dxf"}) {
      const bool target = platform::SameFile(file, path);
      if (target && written) {
        engine::io::OpenDrawingResult read = engine::io::OpenDrawing(file);
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.document->LiveElementCount(), 1) << file;
      } else if (std::filesystem::exists(file)) {
        EXPECT_EQ(zelvart::testing::TempDir::Get(file), kept) << file;
      }
    }
    EXPECT_EQ(doc.FilePath(), written && c.how == DrawingWrite::kOwnFile ? path : own);
    boxes.ClearLog();
    engine.CloseDocument(&doc, /*ask=*/false);
  }
}

}  // namespace
}  // namespace zelvart
