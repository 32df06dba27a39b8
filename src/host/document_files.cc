// The engine window's File menu for the active drawing.
#include "host/document_files.h"

#include <optional>
#include <vector>

#include "engine/io/drawing_files.h"
#include "engine/runtime/engine_app.h"
#include "engine/runtime/engine_host.h"
#include "host/globals.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

const char* ExtensionOf(DrawingFileType type) {
  return type == DrawingFileType::kDxf ? "dxf" : "zrw";
}

int EngineSaveType(DrawingFileType type) { return type == DrawingFileType::kDxf ? 3 : 0; }

}  // namespace

DrawingFileType FileTypeOf(const std::string& path) {
  return platform::EqualsIgnoreAsciiCase(platform::Extension(path), "dxf")
             ? DrawingFileType::kDxf
             : DrawingFileType::kNative;
}

std::string ProposedSaveName(const engine::EngineDocument& doc, DrawingFileType type) {
  if (doc.FilePath().empty()) return "";
  return platform::ReplaceExtension(doc.FilePath(), ExtensionOf(type));
}

std::string PathForType(const std::string& chosen, DrawingFileType type) {
  if (chosen.empty()) return chosen;
  switch (engine::io::SaveTypeOf(chosen)) {
    case engine::io::kSaveNative:
    case engine::io::kSaveDxf:
    case engine::io::kSaveDwg:
    case engine::io::kSaveJwc:
    case engine::io::kSaveJww:
      return chosen;  // a drawing type of its own, written or refused as that type
    default:
      break;
  }
  std::string path = chosen;
  if (path.back() != '.') path.push_back('.');
  return path + ExtensionOf(type);
}

namespace {

// Whether `path` is the drawing's own file by its name (both read as the system reads them,
// their last parts as named).
bool NamesOwnFile(const engine::EngineDocument& doc, const std::string& path) {
  return !doc.FilePath().empty() && !path.empty() &&
         platform::ResolvedPath(path, /*follow_link=*/false) ==
             platform::ResolvedPath(doc.FilePath(), /*follow_link=*/false);
}

// Asks "確認" with `text`, いいえ the default button: true when the user answers yes; false
// without a box to ask in (nobody to ask: the file stays).
bool AskToOverwrite(const std::string& text) {
  ui::App* forms = Globals().Forms;
  if (forms == nullptr) return false;
  return forms->MsgBox(text, ui::Buttons::kYesNo, "確認", ui::kSecondButton) == ui::Answer::kYes;
}

// Before the drawing's own file, named `shown` in the box, is written over while another
// program changed it since this one last read or wrote it: yes to write over that program's
// work.
bool MayOverwriteChangedFile(const std::string& shown) {
  return AskToOverwrite(
      shown +
      "\rこのﾌｧｲﾙは、開いたあと (または保存したあと) にほかのﾌﾟﾛｸﾞﾗﾑで"
      "変更されています!!\r上書きすると、その変更は失われます\r上書き保存しますか?");
}

// Before the file `doc` was read from, named `shown` in the box, is written over while it holds
// what the reader left out, or what was read but the file's type cannot carry: the question
// that lists it, yes to write. True at once when there is nothing to lose.
bool MayOverwriteReadFile(const engine::EngineDocument& doc, const std::string& shown) {
  if (doc.ReadLoss().empty()) return true;
  return AskToOverwrite(ReadLossQuestion(doc, shown));
}

}  // namespace

std::string ReadLossQuestion(const engine::EngineDocument& doc, const std::string& shown) {
  if (doc.ReadLoss().empty()) return "";
  const engine::io::ReadLossParts loss = engine::io::SplitReadLoss(doc.ReadLoss());
  std::string question = shown;
  if (!loss.not_read.empty()) {
    question += "\r開いたときに読み込めなかった次のﾃﾞｰﾀは、上書きすると失われます!!\r" +
                platform::Replace(loss.not_read, "\n", "\r");
  }
  if (!loss.not_writable.empty()) {
    question += "\rこの保存で書き込めない次のﾃﾞｰﾀは、上書きすると失われます!!\r" +
                platform::Replace(loss.not_writable, "\n", "\r");
  }
  return question + "\r上書き保存しますか?";
}

