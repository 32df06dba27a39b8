// Opening and saving drawings by file type: the one entry point for "%CreateZRW_" and SaveAs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document.h"
#include "platform/files.h"

namespace zelvart::engine::io {

// SaveAs file types (the type argument of EngineDocument.SaveAs).
inline constexpr int kSaveNative = 0;  // type omitted
inline constexpr int kSaveDxf = 3;
inline constexpr int kSaveDwg = 4;
inline constexpr int kSaveJwc = 5;
inline constexpr int kSaveEmf = 6;
inline constexpr int kSaveJww = 8;
inline constexpr int kSaveUnknown = -1;  // a name whose extension names no drawing type

// The SaveAs type a file name asks for by its extension (case-insensitive): ".zrw" native,
// ".dxf", ".dwg", ".jwc", ".jww", ".emf"; kSaveUnknown for any other extension or none.
int SaveTypeOf(std::string_view path);

struct OpenDrawingResult {
  std::unique_ptr<EngineDocument> document;  // null when the file could not be read
  std::string error;                         // why, naming the file (and the line)
  std::vector<std::string> warnings;         // entities skipped, strings not read as written ...
  std::vector<std::string> left_out;         // every kind left out with its count, a line each
  std::int64_t skipped = 0;                  // records or entities that could not be read
  bool ok() const { return document != nullptr; }
};

// The one box shown when a drawing opened with warnings ("" when there are none): how many
// records were skipped, the first few reasons with their line numbers, then every kind left out
// with its count, one a line.
std::string OpenWarningsMessage(const OpenDrawingResult& result);

// EngineDocument::ReadLoss of a drawing opened here, one line a kind: what the opening did not
// read, and apart from it what of what was read a save in the file's own type cannot write (the
// characters of layer names a DXF cannot carry).
struct ReadLossParts {
  std::string not_read;
  std::string not_writable;
};
ReadLossParts SplitReadLoss(std::string_view loss);

// Opens a drawing by its extension (case-insensitive): ".zrw" native, ".dxf" ASCII DXF; ".dwg",
// ".jww", ".jwc" give an "unsupported format" error; anything else an unknown-type error. The
// drawing's FilePath is `path` exactly as given; it is unmodified and has no undo history. The
// file is read into a new drawing, so a failure touches nothing that is open.
OpenDrawingResult OpenDrawing(const std::string& path);

struct SaveDrawingResult {
  bool ok = false;
  std::string error;  // why the file was not written (the old file, if any, is intact)
  // The stamp of the file as written (nullopt when not known: a write in a WriteBatch).
  std::optional<platform::FileStamp> written;
};

// SaveAs(path, type, region, 0.0, scale): writes a copy of the drawing. Type omitted = native,
// 3 = DXF, 6 = an EMF picture of `region` (paper units of the current layer group) with `scale`
// logical units per paper millimetre (100.0: 0.01 mm); the region and scale are ignored by the
// other types. 4 (DWG), 5 (JWC), 8 (JWW) and kSaveUnknown are refused with an "unsupported
// format" error, and so is 6 without a region. The write is atomic. The drawing keeps its FilePath
// and its modified flag: a file written is a copy, whatever its type.
SaveDrawingResult SaveDrawing(EngineDocument& doc, const std::string& path,
                              std::optional<int> type = std::nullopt,
                              const EngineRect* region = nullptr, double scale = 100.0);

}  // namespace zelvart::engine::io
