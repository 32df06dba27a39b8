// One DXF file per tallied plate.
#include "output/plate_dxf_export.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <string>

#include "engine/runtime/arg_list.h"
#include "engine/runtime/engine_app.h"
#include "host/document_files.h"
#include "host/drawing_layers.h"
#include "host/drawing_wrappers.h"
#include "host/element_geometry.h"
#include "host/globals.h"
#include "host/plane_geometry.h"
#include "host/point_in_loop.h"
#include "host/text_alignment.h"
#include "panel/sheet_settings.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/sheet_text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

constexpr DrawGate kUngated = DrawGate::kDrawingEdit;  // an export is not sheet output

// The plate's frame: every exported point P is placed at P - origin.
struct Frame {
  double min_x = std::numeric_limits<double>::infinity();
  double min_y = std::numeric_limits<double>::infinity();
  double max_x = -std::numeric_limits<double>::infinity();
  double max_y = -std::numeric_limits<double>::infinity();
};

void DrawLineOrArc(const engine::EngineElement& e, int colour, const Frame& f) {
  if (e.Kind() == engine::kKindLine) {
    DrawLine(e.StartX() - f.min_x, e.StartY() - f.min_y, e.EndX() - f.min_x, e.EndY() - f.min_y, 1,
             colour, kUngated);
  } else if (e.Kind() == engine::kKindArc) {
    DrawArc(e.X() - f.min_x, e.Y() - f.min_y, e.Radius(), e.StartAngle(), e.SweepAngle(), 1, colour,
            kUngated);
  }
}

void DrawLoop(const PlateRecord& r, const Frame& f) {
  for (std::int32_t i = 0; i < r.ElementCount(); ++i)
    DrawLineOrArc(r.Elements.Item(i), r.Colour, f);
}

void DrawInnerElement(const engine::EngineDocument& source, std::int32_t id, const Frame& f) {
  const std::optional<engine::EngineElement> e = source.GetElement(id);
  const std::optional<engine::EngineAttributes> attrs = source.GetAttributes(id);
  if (!e || !attrs) return;
  if (e->Kind() != engine::kKindText) {
    DrawLineOrArc(*e, attrs->Colour(), f);
    return;
  }
  const std::optional<engine::EngineTextAttributes> ta = source.GetTextAttributes(id);
  if (!ta) return;
  int h = 0, v = 0;
  TextAlignCode(source, id, h, v);
  const engine::EngineElement anchor = e->Vertex(h + 3 * v);
  const engine::EngineElement base0 = e->Vertex(0), base2 = e->Vertex(2);
  const double angle =
      LineAngle(base0.X(), base0.Y(), base2.X(), base2.Y()) * 180.0 / std::numbers::pi;
  const double scale = DrawingScale(source);
  std::string text = e->TextString();
  DrawTextWithFont(anchor.X() - f.min_x, anchor.Y() - f.min_y, angle, text, ta->Height() / scale,
                   ta->Width(), h, v, attrs->Colour(), scale, attrs->FontIndex(), kUngated);
}

// Start points of the records step "enclosed loops" may draw, sorted by x, so a plate finds the
// candidates inside its box without testing every record.
struct LoopStart {
  double x, y;
  std::int32_t record;
};

std::vector<LoopStart> EnclosedLoopCandidates(const TallyResult& tally, int outline_colour,
                                              int cutout_colour) {
  std::vector<LoopStart> starts;
  for (std::int32_t k = 0; k < tally.PlateCount(); ++k) {
    const PlateRecord& r = tally.PlateTable[static_cast<std::size_t>(k)];
    if (r.ElementCount() < 3 || r.Colour == cutout_colour || r.Colour == outline_colour) continue;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (ElementEndpoints(r.Elements.Item(0), x1, y1, x2, y2) == 0) continue;
    starts.push_back({x1, y1, k});
  }
  std::sort(starts.begin(), starts.end(),
            [](const LoopStart& a, const LoopStart& b) { return a.x < b.x; });
  return starts;
}

// Writes one line per file name under a head.
void AppendList(std::string& text, const char* head, const std::vector<std::string>& items) {
  if (items.empty()) return;
  text += std::string("\r\r") + head;
  for (const std::string& item : items) text += "\r" + item;
}