WriteOutcome WriteDrawing(engine::EngineApp& engine, engine::EngineDocument& doc,
                          const std::string& path, DrawingWrite how) {
  // The name is read once: the type rule, the questions, the check before the file is touched
  // and the write all take this reading (the write is given the file it found, a name without
  // links).
  std::string error;
  const std::optional<platform::WriteTarget> target = platform::TargetOfWrite(path, &error);
  if (!target) {
    engine.front_end().ReportError("ｴﾗｰ", "保存できませんでした: " + path + "\n" + error);
    return WriteOutcome::kFailed;
  }
  // The drawing's own file, and its name with the folders on the way resolved.
  std::optional<platform::WriteTarget> own;
  std::string own_name;
  if (!doc.FilePath().empty()) {
    own = platform::TargetOfWrite(doc.FilePath());
    own_name = platform::ResolvedPath(doc.FilePath(), /*follow_link=*/false);
  }
  // The drawing's own file by its name, or another name of the same file (a hard or a symbolic
  // link: the file system's identity of the file, not its name).
  const bool own_file =
      NamesOwnFile(doc, path) || (own && target->exists && own->exists &&
                                  target->device == own->device && target->inode == own->inode);
  // The drawing's own file keeps the type its extension gives it, whatever the name it is
  // written under; any other file is written as its extension says, or refused by the engine's
  // save with the reason.
  const int own_type = EngineSaveType(FileTypeOf(doc.FilePath()));
  const int type = own_file ? own_type : engine::io::SaveTypeOf(path);
  if (own_file && !NamesOwnFile(doc, path) && engine::io::SaveTypeOf(path) != own_type) {
    // Another name of the own file (a link) that asks for another type: the file would no
    // longer open as what its own name says.
    engine.front_end().ReportError(
        "ｴﾗｰ", "保存できませんでした: " + path + "\n図面のﾌｧｲﾙ " + doc.FilePath() +
                   " と同じﾌｧｲﾙです。図面のﾌｧｲﾙとちがう形式では保存できません");
    return WriteOutcome::kFailed;
  }
  // The file the write reaches, as the links stand now (one put in place since included): a
  // file elsewhere whose name asks for another type is not written either.
  if (target->path != own_name && engine::io::SaveTypeOf(target->path) != type) {
    engine.front_end().ReportError("ｴﾗｰ", "保存できませんでした: " + path + "\nﾘﾝｸ先の " +
                                              target->path + " とちがう形式では保存できません");
    return WriteOutcome::kFailed;
  }
  // The questions name the file that would be written when it is not the drawing's own file
  // under its name (a link the own name has become since, the file read, another file).
  const bool own_name_leads_away = own && own->path != own_name;
  const std::string shown = own_file && !own_name_leads_away ? doc.FilePath() : target->path;
  const bool over_read_file = engine.WritesOverReadFile(doc, *target);
  // The file holding a half write of a save that was stopped is said before any question (the
  // change it asks about may be that), and that save's new bytes are named before the write
  // takes the file; asked again right before the file is touched, for a save that ended since.
  platform::StoppedSave stopped;
  const auto say_stopped_save = [&] {
    platform::StoppedSave now = platform::StoppedSaveOf(target->path);
    if (now.old_bytes.empty() || now.old_bytes == stopped.old_bytes) return;
    stopped = std::move(now);
    engine.front_end().ReportError(kStoppedSaveTitle, StoppedSaveText(shown, stopped));
  };
  say_stopped_save();
  std::optional<platform::FileStamp> seen;
  if (own_file) {
    if (target->exists) seen = target->Stamp();
    if (engine.OwnFileChanged(doc) && !MayOverwriteChangedFile(shown)) {
      return WriteOutcome::kDeclined;
    }
  }
  if (over_read_file && !MayOverwriteReadFile(doc, shown)) return WriteOutcome::kDeclined;
  // Looked at again once the drawing is turned into bytes, right before the file is touched: a
  // change made while a question was open, or while the bytes were made, is asked about too.
  const platform::PutCheck unchanged(*target, [&](const std::optional<platform::FileStamp>& now) {
    say_stopped_save();
    if (!own_file || now == seen) return true;
    seen = now;  // asked once for each change
    return MayOverwriteChangedFile(shown);
  });
  switch (engine.SaveAs(doc, target->path, type)) {
    case engine::ExecStatus::kOk:
      break;
    case engine::ExecStatus::kCancelled:
      return WriteOutcome::kDeclined;
    default:
      return WriteOutcome::kFailed;
  }
  // What saves of the file that were stopped before left: the file holds a whole save now, so
  // it goes (the copies of old and new bytes a user was told of stay).
  platform::RemoveLeftoversOf(target->path);
  if (how == DrawingWrite::kOwnFile) {
    // The same drawing under a new name: the panel must not take it up as a newly opened one
    // (zoom to its extents, its keyword boxes emptied and its inputs read again).
    if (Globals().CurrentDrawingPath == doc.FilePath()) Globals().CurrentDrawingPath = path;
    doc.SetFilePath(path);
  }
  // The file the drawing was read from holds the drawing as it is now: nothing is left out of
  // it any more. Another file the drawing takes leaves that file as it was, and the record with
  // it.
  if (over_read_file) doc.SetReadLoss("");
  if (own_file || how == DrawingWrite::kOwnFile) {
    // The drawing's own file holds the drawing as it is now: nothing of it is unsaved any more,
    // and the file is as this program wrote it. A copy elsewhere changes none of that.
    doc.SetModified(false);
    engine.NoteOwnFileWritten(doc);
  }
  return WriteOutcome::kWritten;
}

