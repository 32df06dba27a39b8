// The names 名前を付けて保存 proposes and writes to, by the chosen file type; the one way a
// drawing is written to a file, with the question before the file the drawing was read from loses
// what the reader left out.
#include "host/document_files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/io/drawing_files.h"
#include "engine/io/native_format.h"
#include "host/host_test_env.h"
#include "platform/child_process.h"
#include "platform/files.h"

namespace zelvart {
namespace {

// Another program's write, in place as an editor saves (no check of this program's stands in
// its way); whether it was written.
bool TheirWrite(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  return out.good();
}

// The names in a folder, sorted; those that begin with "." in `hidden`.
std::vector<std::string> Entries(const std::string& folder, std::vector<std::string>* hidden) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    (name.front() == '.' && hidden != nullptr ? *hidden : names).push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// `doc` saved as DXF: the bytes a save of it writes.
std::string DxfBytes(engine::EngineApp& engine, engine::EngineDocument& doc,
                     const std::string& scratch) {
  EXPECT_EQ(engine.SaveAs(doc, scratch, engine::io::kSaveDxf), engine::ExecStatus::kOk);
  std::string bytes = zelvart::testing::TempDir::Get(scratch);
  std::filesystem::remove(scratch);
  return bytes;
}

// The size of `doc` saved as DXF.
std::int64_t DxfSize(engine::EngineApp& engine, engine::EngineDocument& doc,
                     const std::string& scratch) {
  return static_cast<std::int64_t>(DxfBytes(engine, doc, scratch).size());
}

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
  enum Target { kOwn, kLink, kHardLink, kOther, kNew };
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
      // Written under another name of the file, every name holds the drawing.
      {kHardLink, true, DrawingWrite::kCopy, ui::Answer::kNo, true, WriteOutcome::kDeclined, true},
      {kHardLink, true, DrawingWrite::kCopy, ui::Answer::kYes, true, WriteOutcome::kWritten, false},
      {kHardLink, false, DrawingWrite::kOwnFile, ui::Answer::kNo, false, WriteOutcome::kWritten,
       false},
      {kOther, true, DrawingWrite::kCopy, ui::Answer::kNo, false, WriteOutcome::kWritten, true},
      {kNew, true, DrawingWrite::kCopy, ui::Answer::kNo, false, WriteOutcome::kWritten, true},
      // The file read still holds what was left out: the record stays with it.
      {kNew, true, DrawingWrite::kOwnFile, ui::Answer::kNo, false, WriteOutcome::kWritten, true},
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
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(own, kept));
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(other, kept));
    std::filesystem::create_symlink(own, dir + "/alias.dxf");
    if (c.target == kHardLink) std::filesystem::create_hard_link(own, dir + "/second.dxf");
    const std::string path = c.target == kOwn        ? own
                             : c.target == kLink     ? dir + "/alias.dxf"
                             : c.target == kHardLink ? dir + "/second.dxf"
                             : c.target == kOther    ? other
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
    // Only a write of the own file (under any name) or of the file it takes saves the changes.
    const bool own_target = c.target != kOther && c.target != kNew;
    EXPECT_EQ(doc.IsModified(), !(written && (own_target || c.how == DrawingWrite::kOwnFile)));
    // The file written holds the drawing, as DXF, under every name; any other keeps its bytes.
    if (c.target == kHardLink) {
      EXPECT_TRUE(platform::SameFile(own, path)) << "the names parted";
    }
    for (const std::string& file : {own, dir + "/second.dxf", other, dir + "/new.dxf"}) {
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
  // kLinked: the own name became a link to their drawing elsewhere (the question names that).
  enum Change { kNone, kBytes, kTimeOnly, kRemoved, kLinked };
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
      {kLinked, false, DrawingWrite::kOwnFile, ui::Answer::kNo, true, WriteOutcome::kDeclined},
  };
  const std::string elsewhere = folder.File("their.zrw");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n++);
    engine::EngineDocument drawn;
    engine::EngineElement line;
    line.Define(0, 0, 10, 10);
    drawn.AddElement(line, {});
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(own, engine::io::WriteNative(drawn)));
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
        ASSERT_TRUE(TheirWrite(own, before));
        break;
      case kTimeOnly:  // the same size, written a second later
        std::filesystem::last_write_time(own, mtime + std::chrono::seconds(1));
        break;
      case kRemoved:
        std::filesystem::remove(own);
        break;
      case kLinked:
        before = theirs;
        ASSERT_TRUE(platform::WriteFileKeepingOldBytes(elsewhere, before));
        std::filesystem::remove(own);
        std::filesystem::create_symlink(elsewhere, own);
        break;
    }
    if (c.asked) {
      boxes.Expect("確認", (c.change == kLinked ? elsewhere : own) + "\rこのﾌｧｲﾙは、開いたあと",
                   c.answer);
    }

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
// A link of the own type is written as the own file. So is the drawing's own name that another
// program made a link to a file of another type since: the type is the file's as it is written.
TEST_F(WriteDrawingTest, ALinkOfAnotherTypeNeverChangesTheOwnFilesType) {
  struct Case {
    const char* own;
    const char* link;
    bool later;  // the own name became a link to `link`, and is written by its name
    DrawingWrite how;
    WriteOutcome outcome;
  } cases[] = {
      {"b.zrw", "b-link.dxf", false, DrawingWrite::kCopy, WriteOutcome::kFailed},
      {"b.zrw", "b-link.dxf", false, DrawingWrite::kOwnFile, WriteOutcome::kFailed},
      {"b.dxf", "b-link.zrw", false, DrawingWrite::kCopy, WriteOutcome::kFailed},
      {"b.zrw", "b-link.txt", false, DrawingWrite::kCopy, WriteOutcome::kFailed},
      {"b.zrw", "b-link.ZRW", false, DrawingWrite::kCopy, WriteOutcome::kWritten},
      {"b.zrw", "user.dxf", true, DrawingWrite::kOwnFile, WriteOutcome::kFailed},
      {"b.dxf", "user.zrw", true, DrawingWrite::kCopy, WriteOutcome::kFailed},
      {"b.zrw", "user.zrw", true, DrawingWrite::kOwnFile, WriteOutcome::kWritten},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string dir = folder.File("case" + std::to_string(n++));
    std::filesystem::create_directory(dir);
    const std::string own = dir + "/" + c.own;
    const std::string link = dir + "/" + c.link;
    engine::EngineDocument& doc = NewDrawing(own);
    // The file the link leads to, and the name written.
    const std::string file = c.later ? link : own;
    const std::string written = c.later ? own : link;
    ASSERT_EQ(engine.SaveAs(doc, file, engine::io::SaveTypeOf(file)), engine::ExecStatus::kOk);
    const std::string kept = zelvart::testing::TempDir::Get(file);
    std::filesystem::create_symlink(file, written);
    engine::EngineElement line;
    line.Define(0, 0, 10, 10);
    doc.AddElement(line, {});
    front_end.errors.clear();

    EXPECT_EQ(WriteDrawing(engine, doc, written, c.how), c.outcome);
    EXPECT_TRUE(std::filesystem::is_symlink(written));
    engine::io::OpenDrawingResult read = engine::io::OpenDrawing(file);
    ASSERT_TRUE(read.ok()) << read.error;
    if (c.outcome == WriteOutcome::kFailed) {
      ASSERT_EQ(front_end.errors.size(), 1u);
      EXPECT_NE(front_end.errors[0].find("とちがう形式では保存できません"), std::string::npos)
          << front_end.errors[0];
      EXPECT_NE(front_end.errors[0].find(c.later ? link : own), std::string::npos)
          << front_end.errors[0];
      EXPECT_EQ(zelvart::testing::TempDir::Get(file), kept);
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
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(own, dxf(hatch)));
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

// A DXF whose reader leaves a HATCH out, opened the way a user opens it.
class ReadDrawingTest : public WriteDrawingTest {
 protected:
  static constexpr char kWithHatch[] =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n0\nHATCH\n8\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  engine::EngineDocument& Open(const std::string& path) {
    EXPECT_TRUE(platform::WriteFileKeepingOldBytes(path, kWithHatch));
    engine::EngineArgList args;
    args.SetItem(0, path);
    EXPECT_EQ(engine.ExecCommand("%CreateZRW_", &args), engine::ExecStatus::kOk);
    engine::EngineDocument& doc = *engine.ActiveDocument();
    EXPECT_FALSE(doc.ReadLoss().empty());
    return doc;
  }
};

// The record of what the reader left out belongs to the file read: once the drawing has taken
// another name, a write over that file, under any name of it and by any way of writing, still
// asks; no keeps the file. Yes writes it, and then the record goes.
TEST_F(ReadDrawingTest, TheFileReadKeepsItsQuestionAfterTheDrawingTookAnotherName) {
  enum Name { kByName, kSymbolicLink, kHardLink, kElsewhere };
  struct Case {
    Name name;
    DrawingWrite how;
    ui::Answer answer;
    bool asked;
  } cases[] = {
      {kByName, DrawingWrite::kOwnFile, ui::Answer::kNo, true},
      {kByName, DrawingWrite::kCopy, ui::Answer::kYes, true},
      {kSymbolicLink, DrawingWrite::kCopy, ui::Answer::kNo, true},
      {kHardLink, DrawingWrite::kOwnFile, ui::Answer::kYes, true},
      {kElsewhere, DrawingWrite::kCopy, ui::Answer::kNo, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const std::string dir = folder.File("case" + std::to_string(n++));
    std::filesystem::create_directory(dir);
    const std::string read = dir + "/loss.dxf";
    engine::EngineDocument& doc = Open(read);
    // Away: the native file asks nothing (it loses nothing) and becomes the drawing's.
    ASSERT_TRUE(SaveDrawingAs(engine, doc, dir + "/loss2", DrawingFileType::kNative));
    ASSERT_TRUE(boxes.Log().empty());
    ASSERT_EQ(doc.FilePath(), dir + "/loss2.zrw");
    std::filesystem::create_symlink(read, dir + "/alias.dxf");
    std::filesystem::create_hard_link(read, dir + "/second.dxf");
    const std::string path = c.name == kByName         ? read
                             : c.name == kSymbolicLink ? dir + "/alias.dxf"
                             : c.name == kHardLink     ? dir + "/second.dxf"
                                                       : dir + "/other.dxf";
    // The question names the file written: the name chosen when it is not a symbolic link.
    const std::string shown = c.name == kHardLink ? path : read;
    if (c.asked) boxes.Expect("確認", shown + "\r開いたときに読み込めなかった", c.answer);

    // And back.
    const WriteOutcome outcome = WriteDrawing(engine, doc, path, c.how);
    EXPECT_EQ(boxes.Log().size(), c.asked ? 1u : 0u);
    const bool written = !c.asked || c.answer == ui::Answer::kYes;
    EXPECT_EQ(outcome, written ? WriteOutcome::kWritten : WriteOutcome::kDeclined);
    EXPECT_EQ(zelvart::testing::TempDir::Get(read) == kWithHatch, !written || !c.asked);
    EXPECT_EQ(doc.ReadLoss().empty(), c.asked && written);
    boxes.ClearLog();
    engine.CloseDocument(&doc, /*ask=*/false);
  }
}

// The change check is made right before the write: a change while the losses question is open
// is asked about too. What is noted as this program's write is the file it wrote, not one
// another program put there right after: the next save asks about that.
TEST_F(ReadDrawingTest, AChangeBeforeOrRightAfterTheWriteIsAskedAbout) {
  const std::string path = folder.File("plan.dxf");
  const std::string theirs = "their drawing";
  const std::string changed = "\rこのﾌｧｲﾙは、開いたあと";
  {
    engine::EngineDocument& doc = Open(path);
    boxes.Expect("確認", path + "\r開いたときに読み込めなかった", ui::Answer::kYes,
                 [&] { ASSERT_TRUE(TheirWrite(path, theirs)); });
    boxes.Expect("確認", path + changed, ui::Answer::kNo);
    EXPECT_EQ(SaveOnClosing(engine, doc), engine::ExecStatus::kCancelled);
    EXPECT_EQ(zelvart::testing::TempDir::Get(path), theirs);
    boxes.ClearLog();
    engine.CloseDocument(&doc, /*ask=*/false);
  }
  {
    engine::EngineDocument& doc = Open(path);
    engine::DrawingFiles files = engine::DefaultDrawingFiles();
    engine::DrawingFiles replaced_after = files;
    replaced_after.save = [&](engine::EngineDocument& d, const std::string& p, int type,
                              const engine::EngineRect* region, double scale, std::string* error,
                              platform::FileStamp* written) {
      return files.save(d, p, type, region, scale, error, written) && TheirWrite(p, theirs);
    };
    engine.SetDrawingFiles(replaced_after);
    boxes.Expect("確認", path + "\r開いたときに読み込めなかった", ui::Answer::kYes);
    EXPECT_TRUE(SaveDrawing(engine, doc));
    engine.SetDrawingFiles(files);
    boxes.Expect("確認", path + changed, ui::Answer::kNo);
    EXPECT_FALSE(SaveDrawing(engine, doc));
    EXPECT_EQ(zelvart::testing::TempDir::Get(path), theirs);
    engine.CloseDocument(&doc, /*ask=*/false);
  }
}

// The change check is made again once the drawing is turned into bytes and the old bytes are
// copied, right before the file is touched (renamed over, or written in place under its other
// names): a change made up to then is asked about, no writes nothing, shows no failure and leaves
// nothing behind, yes writes, and a change made while the question was open is asked about again.
TEST_F(ReadDrawingTest, AChangeWhileTheDrawingIsTurnedIntoBytesIsAskedAbout) {
  const std::string theirs = "their drawing", theirs_again = "their drawing, changed again";
  enum Answers { kNo, kYes, kYesThenNoToAChangeMeanwhile };
  int n = 0;
  for (const bool hard_link : {false, true}) {
    for (const Answers answers : {kNo, kYes, kYesThenNoToAChangeMeanwhile}) {
      SCOPED_TRACE(std::string(hard_link ? "in place, " : "renamed, ") + std::to_string(answers));
      const std::string dir = folder.File("case" + std::to_string(n++));
      std::filesystem::create_directory(dir);
      const std::string path = dir + "/plan.dxf";
      engine::EngineDocument& doc = Open(path);
      doc.SetReadLoss("");
      engine::EngineElement line;
      line.Define(0, 0, 10, 10);
      doc.AddElement(line, {});
      if (hard_link) std::filesystem::create_hard_link(path, dir + "/second.dxf");
      const std::vector<std::string> before = Entries(dir, nullptr);
      // Another program writes the file once the new bytes, and in place the copy of the old
      // ones, are on disk.
      const std::string drawing = DxfBytes(engine, doc, folder.File("measure.dxf"));
      const std::int64_t written =
          static_cast<std::int64_t>(drawing.size() + (hard_link ? std::strlen(kWithHatch) : 0));
      platform::AfterBytesForTesting(written, [&] { ASSERT_TRUE(TheirWrite(path, theirs)); });
      front_end.errors.clear();
      const std::string changed = path + "\rこのﾌｧｲﾙは、開いたあと";
      if (answers == kYesThenNoToAChangeMeanwhile) {
        boxes.Expect("確認", changed, ui::Answer::kYes,
                     [&] { ASSERT_TRUE(TheirWrite(path, theirs_again)); });
        boxes.Expect("確認", changed, ui::Answer::kNo);
      } else {
        boxes.Expect("確認", changed, answers == kYes ? ui::Answer::kYes : ui::Answer::kNo);
      }
      EXPECT_EQ(SaveDrawing(engine, doc), answers == kYes);
      platform::AfterBytesForTesting(0, nullptr);
      EXPECT_TRUE(boxes.Pending().empty());
      EXPECT_TRUE(front_end.errors.empty());
      const std::string now = zelvart::testing::TempDir::Get(path);
      EXPECT_EQ(now, answers == kNo ? theirs : answers == kYes ? drawing : theirs_again);
      EXPECT_EQ(doc.IsModified(), answers != kYes);
      std::vector<std::string> hidden;
      EXPECT_EQ(Entries(dir, &hidden), before);
      EXPECT_TRUE(hidden.empty()) << hidden[0];
      boxes.ClearLog();
      engine.CloseDocument(&doc, /*ask=*/false);
    }
  }
}

// A save through a link to a file not made yet makes that file and keeps the link; a save
// through a loop of links is refused with the engine's box naming the file, and nothing is made.
TEST_F(WriteDrawingTest, ASaveReadsALinkAsItsChecksDo) {
  engine::EngineDocument& doc = NewDrawing(folder.File("plan.dxf"));
  std::filesystem::create_directory(folder.File("ext"));
  std::filesystem::create_symlink("ext/target.dxf", folder.File("new.dxf"));
  std::filesystem::create_symlink("loop-b.dxf", folder.File("loop-a.dxf"));
  std::filesystem::create_symlink("loop-a.dxf", folder.File("loop-b.dxf"));
  EXPECT_EQ(WriteDrawing(engine, doc, folder.File("new.dxf"), DrawingWrite::kCopy),
            WriteOutcome::kWritten);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("new.dxf")));
  EXPECT_TRUE(engine::io::OpenDrawing(folder.File("ext/target.dxf")).ok());
  front_end.errors.clear();
  EXPECT_EQ(WriteDrawing(engine, doc, folder.File("loop-a.dxf"), DrawingWrite::kCopy),
            WriteOutcome::kFailed);
  ASSERT_EQ(front_end.errors.size(), 1u);
  EXPECT_NE(front_end.errors[0].find("\"" + folder.File("loop-a.dxf") +
                                     "\" に書き込めません: ﾘﾝｸが循環しています"),
            std::string::npos)
      << front_end.errors[0];
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("loop-a.dxf")));
}