void ShowFinalMessage(const PlateDxfReport& report) {
  ui::App* forms = Globals().Forms;
  if (forms == nullptr) return;
  const bool trouble = report.stopped || !report.failed.empty() || !report.skipped.empty();
  std::string text = trouble ? kPlateDxfPartlyMessage : kPlateDxfDoneMessage;
  if (report.stopped) text += std::string("\r\r") + kPlateDxfStoppedLine;
  AppendList(text, kPlateDxfFailedHead, report.failed);
  AppendList(text, kPlateDxfOpenHead, report.skipped);
  AppendList(text, kPlateDxfRenamedHead, report.renamed);
  forms->MsgBox(text, ui::Buttons::kOk, trouble ? kPlateDxfErrorTitle : kPlateDxfDoneTitle);
}

void CloseByPath(engine::EngineApp& engine, engine::EngineArgList& args, const std::string& path) {
  args.Clear();
  args.SetItem(0, path);
  engine.ExecCommand("%DeleteModel", &args, true);
}

// The file names of a run, one for each part group. The first group to ask for a name gets it;
// a later group whose name is taken gets " (2)", " (3)" ... before the extension. Names are
// compared with the Latin letters, half- and full-width, taken without case, as a shared folder
// may compare them, so no group writes over another's file there either.
class RunFileNames {
 public:
  std::string For(std::int64_t group, const std::string& name, bool& renamed) {
    if (auto given = of_group_.find(group); given != of_group_.end()) {
      renamed = given->second != name;
      return given->second;
    }
    const std::string ext = ".DXF";
    const std::string stem = name.ends_with(ext) ? name.substr(0, name.size() - ext.size()) : name;
    std::string chosen = name;
    for (int n = 2; !taken_.insert(Folded(chosen)).second; ++n) {
      chosen = stem + " (" + std::to_string(n) + ")" + ext;
    }
    renamed = chosen != name;
    of_group_.emplace(group, chosen);
    return chosen;
  }

 private:
  static std::string Folded(const std::string& name) {
    std::string out;
    for (char32_t c : platform::ToCodePoints(name)) {
      if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
      if (c >= U'Ａ' && c <= U'Ｚ') c += U'ａ' - U'Ａ';
      platform::AppendUtf8(out, c);
    }
    return out;
  }

  std::map<std::int64_t, std::string> of_group_;
  std::set<std::string> taken_;  // folded
};

}  // namespace

PlateDxfSettings PlateDxfSettingsOf(const SheetSettings& s) {
  PlateDxfSettings p;
  p.use_outline_colour = s.use_outline_colour;
  p.outline_colour = s.outline_colour;
  p.use_cutout_colour = s.use_cutout_colour;
  p.cutout_colour = s.cutout_colour;
  p.dxf_folder = s.plate_export_folder;
  return p;
}

bool QualifiesForPlateDxf(const PlateRecord& r) {
  return r.ParentIndex < 0 && !r.PartName.empty() && r.Thickness > 0 && r.Quantity >= 1;
}

std::string PlateDxfFileName(const PlateRecord& r) {
  std::string name;
  for (char32_t c : platform::ToCodePoints(platform::ToFullWidth(r.PartName))) {
    platform::AppendUtf8(name, c < 0x20 || c == 0x7f ? U'＿' : c);
  }
  return name + " " + platform::FormatNumber(r.Thickness) + "t " + platform::FormatInt(r.Quantity) +
         ".DXF";
}

