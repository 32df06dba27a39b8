// One DXF file per tallied plate for the cutting machines: outline, holes, inner lines, arcs
// and texts, and the loops inside the outline, moved so the outline's box starts at (0, 0).
#pragma once

#include <string>
#include <vector>

#include "engine/document.h"
#include "tally/plate_table.h"

namespace zelvart {

struct SheetSettings;

inline constexpr char kPlateDxfDoneMessage[] = "DXF出力完了!!";
inline constexpr char kPlateDxfDoneTitle[] = "確認";
inline constexpr char kPlateDxfNoFolderMessage[] = "保存先ﾎﾙﾀﾞが存在しません!!";
inline constexpr char kPlateDxfErrorTitle[] = "ｴﾗｰ報告";
// Heads of the lists the final message adds when something went wrong or a file was renamed.
inline constexpr char kPlateDxfPartlyMessage[] = "DXF出力できなかった部材があります!!";
inline constexpr char kPlateDxfFailedHead[] = "保存できなかったﾌｧｲﾙ:";
inline constexpr char kPlateDxfOpenHead[] = "開いている図面と同じ名前のため出力しなかったﾌｧｲﾙ:";
inline constexpr char kPlateDxfRenamedHead[] = "別の部材と同じ名前のため名前を変えたﾌｧｲﾙ:";
inline constexpr char kPlateDxfStoppedLine[] = "新しい図面を作れなかったため途中で中止しました";

// The panel values the export reads, taken once per run.
struct PlateDxfSettings {
  std::string dxf_folder;  // Text41 as typed
  bool use_outline_colour = false;
  int outline_colour = 0;
  bool use_cutout_colour = false;
  int cutout_colour = 0;
};

// The export's part of a run's settings (RunRecord::sheet).
PlateDxfSettings PlateDxfSettingsOf(const SheetSettings& run);

// What one run did. Paths are full paths of the DXF files.
struct PlateDxfReport {
  bool refused = false;              // the folder is missing: nothing was done
  bool stopped = false;              // no new drawing could be made: the rest was not exported
  std::vector<std::string> written;  // each save, in table order
  std::vector<std::string> failed;   // saves that failed (path, then the reason)
  std::vector<std::string> skipped;  // the user's drawing is open under that path
  std::vector<std::string> renamed;  // named with " (2)" ...: another part group had the name
};

// Whether record `index` gets a file: no parent, a part name, thickness > 0, quantity >= 1.
bool QualifiesForPlateDxf(const PlateRecord& record);

// File name of a plate: full-width part name (characters a file name cannot hold become "＿"),
// " ", the thickness, "t ", the quantity, ".DXF".
std::string PlateDxfFileName(const PlateRecord& record);

// Writes one DXF file per qualifying record of `tally` (whose element ids refer to `source`)
// into the settings' folder (a relative one taken from the working folder: the files' paths are
// absolute, as the open drawings' are), each through a new drawing of the engine, and shows one
// final message. Each part group gets a file of its own: a name another group of the run has
// taken gets " (2)", " (3)" ... before ".DXF". `source` stays open, unchanged and active;
// CurrentDrawingPath and NewDrawingArg7 are as before. With no records nothing happens and nothing
// is shown.
PlateDxfReport ExportPlatesAsDxf(engine::EngineDocument& source, const TallyResult& tally,
                                 const PlateDxfSettings& settings);

}  // namespace zelvart
