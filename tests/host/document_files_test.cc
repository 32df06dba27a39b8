// The names 名前を付けて保存 proposes and writes to, by the chosen file type; the one way a
// drawing is written to a file, with the question before the file the drawing was read from loses
// what the reader left out.
#include "host/document_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/document.h"
#include "engine/io/drawing_files.h"
#include "engine/io/native_format.h"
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

// A copy, of any type, leaves the drawing's changes unsaved; only a write of its own file (under
// its name or as the file it takes) clears the mark.
TEST_F(WriteDrawingTest, OnlyAWriteOfTheOwnFileClearsTheChangeMark) {
  struct Case {
    const char* name;  // beside the own file plan.zrw
    DrawingWrite how;
    bool modified_after;
  } cases[] = {
      {"copy.zrw", DrawingWrite::kCopy, true},      {"copy.dxf", DrawingWrite::kCopy, true},
      {"plan.zrw", DrawingWrite::kCopy, false},     {"plan.zrw", DrawingWrite::kOwnFile, false},
      {"other.dxf", DrawingWrite::kOwnFile, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.how == DrawingWrite::kCopy ? " copy" : " own"));
    engine::EngineDocument& doc = NewDrawing(folder.File("plan.zrw"));
    engine::EngineElement line;
    line.Define(0, 0, 10, 10);
    doc.AddElement(line, {});
    ASSERT_TRUE(doc.IsModified());
    const std::string path = folder.File(c.name);
    ASSERT_EQ(WriteDrawing(engine, doc, path, c.how), WriteOutcome::kWritten);
    EXPECT_EQ(doc.IsModified(), c.modified_after);
    ASSERT_TRUE(engine::io::OpenDrawing(path).ok()) << "the copy holds the drawing";
    // A drawing still modified is asked about as it closes (the headless answer: discard).
    engine.CloseDocument(&doc, /*ask=*/true);
    EXPECT_EQ(front_end.save_questions.size(), c.modified_after ? 1u : 0u);
    front_end.save_questions.clear();
    for (const char* name : {"plan.zrw", "copy.zrw", "copy.dxf", "other.dxf"}) {
      std::filesystem::remove(folder.File(name));
    }
  }
}

// The drawing's own file changed by another program since it was read or last written here (its
// size or its time) is not written over unasked: "確認", いいえ the default, and no writes
// nothing. The program's own writes are not such a change, and a drawing made new here takes no
// file under its path unasked.
TEST_F(WriteDrawingTest, AsksBeforeWritingOverAFileAnotherProgramChanged) {
  const std::string own = folder.File("plan.zrw");
  const std::string theirs = "their drawing";
  enum Change { kNone, kBytes, kTimeOnly, kRemoved };
  struct Case {
    Change change;
    bool made_new;  // the drawing was made here under the path, not read
    DrawingWrite how;
    ui::Answer answer;
    bool asked;
    WriteOutcome outcome;
  } cases[] = {
      {kNone, false, DrawingWrite::kOwnFile, ui::Answer::kNo, false, WriteOutcome::kWritten},
      {kBytes, false, DrawingWrite::kOwnFile, ui::Answer::kNo, true, WriteOutcome::kDeclined},
      {kBytes, false, DrawingWrite::kOwnFile, ui::Answer::kYes, true, WriteOutcome::kWritten},
      {kTimeOnly, false, DrawingWrite::kOwnFile, ui::Answer::kNo, true, WriteOutcome::kDeclined},
      {kBytes, false, DrawingWrite::kCopy, ui::Answer::kNo, true, WriteOutcome::kDeclined},
      {kRemoved, false, DrawingWrite::kOwnFile, ui::Answer::kNo, false, WriteOutcome::kWritten},
      {kNone, true, DrawingWrite::kOwnFile, ui::Answer::kNo, true, WriteOutcome::kDeclined},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n++);
    engine::EngineDocument drawn;
    engine::EngineElement line;
    line.Define(0, 0, 10, 10);
    drawn.AddElement(line, {});
    ASSERT_TRUE(platform::WriteFileAtomic(own, engine::io::WriteNative(drawn)));
    engine::EngineArgList args;
    args.SetItem(0, own);
    if (c.made_new) args.SetItem(1, "1");
    ASSERT_EQ(engine.ExecCommand("%CreateZRW_", &args), engine::ExecStatus::kOk);
    engine::EngineDocument& doc = *engine.ActiveDocument();
    doc.AddElement(line, {});
    std::string before = zelvart::testing::TempDir::Get(own);
    const auto mtime = std::filesystem::last_write_time(own);
    switch (c.change) {
      case kNone:
        break;
      case kBytes:
        before = theirs;
        ASSERT_TRUE(platform::WriteFileAtomic(own, before));
        break;
      case kTimeOnly:  // the same size, written a second later
        std::filesystem::last_write_time(own, mtime + std::chrono::seconds(1));
        break;
      case kRemoved:
        std::filesystem::remove(own);
        break;
    }
    if (c.asked) boxes.Expect("確認", own + "\rこのﾌｧｲﾙは、開いたあと", c.answer);

    EXPECT_EQ(WriteDrawing(engine, doc, own, c.how), c.outcome);
    ASSERT_EQ(boxes.Log().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(ui::DefaultAnswer(boxes.Log()[0].request), ui::Answer::kNo) << "Enter writes";
    }
    if (c.outcome == WriteOutcome::kWritten) {
      engine::io::OpenDrawingResult read = engine::io::OpenDrawing(own);
      ASSERT_TRUE(read.ok()) << read.error;
      EXPECT_EQ(read.document->LiveElementCount(), c.made_new ? 1 : 2);
      EXPECT_FALSE(doc.IsModified());
      // Its own write is no change of another program's: the next save asks nothing.
      doc.AddElement(line, {});
      EXPECT_EQ(WriteDrawing(engine, doc, own, DrawingWrite::kOwnFile), WriteOutcome::kWritten);
      EXPECT_EQ(boxes.Log().size(), c.asked ? 1u : 0u);
    } else {
      EXPECT_EQ(zelvart::testing::TempDir::Get(own), before) << "the other program's file";
      EXPECT_TRUE(doc.IsModified());
    }
    boxes.ClearLog();
    engine.CloseDocument(&doc, /*ask=*/false);
  }
}

