// The engine window's File menu for the active drawing: 上書き保存, 名前を付けて保存 (the saved
// file becomes the drawing's file) and closing the window with the save question; the one way
// every write of a drawing to a user's file takes, and the one way every opening takes.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace zelvart::engine {
class EngineApp;
class EngineDocument;
class EngineHost;
enum class ExecStatus;
}  // namespace zelvart::engine

namespace zelvart {

// The file types the save dialog offers.
enum class DrawingFileType { kNative, kDxf };

// The type a path is written as: ".dxf" (any case) as DXF, anything else native.
DrawingFileType FileTypeOf(const std::string& path);

// The name the save dialog proposes for `doc` with the filter of `type`: its file with the
// filter's extension ("" for a drawing without a file).
std::string ProposedSaveName(const engine::EngineDocument& doc, DrawingFileType type);

// The path a name chosen with the filter of `type` is written to: a name with the extension of a
// drawing type (".zrw", ".dxf", and ".dwg", ".jwc", ".jww", which the save refuses) stays as it
// is; any other name gets the filter's extension ("plan" and "plan.v2" -> "plan.v2.dxf").
std::string PathForType(const std::string& chosen, DrawingFileType type);

// How a drawing is written to a file.
enum class DrawingWrite {
  kCopy,  // a copy (図面出力, the script's `save`): the drawing keeps its own file
  kOwnFile,  // the file is the drawing's own afterwards (上書き保存, 名前を付けて保存, closing)
};

// What became of a write.
enum class WriteOutcome {
  kWritten,
  kDeclined,  // the user kept the file: nothing was written
  kFailed,    // the engine has said why; the file is as it was
};

// The one way a drawing is written to a user's file: 上書き保存, 名前を付けて保存, the save of the
// close question, 図面出力 and the script's `save` all write through here. The type is the
// path's (".zrw" native, ".dxf" DXF; ".dwg", ".jwc", ".jww" and any other name are refused by
// the engine's save with its box), except that the drawing's own file is written in its own type
// (FileTypeOf its own path), also under another name of it (a link); a link whose name asks for
// another type, or that leads (as it stands now) to a file whose name asks for another type than
// the one written, is refused with the engine's box (kFailed), so no file holds another format
// than its name says. Questions "確認" may ask first, いいえ their default button, and anything
// but yes writes nothing (kDeclined): before the drawing's own file (by its name or another, as
// the file system identifies it) when another program changed it since this one last read or
// wrote it (EngineApp::OwnFileChanged), asked again right before the file is touched (once the
// drawing is turned into bytes and the old bytes copied: platform::PutCheck, for that file only)
// when it changed since, and again when it changed while that question was open; before the file
// the drawing was read from (under any name, whatever name the drawing has now:
// EngineApp::WritesOverReadFile) when the reader left something out of the drawing or that file's
// type cannot write what was read (EngineDocument::ReadLoss). They name the file that would be
// written when it is not the drawing's own file under its name. kOwnFile makes the file the
// drawing's own (its path, absolute as an opened drawing's, its next 上書き保存 and proposal, and
// the program's current drawing path when that was the drawing's). A write of the drawing's own
// file, under any name (every name holds it afterwards) or as it becomes its own, leaves the
// drawing unmodified and notes the file as written (EngineApp::NoteOwnFileWritten); a write of the
// file read clears the loss record. The name is read once (platform::TargetOfWrite) for the type
// rule, the questions, the check and the write. A file holding a half write of a save that was
// stopped (platform::StoppedSaveOf) is said before any question, as an opening says it
// (StoppedSaveText), so the new bytes of that save are named before this write takes the file;
// looked at again right before the file is touched, and said when a save stopped since. A
// completed write removes what stopped saves of the file left (platform::RemoveLeftoversOf; the
// files a user was told of stay). A copy elsewhere, of any type, changes none of them: the
// drawing's changes are still unsaved.
WriteOutcome WriteDrawing(engine::EngineApp& engine, engine::EngineDocument& doc,
                          const std::string& path, DrawingWrite how);

// The question WriteDrawing asks before the file `doc` was read from, named `shown`, is written
// over: what the opening did not read and what the file's type cannot write, one a line ("" when
// nothing would be lost).
std::string ReadLossQuestion(const engine::EngineDocument& doc, const std::string& shown);

// Whether a write of `path` would reach an open drawing's file, under any name of it
// (EngineApp::DrawingOfFile). Then `error` gets the reason as a failed write gives it
// ("\"<path>\" に書き込めません: 開いている図面のﾌｧｲﾙです"): every writer of a file of another kind
// (CSV, the spreadsheet hand-off, a plate's DXF, PDF) reports it as its failure and writes
// nothing.
bool WritesOverOpenDrawing(const std::string& path, std::string* error = nullptr);

// 名前を付けて保存: WriteDrawing(PathForType(chosen, type) made absolute, kOwnFile). True when
// written.
bool SaveDrawingAs(engine::EngineApp& engine, engine::EngineDocument& doc,
                   const std::string& chosen, DrawingFileType type);

// 上書き保存: WriteDrawing(its own file, kOwnFile). A drawing without a file is not written
// (false): the caller asks for a name. True when written.
bool SaveDrawing(engine::EngineApp& engine, engine::EngineDocument& doc);

// The save of the engine's close question (EngineApp::SetOwnFileSave, set at start-up):
// WriteDrawing(its own file, kOwnFile); a kept file is kCancelled, a failed write kFailed.
engine::ExecStatus SaveOnClosing(engine::EngineApp& engine, engine::EngineDocument& doc);

// Closes `doc` through the engine ("%DeleteModel"), which offers to save a modified drawing
// first. True when the drawing is closed (or there was none); false when the user cancelled or
// the save failed, and the drawing stays open.
bool CloseDrawing(engine::EngineApp& engine, engine::EngineDocument* doc);

// What became of an opening.
enum class OpenOutcome {
  kOpened,     // the drawing is open and shown
  kNotOpened,  // nothing to open (an empty path), or the user kept the shown drawing
  // The file cannot be opened (the engine has said why). Found when it is read first: nothing
  // changed. Found only at the opening, after the shown drawing was closed (the file changed
  // while the save question was open): the shown drawing stays closed and nothing is opened.
  kUnreadable,
};

// Said (a box titled kStoppedSaveTitle) when a drawing is opened, or written over, whose file
// holds a half write of a save that was stopped (platform::StoppedSaveOf): the path (absolute),
// kStoppedSaveMessage and each copy of the old bytes on a line of its own, then, where the bytes
// being saved were whole, kStoppedSaveNewBytes and the files that hold them.
inline constexpr char kStoppedSaveTitle[] = "警告";
inline constexpr char kStoppedSaveMessage[] =
    "前回の保存が途中で止まりました!!\n保存前の内容を次のﾌｧｲﾙに残してあります";
inline constexpr char kStoppedSaveNewBytes[] = "保存しようとした内容を次のﾌｧｲﾙに残してあります";
std::string StoppedSaveText(const std::string& path, const platform::StoppedSave& stopped);

// Opens the drawing at `path` the way every opening goes (the panel's 図面読込, the engine
// window's 開く, the script's `open`, start-up). The file is read first, into a drawing not
// shown yet: a file that cannot be opened (missing, of a type the engine does not read, damaged
// beyond reading) is reported and leaves everything as it was, the running command and the shown
// drawing with its changes, and nothing is asked. Then the running command stops and the shown
// drawing is closed as CloseDrawing closes it; when the user keeps it, the drawing read is dropped
// and nothing is opened. Then "@OPNZRW" opens `path` (without the system's commands, the engine's
// "%CreateZRW_" does) with the drawing read, and the step sequencer takes the opened drawing
// up as new on its next tick (saved inputs, keyword boxes, zoom, block counter), whatever its
// path; new elements go to its own current layer. An empty path opens nothing and closes nothing.
// A save stopped half way through the file, while the file holds its half write, is said first
// with the copy of the old bytes it left beside it (StoppedSaveText), whatever the opening then
// does; what stopped saves of the file left that is no longer needed goes.
OpenOutcome OpenDrawingFile(engine::EngineApp& engine, const std::string& path);

// Closes every open drawing as the program ends: the shown one first (as CloseDrawing), then
// the others; each modified one is offered for saving. False as soon as one stays open (the user
// cancelled, or its save failed): the drawings after it stay open too.
bool CloseEveryDrawing(engine::EngineApp& engine);

// The user closes the engine window: the running command ends, every modified drawing is
// offered for saving (a cancel or a failed save keeps the window open: false) and the host is
// told the window closed.
bool CloseEngineWindow(engine::EngineApp& engine, engine::EngineHost* host);

}  // namespace zelvart