PlateDxfReport ExportPlatesAsDxf(engine::EngineDocument& source, const TallyResult& tally,
                                 const PlateDxfSettings& settings) {
  PlateDxfReport report;
  if (tally.PlateCount() == 0) return report;
  engine::EngineApp* engine = Globals().EngineRoot;
  ui::App* forms = Globals().Forms;
  // The folder as typed, blanks around it dropped; one trailing separator is allowed.
  std::string folder = TrimBlanks(settings.dxf_folder);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  if (engine == nullptr || folder.empty() || !platform::FolderExists(folder)) {
    if (forms) forms->MsgBox(kPlateDxfNoFolderMessage, ui::Buttons::kOk, kPlateDxfErrorTitle);
    report.refused = true;
    return report;
  }
  // Read as the open drawings' names are (as the system reads it, the folder a link leads to),
  // so the user's drawing is found under a file name of the run however the folder was typed,
  // and the files go to the folder that was checked above.
  folder = platform::ResolvedPath(folder);
  const int outline_colour = settings.use_outline_colour ? settings.outline_colour : 0;
  const int cutout_colour = settings.use_cutout_colour ? settings.cutout_colour : 0;
  const std::vector<LoopStart> candidates =
      EnclosedLoopCandidates(tally, outline_colour, cutout_colour);

  // Part group of each record: the members of one group share its file.
  std::vector<std::int64_t> group_of(tally.PlateTable.size());
  for (std::size_t i = 0; i < group_of.size(); ++i) group_of[i] = -1 - static_cast<std::int64_t>(i);
  for (std::size_t g = 0; g < tally.PartGroups.size(); ++g) {
    for (std::int32_t member : tally.PartGroups[g]) {
      if (member >= 0 && static_cast<std::size_t>(member) < group_of.size()) {
        group_of[static_cast<std::size_t>(member)] = static_cast<std::int64_t>(g);
      }
    }
  }
  RunFileNames names;

  ProgramGlobals& g = Globals();
  const std::string saved_path = g.CurrentDrawingPath;
  const double saved_arg7 = g.NewDrawingArg7;
  engine::EngineArgList args;
  // The plate files reach the disk together at the end: one flush for the run instead of one a
  // plate. An old file is still replaced only by a new one already on disk.
  platform::WriteBatch batch;

  for (std::int32_t i = 0; i < tally.PlateCount(); ++i) {
    const PlateRecord& plate = tally.PlateTable[static_cast<std::size_t>(i)];
    if (!QualifiesForPlateDxf(plate)) continue;
    bool renamed = false;
    const std::string path = platform::JoinPath(
        folder, names.For(group_of[static_cast<std::size_t>(i)], PlateDxfFileName(plate), renamed));
    // Closing a drawing open under the path would lose the user's edits, and writing an open
    // drawing's file (under any name of it) would replace it: skip that plate.
    if (WritesOverOpenDrawing(path)) {
      report.skipped.push_back(path);
      continue;
    }
    g.CurrentDrawingPath = path;
    CloseByPath(*engine, args, path);
    g.NewDrawingArg7 = 1.0;
    engine->ExecCommand("@DNEWZRW", nullptr, true);
    engine::EngineDocument* doc = engine->ActiveDocument();
    if (doc == nullptr || doc == &source || doc->FilePath() != path) {
      report.stopped = true;
      break;
    }

    Frame f;
    LoopExtents(f.min_x, f.min_y, f.max_x, f.max_y, plate.Elements, plate.ElementCount());
    DrawLoop(plate, f);
    std::vector<char> drawn(tally.PlateTable.size(), 0);
    for (std::int32_t h : plate.HoleList) {
      if (h < 0 || h >= tally.PlateCount()) continue;
      DrawLoop(tally.PlateTable[static_cast<std::size_t>(h)], f);
      drawn[static_cast<std::size_t>(h)] = 1;
    }
    for (std::int32_t id : plate.InnerElementIds) DrawInnerElement(source, id, f);
    const PreparedLoop outline(plate.Elements, plate.ElementCount());
    auto first = std::lower_bound(candidates.begin(), candidates.end(), f.min_x - 0.01,
                                  [](const LoopStart& s, double x) { return s.x < x; });
    std::vector<std::int32_t> enclosed;
    for (auto it = first; it != candidates.end() && it->x <= f.max_x + 0.01; ++it) {
      if (drawn[static_cast<std::size_t>(it->record)] || it->y < f.min_y - 0.01 ||
          it->y > f.max_y + 0.01) {
        continue;
      }
      if (PointInLoop(1.0, outline, it->x, it->y, 1) == 1) enclosed.push_back(it->record);
    }
    std::sort(enclosed.begin(), enclosed.end());  // table order, as a full scan draws them
    for (std::int32_t k : enclosed) DrawLoop(tally.PlateTable[static_cast<std::size_t>(k)], f);

    {
      const platform::WriteBatch::Scope staged(batch);
      std::string error;
      if (engine->SaveAsQuietly(*doc, path, 3, error) == engine::ExecStatus::kOk) {
        report.written.push_back(path);
        if (renamed &&
            std::find(report.renamed.begin(), report.renamed.end(), path) == report.renamed.end()) {
          report.renamed.push_back(path);
        }
      } else {
        error = platform::ErrorReason(error, path);
        report.failed.push_back(path + (error.empty() ? "" : " (" + error + ")"));
      }
    }
    // The plate's drawing was made for its file alone: closed without a question, whatever
    // became of the write.
    engine->CloseDocument(doc, /*ask=*/false);
  }

  for (const platform::WriteBatch::Failure& f : batch.Commit()) {
    std::erase(report.written, f.path);
    std::erase(report.renamed, f.path);
    report.failed.push_back(f.path + " (" + platform::ErrorReason(f.error, f.path) + ")");
  }

  g.CurrentDrawingPath = saved_path;
  g.NewDrawingArg7 = saved_arg7;
  engine->Activate(&source);
  ShowFinalMessage(report);
  return report;
}

}  // namespace zelvart