// A link to the drawing's own file under a name of another type never puts that type into the
// file: the write is refused with the engine's box, and the file keeps its bytes and still opens.
// A link of the own type is written as the own file.
TEST_F(WriteDrawingTest, ALinkOfAnotherTypeNeverChangesTheOwnFilesType) {
  struct Case {
    const char* own;
    const char* link;
    DrawingWrite how;
    WriteOutcome outcome;
  } cases[] = {
      {"b.zrw", "b-link.dxf", DrawingWrite::kCopy, WriteOutcome::kFailed},
      {"b.zrw", "b-link.dxf", DrawingWrite::kOwnFile, WriteOutcome::kFailed},
      {"b.dxf", "b-link.zrw", DrawingWrite::kCopy, WriteOutcome::kFailed},
      {"b.zrw", "b-link.txt", DrawingWrite::kCopy, WriteOutcome::kFailed},
      {"b.zrw", "b-link.ZRW", DrawingWrite::kCopy, WriteOutcome::kWritten},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string dir = folder.File("case" + std::to_string(n++));
    std::filesystem::create_directory(dir);
    const std::string own = dir + "/" + c.own;
    const std::string link = dir + "/" + c.link;
    engine::EngineDocument& doc = NewDrawing(own);
    ASSERT_EQ(engine.SaveAs(doc, own, engine::io::SaveTypeOf(own)), engine::ExecStatus::kOk);
    const std::string kept = zelvart::testing::TempDir::Get(own);
    std::filesystem::create_symlink(own, link);
    engine::EngineElement line;
    line.Define(0, 0, 10, 10);
    doc.AddElement(line, {});
    front_end.errors.clear();

    EXPECT_EQ(WriteDrawing(engine, doc, link, c.how), c.outcome);
    engine::io::OpenDrawingResult read = engine::io::OpenDrawing(own);
    ASSERT_TRUE(read.ok()) << read.error;
    if (c.outcome == WriteOutcome::kFailed) {
      ASSERT_EQ(front_end.errors.size(), 1u);
      EXPECT_NE(front_end.errors[0].find("図面のﾌｧｲﾙとちがう形式では保存できません"),
                std::string::npos)
          << front_end.errors[0];
      EXPECT_EQ(zelvart::testing::TempDir::Get(own), kept);
      EXPECT_EQ(doc.FilePath(), own);
    } else {
      EXPECT_TRUE(front_end.errors.empty());
      EXPECT_EQ(read.document->LiveElementCount(), 1);
    }
    engine.CloseDocument(&doc, /*ask=*/false);
  }
}

// The losses question keeps apart what the opening did not read and what was read but a save in
// the file's type cannot write (layer-name characters a DXF cannot carry).
TEST_F(WriteDrawingTest, TheLossesQuestionNamesWhatTheSaveCannotWriteApartFromWhatWasNotRead) {
  // A GBK drawing: a text on the layer "钢板" (钢 is no CP932 character); with a HATCH or not.
  const auto dxf = [](bool hatch) {
    return std::string(
               "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\n"
               "ANSI_936\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n\xB8\xD6\xB0\xE5"
               "\n10\n0\n20\n0\n40\n1\n1\nA\n") +
           (hatch ? "0\nHATCH\n8\n0\n" : "") + "0\nENDSEC\n0\nEOF\n";
  };
  const std::string own = folder.File("gbk.dxf");
  const std::string not_read =
      "\r開いたときに読み込めなかった次のﾃﾞｰﾀは、上書きすると失われます!!\r"
      "HATCH 1 件";
  const std::string not_writable =
      "\rこの保存で書き込めない次のﾃﾞｰﾀは、上書きすると失われます!!\r"
      "DXF に書けない画層名の文字 1 件";
  for (const bool hatch : {true, false}) {
    SCOPED_TRACE(hatch);
    ASSERT_TRUE(platform::WriteFileAtomic(own, dxf(hatch)));
    engine::EngineArgList args;
    args.SetItem(0, own);
    ASSERT_EQ(engine.ExecCommand("%CreateZRW_", &args), engine::ExecStatus::kOk);
    engine::EngineDocument& doc = *engine.ActiveDocument();
    boxes.Expect("確認", own, ui::Answer::kNo);
    EXPECT_EQ(SaveOnClosing(engine, doc), engine::ExecStatus::kCancelled);
    ASSERT_EQ(boxes.Log().size(), 1u);
    EXPECT_EQ(boxes.Log()[0].request.text,
              own + (hatch ? not_read : "") + not_writable + "\r上書き保存しますか?");
    boxes.ClearLog();
    engine.CloseDocument(&doc, /*ask=*/false);
  }
}

}  // namespace
}  // namespace zelvart