std::string StoppedSaveText(const std::string& path, const platform::StoppedSave& stopped) {
  std::string text = path + "\n" + kStoppedSaveMessage;
  for (const std::string& copy : stopped.old_bytes) text += "\n" + copy;
  if (!stopped.new_bytes.empty()) text += "\n" + std::string(kStoppedSaveNewBytes);
  for (const std::string& named : stopped.new_bytes) text += "\n" + named;
  return text;
}

bool WritesOverOpenDrawing(const std::string& path, std::string* error) {
  const engine::EngineApp* engine = Globals().EngineRoot;
  if (engine == nullptr || engine->DrawingOfFile(path) == nullptr) return false;
  if (error != nullptr) {
    *error = "\"" + path + "\" に書き込めません: " + engine::kOpenDrawingFileReason;
  }
  return true;
}

bool SaveDrawingAs(engine::EngineApp& engine, engine::EngineDocument& doc,
                   const std::string& chosen, DrawingFileType type) {
  // The drawing takes the name from now on, read once as an opened one is: its folder as the
  // system reaches it (links followed, ".." after them), its own name as chosen.
  return WriteDrawing(engine, doc,
                      platform::ResolvedPath(PathForType(chosen, type), /*follow_link=*/false),
                      DrawingWrite::kOwnFile) == WriteOutcome::kWritten;
}

bool SaveDrawing(engine::EngineApp& engine, engine::EngineDocument& doc) {
  if (doc.FilePath().empty()) return false;
  return WriteDrawing(engine, doc, doc.FilePath(), DrawingWrite::kOwnFile) ==
         WriteOutcome::kWritten;
}