// What an opening says of a save stopped half way, with two copies of the program at work on a
// drawing with two names (the save stopped or killed runs in a child process, the other copy is
// the test's), and what stays beside the drawing: a user's files named like copies are none of
// it; a save killed while it writes the file in place is said with absolute paths (the drawing
// opened by a relative one), naming the copy of the old bytes and the new bytes, before anything
// else, also when the file no longer reads whole. A save of the other copy over such a file says
// it first, as the opening does, so the stopped save's new bytes are named before anything of it
// goes; after it nothing is said and nothing hidden stays, and the files the user was told of
// stay. A save killed before it touched the file (while its change question was open), or once
// the file held its new bytes flushed, or whose half write a save of the other copy replaced while
// it was stopped, is no stopped one: nothing is said and nothing of it stays. A save of another
// machine is never said, and nothing of it is removed, by an opening or a save.
TEST_F(ReadDrawingTest, AnOpeningSaysOfAStoppedSaveOnlyWhatIsTrue) {
  enum Row {
    kUsersFiles,
    kKilled,
    kKilledThenSaved,
    kKilledAfterTheFlush,
    kKilledWhileAsked,
    kStoppedWhileTheOtherSaved,
    kKilledOnAnotherMachine,
  };
  struct Case {
    Row row;
    bool other_saves;  // the test's copy saves (yes to the change question) before the opening
    bool said_by_the_save;
    bool said;                      // by the opening
    std::vector<const char*> left;  // beside plan.dxf and second.dxf ("R": the save's random part)
    std::size_t hidden;
  } cases[] = {
      {kUsersFiles,
       false,
       false,
       false,
       {"plan.old-240105.dxf", "plan.old-AbC123.dxf", "plan.old-backup.dxf"},
       0},
      {kKilled, false, false, true, {"plan.new-R.dxf", "plan.old-R.dxf"}, 1},
      {kKilledThenSaved, true, true, false, {"plan.new-R.dxf", "plan.old-R.dxf"}, 0},
      {kKilledAfterTheFlush, false, false, false, {}, 0},
      {kKilledWhileAsked, false, false, false, {}, 0},
      {kStoppedWhileTheOtherSaved, true, false, false, {}, 0},
      {kKilledOnAnotherMachine, true, false, false, {"plan.old-R.dxf"}, 1},
  };
  const std::string their_change = "their drawing";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string dir = folder.File("case" + std::to_string(c.row));
    std::filesystem::create_directory(dir);
    const std::string path = dir + "/plan.dxf";
    engine::EngineDocument& doc = Open(path);
    doc.SetReadLoss("");
    std::filesystem::create_hard_link(path, dir + "/second.dxf");
    for (int i = 0; i < 200; ++i) {
      engine::EngineElement line;
      line.Define(0, i, 10, i);
      doc.AddElement(line, {});
    }
    const std::string changed = path + "\rこのﾌｧｲﾙは、開いたあと";
    std::optional<zelvart::testing::ChildProcess> child;
    const bool stopped = c.row == kKilledWhileAsked || c.row == kStoppedWhileTheOtherSaved;
    if (c.row == kUsersFiles) {
      for (const char* name : c.left) ASSERT_TRUE(TheirWrite(dir + "/" + name, "mine"));
    } else {
      // As many bytes as the save writes: its temporary file, the copy, half the file itself.
      const std::int64_t new_size = DxfSize(engine, doc, folder.File("measure.dxf"));
      const std::int64_t old_size = std::filesystem::file_size(path);
      child.emplace([&] {
        const auto stop = [] { ::raise(SIGSTOP); };
        switch (c.row) {
          case kKilledAfterTheFlush:
            platform::SetAfterRenameForTesting(
                [](const std::string&) { ::kill(::getpid(), SIGKILL); });
            break;
          case kKilledWhileAsked:
            // Another program changes the file once the new bytes are written: the save asks.
            platform::AfterBytesForTesting(new_size, [&] { TheirWrite(path, their_change); });
            boxes.Expect("確認", changed, ui::Answer::kYes, stop);
            break;
          case kStoppedWhileTheOtherSaved:
            platform::AfterBytesForTesting(new_size + old_size + new_size / 2, stop);
            break;
          case kKilledOnAnotherMachine:
            platform::SetMachineNameForTesting("far-host-07");
            [[fallthrough]];
          default:
            platform::KillWritesAfterBytesForTesting(new_size + old_size + new_size / 2);
        }
        SaveDrawing(engine, doc);
      });
      ASSERT_EQ(child->Wait(), stopped ? "stopped" : "killed") << "the save in the other copy";
    }
    front_end.errors.clear();
    if (c.other_saves) {
      // The test's copy, opened before that save, saves a drawing of its own over it.
      engine::EngineElement line;
      line.Define(0, 0, 20, 30);
      doc.AddElement(line, {});
      boxes.Expect("確認", changed, ui::Answer::kYes);
      EXPECT_TRUE(SaveDrawing(engine, doc));
      boxes.ClearLog();
    }
    if (stopped) {
      EXPECT_EQ(child->Kill(), "killed");
    }
    std::string random;  // of the save's copy
    for (const std::string& name : Entries(dir, nullptr)) {
      if (name.rfind("plan.old-", 0) == 0) random = name.substr(9, 6);
    }
    const std::string said_text = std::string(kStoppedSaveTitle) + ": " +
                                  StoppedSaveText(path, {{dir + "/plan.old-" + random + ".dxf"},
                                                         {dir + "/plan.new-" + random + ".dxf"}});
    if (c.said_by_the_save) {
      ASSERT_FALSE(front_end.errors.empty()) << "the save over the half write said nothing";
      EXPECT_EQ(front_end.errors[0], said_text);
    } else {
      EXPECT_TRUE(front_end.errors.empty()) << front_end.errors[0];
    }
    engine.CloseDocument(&doc, /*ask=*/false);
    front_end.errors.clear();
    OpenDrawingFile(engine, std::filesystem::relative(path).string());
    std::vector<std::string> hidden;
    const std::vector<std::string> listed = Entries(dir, &hidden);
    EXPECT_EQ(hidden.size(), c.hidden);
    std::vector<std::string> left = {"plan.dxf", "second.dxf"};
    for (std::string name : c.left) {
      if (const std::size_t r = name.find("-R."); r != std::string::npos)
        name.replace(r + 1, 1, random);
      left.push_back(name);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(listed, left);
    const bool said = !front_end.errors.empty() &&
                      front_end.errors[0].rfind(std::string(kStoppedSaveTitle) + ": ", 0) == 0;
    EXPECT_EQ(said, c.said) << (front_end.errors.empty() ? "" : front_end.errors[0]);
    if (c.said && said) {
      EXPECT_EQ(front_end.errors[0], said_text);
    }
    if (std::find_if(c.left.begin(), c.left.end(), [](const char* name) {
          return std::string(name) == "plan.old-R.dxf";
        }) != c.left.end()) {
      EXPECT_EQ(zelvart::testing::TempDir::Get(dir + "/plan.old-" + random + ".dxf"), kWithHatch);
    }
    if (engine.ActiveDocument() != nullptr) {
      engine.CloseDocument(engine.ActiveDocument(), /*ask=*/false);
    }
  }
}