engine::ExecStatus SaveOnClosing(engine::EngineApp& engine, engine::EngineDocument& doc) {
  switch (WriteDrawing(engine, doc, doc.FilePath(), DrawingWrite::kOwnFile)) {
    case WriteOutcome::kWritten:
      return engine::ExecStatus::kOk;
    case WriteOutcome::kDeclined:
      return engine::ExecStatus::kCancelled;
    case WriteOutcome::kFailed:
      break;
  }
  return engine::ExecStatus::kFailed;
}

bool CloseDrawing(engine::EngineApp& engine, engine::EngineDocument* doc) {
  if (doc == nullptr) return true;
  engine::EngineArgList args;
  args.Clear();
  args.SetItem(0, doc->FilePath());
  if (engine.ExecCommand("%DeleteModel", &args) != engine::ExecStatus::kOk) return false;
  for (engine::EngineDocument* open : engine.Documents()) {
    if (open == doc) return false;
  }
  return true;
}

OpenOutcome OpenDrawingFile(engine::EngineApp& engine, const std::string& given) {
  if (given.empty()) return OpenOutcome::kNotOpened;
  // The name is read once, as the system reads it: the check for a stopped save, the reading,
  // the drawing's name and every later save and guard of it take this reading.
  const std::string path = platform::ResolvedPath(given, /*follow_link=*/false);
  // A save of the file stopped half way (the program ended, the power went) left its old bytes
  // in a copy beside it: said before anything else, also when the file no longer reads.
  if (const platform::StoppedSave stopped = platform::StoppedSaveOf(path);
      !stopped.old_bytes.empty()) {
    engine.front_end().ReportError(kStoppedSaveTitle, StoppedSaveText(path, stopped));
  }
  engine::EngineDocument* shown = engine.ActiveDocument();
  // A drawing open in the background under that path is only brought forward: nothing to read.
  const engine::EngineDocument* open = engine.FindDocument(path);
  if ((open == nullptr || open == shown) && engine.ReadAhead(path) != engine::ExecStatus::kOk) {
    return OpenOutcome::kUnreadable;
  }
  // The panel's 図面読込 has stopped it before its dialog already.
  if (engine.RunningCommand() != nullptr) engine.ExecCommand("@STOP");
  if (!CloseDrawing(engine, shown)) {
    engine.DropReadAhead();
    return OpenOutcome::kNotOpened;
  }
  ProgramGlobals& g = Globals();
  g.CurrentDrawingPath = path;
  if (engine.ExecCommand("@OPNZRW") == engine::ExecStatus::kUnknownCommand) {
    engine::EngineArgList args;
    args.SetItem(0, g.CurrentDrawingPath);
    engine.ExecCommand("%CreateZRW_", &args);
  }
  engine.DropReadAhead();  // not taken when "@OPNZRW" opened nothing
  const engine::EngineDocument* opened = engine.ActiveDocument();
  // The file changed after it was read (while the save question was open) and cannot be read
  // any more: said by the engine, and no drawing is shown.
  if (opened == nullptr || opened->FilePath() != g.CurrentDrawingPath) {
    return OpenOutcome::kUnreadable;
  }
  // New elements go to the drawing's own current layer, not to a layer index of the last one.
  g.CurrentLayerIndex = 0;
  return OpenOutcome::kOpened;
}

bool CloseEveryDrawing(engine::EngineApp& engine) {
  if (!CloseDrawing(engine, engine.ActiveDocument())) return false;
  for (engine::EngineDocument* doc : engine.Documents()) {
    if (engine.CloseDocument(doc, /*ask=*/true) != engine::ExecStatus::kOk) return false;
  }
  return true;
}

bool CloseEngineWindow(engine::EngineApp& engine, engine::EngineHost* host) {
  engine.EndRunningCommands();
  for (engine::EngineDocument* doc : engine.Documents()) {
    if (engine.CloseDocument(doc, /*ask=*/true) != engine::ExecStatus::kOk) return false;
  }
  if (host != nullptr) host->WindowClosed();
  return true;
}

}  // namespace zelvart