// The engine's close save without the program's routine cannot ask: where a question would be
// due (a file another program changed, what the reader left out), it refuses and the drawing
// stays open; otherwise it writes.
TEST_F(ReadDrawingTest, TheEnginesOwnCloseSaveRefusesWhereAQuestionIsDue) {
  enum Due { kNothing, kChanged, kLoss };
  for (const Due due : {kNothing, kChanged, kLoss}) {
    SCOPED_TRACE(due);
    const std::string path = folder.File("plan" + std::to_string(due) + ".dxf");
    engine::EngineDocument& doc = Open(path);
    if (due != kLoss) doc.SetReadLoss("");
    if (due == kChanged) {
      ASSERT_TRUE(TheirWrite(path, "their drawing"));
    }
    const std::string before = zelvart::testing::TempDir::Get(path);
    engine::EngineElement line;
    line.Define(0, 0, 10, 10);
    doc.AddElement(line, {});
    front_end.errors.clear();
    front_end.QueueSaveAnswer(engine::SaveChoice::kSave);
    const engine::ExecStatus closed = engine.CloseDocument(&doc, /*ask=*/true);
    if (due == kNothing) {
      EXPECT_EQ(closed, engine::ExecStatus::kOk);
      EXPECT_NE(zelvart::testing::TempDir::Get(path), before);
      continue;
    }
    EXPECT_EQ(closed, engine::ExecStatus::kFailed);
    EXPECT_EQ(zelvart::testing::TempDir::Get(path), before);
    ASSERT_EQ(front_end.errors.size(), 1u);
    EXPECT_NE(front_end.errors[0].find(path), std::string::npos) << front_end.errors[0];
    engine.CloseDocument(&doc, /*ask=*/false);
  }
}

// A DXF drawing of `lines` lines, so which file was read shows in the drawing.
std::string DxfOfLines(int lines) {
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < lines; ++i) {
    text += "0\nLINE\n8\n0\n10\n0\n20\n" + std::to_string(i) + "\n11\n5\n21\n" + std::to_string(i) +
            "\n";
  }
  return text + "0\nENDSEC\n0\nEOF\n";
}

// Every door a name comes in by reads it once as the system reads it, and the file read,
// written or refused is the one the system reaches: ".." after a link to a folder (alone, or at
// the end of a chain of links) goes up from where the link leads, not from the link's own folder;
// a link to a file keeps its name as the drawing's and the file it leads to is read or written;
// a dangling link is followed to the file it names; a name through a missing folder reaches no
// file. The name the drawing takes is the one read, and every check of it takes that too.
TEST_F(WriteDrawingTest, EveryDoorReadsANameAsTheSystemDoes) {
  enum Door { kOpen, kSaveAsDxf, kSaveAsZrw, kCopy };
  struct Case {
    Door door;
    const char* name;  // given, in the case's folder
    const char* file;  // read or written there; "" when nothing is
    const char* kept;  // the drawing's name afterwards ("" when it keeps plan.dxf)
    int lines;         // in the drawing read, or in the file written
  } cases[] = {
      {kOpen, "lnk/../D.dxf", "real/D.dxf", "real/D.dxf", 2},
      {kOpen, "c1/../D.dxf", "real/D.dxf", "real/D.dxf", 2},
      {kOpen, "flink.dxf", "real/F.dxf", "flink.dxf", 4},
      {kOpen, "dang.dxf", "", "", 0},
      {kOpen, "nosuch/../D.dxf", "", "", 0},
      {kSaveAsDxf, "lnk/../W.dxf", "real/W.dxf", "real/W.dxf", 2},
      {kSaveAsDxf, "c1/../W.dxf", "real/W.dxf", "real/W.dxf", 2},
      {kSaveAsDxf, "flink.dxf", "real/F.dxf", "flink.dxf", 2},
      {kSaveAsDxf, "dang.dxf", "real/none.dxf", "dang.dxf", 2},
      {kSaveAsDxf, "nosuch/../W.dxf", "", "", 0},
      {kSaveAsDxf, "D.dxf/../W.dxf", "", "", 0},
      // real/S.zrw is a link to the drawing's own file: refused as another type of it.
      {kSaveAsZrw, "lnk/../S.zrw", "", "", 0},
      {kSaveAsZrw, "lnk/../T.zrw", "real/T.zrw", "real/T.zrw", 2},
      {kCopy, "lnk/../Q3.dxf", "real/Q3.dxf", "", 2},
      {kCopy, "c1/../Q3.dxf", "real/Q3.dxf", "", 2},
      {kCopy, "nosuch/../Q3.dxf", "", "", 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = folder.File("door" + std::to_string(n++));
    std::filesystem::create_directories(dir + "/real/sub");
    // plan.dxf is the drawing saved; the files beside the links are other drawings, which the
    // text of the names leads to.
    const std::string plan = dir + "/plan.dxf";
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(plan, DxfOfLines(1)));
    for (const char* other : {"D.dxf", "W.dxf", "S.zrw", "T.zrw", "Q3.dxf"}) {
      ASSERT_TRUE(platform::WriteFileKeepingOldBytes(dir + "/" + other, DxfOfLines(3)));
    }
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(dir + "/real/D.dxf", DxfOfLines(2)));
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(dir + "/real/F.dxf", DxfOfLines(4)));
    for (const auto& [name, to] :
         std::vector<std::pair<std::string, std::string>>{{"lnk", "real/sub"},
                                                          {"c1", "c2"},
                                                          {"c2", "lnk"},
                                                          {"flink.dxf", "real/F.dxf"},
                                                          {"dang.dxf", "real/none.dxf"},
                                                          {"real/S.zrw", "../plan.dxf"}}) {
      std::filesystem::create_symlink(to, dir + "/" + name);
    }
    engine::EngineDocument* saved = nullptr;
    if (c.door != kOpen) {
      engine::EngineArgList args;
      args.SetItem(0, plan);
      ASSERT_EQ(engine.ExecCommand("%CreateZRW_", &args), engine::ExecStatus::kOk);
      saved = engine.ActiveDocument();
      engine::EngineElement line;
      line.Define(0, 0, 10, 10);
      saved->AddElement(line, {});
    }
    std::map<std::string, std::string> before;  // every file's bytes
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
      if (e.is_regular_file() && !e.is_symlink()) {
        before[e.path().string()] = zelvart::testing::TempDir::Get(e.path().string());
      }
    }
    const std::string given = dir + "/" + c.name;
    const std::string file = *c.file ? dir + "/" + c.file : "";
    const std::string kept = dir + "/" + (*c.kept ? c.kept : "plan.dxf");
    front_end.errors.clear();
    if (c.door == kOpen) {
      const OpenOutcome outcome = OpenDrawingFile(engine, given);
      EXPECT_EQ(outcome, file.empty() ? OpenOutcome::kUnreadable : OpenOutcome::kOpened);
      const engine::EngineDocument* doc = engine.ActiveDocument();
      if (!file.empty() && doc == nullptr) {
        ADD_FAILURE() << "nothing was opened";
      } else if (!file.empty()) {
        EXPECT_EQ(doc->FilePath(), kept);
        EXPECT_EQ(Globals().CurrentDrawingPath, kept);
        EXPECT_EQ(doc->LiveElementCount(), c.lines);
        // The guard keeps the file read, not the one the name's text leads to.
        EXPECT_TRUE(WritesOverOpenDrawing(file));
        EXPECT_FALSE(WritesOverOpenDrawing(dir + "/D.dxf"));
      } else {
        EXPECT_EQ(doc, nullptr);
      }
    } else {
      const bool written =
          c.door == kCopy
              ? WriteDrawing(engine, *saved, given, DrawingWrite::kCopy) == WriteOutcome::kWritten
              : SaveDrawingAs(
                    engine, *saved, given,
                    c.door == kSaveAsZrw ? DrawingFileType::kNative : DrawingFileType::kDxf);
      EXPECT_EQ(written, !file.empty()) << (front_end.errors.empty() ? "" : front_end.errors[0]);
      EXPECT_EQ(written, front_end.errors.empty());
      EXPECT_EQ(saved->FilePath(), kept);
      if (written) {
        engine::io::OpenDrawingResult read = engine::io::OpenDrawing(file);
        EXPECT_TRUE(read.ok()) << read.error;
        if (read.ok()) {
          EXPECT_EQ(read.document->LiveElementCount(), c.lines);
        }
      }
    }
    // No other file was touched, and none was made.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
      const std::string path = e.path().string();
      if (!e.is_regular_file() || e.is_symlink() || path == file) continue;
      if (before.count(path) == 0) {
        ADD_FAILURE() << path << " was made";
        continue;
      }
      EXPECT_EQ(zelvart::testing::TempDir::Get(path), before[path]) << path;
    }
    for (engine::EngineDocument* doc : engine.Documents()) {
      engine.CloseDocument(doc, /*ask=*/false);
    }
  }
}

// The one check every writer of another kind of file makes: a path reaching an open drawing's
// file under any name of it (its name, also relative, a hard or symbolic link, a link to a
// drawing's file not written yet) is refused with the reason; any other path is not. A picture
// the engine writes is refused there as well.
TEST_F(WriteDrawingTest, NoOtherWriterReachesAnOpenDrawingsFile) {
  const std::string a = folder.Put("a.zrw", "a");
  engine::EngineDocument& shown = NewDrawing(a);
  NewDrawing(folder.File("b.zrw"));  // made here, no file yet
  NewDrawing(folder.File("c.zrw"));  // shown last
  std::filesystem::create_symlink(a, folder.File("a-link.csv"));
  std::filesystem::create_hard_link(a, folder.File("a-second.gst"));
  std::filesystem::create_symlink(folder.File("b.zrw"), folder.File("b-link.pdf"));
  const std::string relative =
      std::filesystem::relative(a, std::filesystem::current_path()).string();
  struct Case {
    std::string path;
    bool refused;
  } cases[] = {
      {a, true},
      {relative, true},
      {folder.File("a-link.csv"), true},
      {folder.File("a-second.gst"), true},
      {folder.File("b-link.pdf"), true},
      {folder.File("c.zrw"), true},
      {folder.File("a.csv"), false},
      {folder.Put("other.csv", "x"), false},
  };
  const auto check = [](const Case& c) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_EQ(WritesOverOpenDrawing(c.path, &error), c.refused);
    EXPECT_EQ(error,
              c.refused ? "\"" + c.path + "\" に書き込めません: 開いている図面のﾌｧｲﾙです" : "");
  };
  for (const Case& c : cases) check(c);
  // Another program replaces the drawing's file by rename: the number of the file it had is not
  // the drawing's any more (a-second.gst holds that file alone now), the new file's is, under its
  // name and any other.
  ASSERT_TRUE(TheirWrite(folder.File("a.new"), "theirs"));
  std::filesystem::rename(folder.File("a.new"), a);
  std::filesystem::create_hard_link(a, folder.File("a-third.gst"));
  const Case replaced[] = {
      {a, true},
      {folder.File("a-link.csv"), true},
      {folder.File("a-third.gst"), true},
      {folder.File("a-second.gst"), false},
  };
  for (const Case& c : replaced) check(c);
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(folder.File("a-second.gst"), "a"));
  const engine::EngineRect region{0, 0, 10, 10};
  front_end.errors.clear();
  EXPECT_EQ(
      engine.SaveAs(shown, folder.File("a-third.gst"), engine::io::kSaveEmf, &region, 0.0, 100.0),
      engine::ExecStatus::kFailed);
  EXPECT_EQ(zelvart::testing::TempDir::Get(a), "theirs");
  ASSERT_EQ(front_end.errors.size(), 1u);
  EXPECT_NE(front_end.errors[0].find(engine::kOpenDrawingFileReason), std::string::npos);
}

}  // namespace
}  // namespace zelvart
