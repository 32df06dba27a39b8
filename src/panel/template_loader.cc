// The sheet template loader.
#include "panel/template_loader.h"

#include <cstdint>
#include <optional>

#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Keeps one process-wide copy of a template drawing's points, lines, arcs and texts, which the
// accessors hand out by reference. LoadSheetTemplateFrom turns the choice into a path, has the
// engine open that file, and refills the copy through ReadEntities once the active drawing proves
// to be that file. It then closes what it opened and brings the user's drawing back to the front.
// Since the references point at the shared copy, a later load or clear changes what their holders
// see.
SheetTemplate& Loaded() {
  static SheetTemplate loaded;
  return loaded;
}

void PumpEvents(ui::App* forms) {
  if (forms != nullptr) forms->loop().Pump();
}

std::vector<TemplateEntity> ReadEntities(engine::EngineApp& engine, engine::EngineDocument& d) {
  std::vector<TemplateEntity> entities;
  // Ids start at 1 and can belong to deleted elements, so a table index is not an id: with id 2
  // dead, ids 1 and 3 land at indexes 0 and 1.
  for (std::int32_t id = 1; id <= d.ElementCount(); ++id) {
    if (!d.IsElementAlive(id)) continue;
    const std::optional<engine::EngineElement> el = d.GetElement(id);
    if (!el) continue;
    const int kind = el->Kind();
    if (kind != engine::kKindPoint && kind != engine::kKindLine && kind != engine::kKindArc &&
        kind != engine::kKindText) {
      continue;
    }
    TemplateEntity e;
    e.Kind = static_cast<std::int16_t>(kind);
    if (kind == engine::kKindLine) {
      e.X1 = el->StartX();
      e.Y1 = el->StartY();
      e.X2 = el->EndX();
      e.Y2 = el->EndY();
    } else if (kind == engine::kKindPoint || kind == engine::kKindArc) {
      e.CentreX = el->X();
      e.CentreY = el->Y();
      if (kind == engine::kKindArc) {
        e.Radius = el->Radius();
        e.StartAngle = el->StartAngle();
        e.SweepAngle = el->SweepAngle();
      }
    } else {
      const std::optional<engine::EngineTextAttributes> ta = d.GetTextAttributes(id);
      // The attributes looked up by id take precedence; the element's own are the fallback when
      // that lookup gives none.
      const engine::EngineTextAttributes attrs = ta ? *ta : el->TextAttributes();
      e.TextFormat = static_cast<std::int16_t>(attrs.Format());
      e.HAlign = static_cast<std::int16_t>(engine.TextFormatHAlign(attrs.Format()));
      e.VAlign = static_cast<std::int16_t>(engine.TextFormatVAlign(attrs.Format()));
      const engine::EngineElement v0 = el->Vertex(0);
      const engine::EngineElement v8 = el->Vertex(8);
      e.X1 = v0.X();
      e.Y1 = v0.Y();
      e.X2 = v8.X();
      e.Y2 = v8.Y();
      e.Text = el->TextString();
      e.TextHeight = attrs.Height();
      e.TextWidth = attrs.Width();
      e.TextAngle = attrs.Angle();
    }
    // An element without attributes is still kept, with line type and colour 0.
    if (const std::optional<engine::EngineAttributes> a = d.GetAttributes(id)) {
      e.LineType = static_cast<std::int16_t>(a->LineType());
      e.Colour = static_cast<std::int16_t>(a->Colour());
    }
    entities.push_back(std::move(e));
  }
  return entities;
}

}  // namespace

const SheetTemplate& LoadedTemplate() { return Loaded(); }
const std::vector<TemplateEntity>& TemplateTable() { return Loaded().entities; }
std::int32_t TemplateCount() { return static_cast<std::int32_t>(Loaded().entities.size()); }
void ClearTemplateTable() { Loaded() = {}; }

std::string TemplatePathOfChoice(const std::string& app_folder, std::string_view choice) {
  const std::size_t dollar = choice.find('$');
  if (dollar == std::string_view::npos) return "";
  // The cut to 250 comes before the trim, so blanks after "$" count towards it. "A4   $ list "
  // gives "frm/list.zrw"; a blank name gives "", which the loader reports as kNoChoice.
  const std::string name = platform::Trim(platform::Left(choice.substr(dollar + 1), 250));
  if (name.empty()) return "";
  return platform::JoinPath(app_folder, "frm", name + ".zrw");
}

TemplateLoadResult LoadSheetTemplateFrom(engine::EngineApp& engine, std::string_view choice,
                                         const std::string& app_folder, ui::App* forms) {
  TemplateLoadResult result;
  result.path = TemplatePathOfChoice(app_folder, choice);
  if (result.path.empty()) return result;
  if (!platform::FileExists(result.path)) {
    result.outcome = TemplateLoadOutcome::kMissingFile;
    return result;
  }
  // The template drawing is opened, read and closed with window events let run between: nothing
  // the user does meanwhile reaches a drawing (開く and the close box wait for the end).
  std::optional<ui::App::BusyScope> busy;
  // Held until the function returns, so it also covers closing the template and reactivating the
  // user's drawing.
  if (forms != nullptr) busy.emplace(*forms, "");
  // The user's drawing is known by its serial: events run while the template is open.
  const engine::EngineDocument* const user_drawing = engine.ActiveDocument();
  // Serial 0 stands for no active drawing; the loop at the end then reactivates nothing.
  const std::uint64_t user_serial = user_drawing != nullptr ? user_drawing->Serial() : 0;
  // Must be asked before the open command, after which the template would be found in either case.
  const bool was_open = engine.FindDocument(result.path) != nullptr;
  engine::EngineArgList args;
  args.SetItem(0, result.path);
  engine.ExecCommand("%CreateZRW_", &args, true);
  PumpEvents(forms);

  engine::EngineDocument* const d = engine.ActiveDocument();
  // The path comparison keeps the entities of some other active drawing out of the table.
  const bool is_template = d != nullptr && d->FilePath() == result.path;
  if (is_template) {
    SheetTemplate& loaded = Loaded();
    loaded.entities = ReadEntities(engine, *d);
    loaded.path = result.path;
    loaded.read_in_part = !d->OpenWarning().empty();
    result.outcome = TemplateLoadOutcome::kLoaded;
    result.read_in_part = loaded.read_in_part;
    PumpEvents(forms);
    // A template that was open beforehand, or that is itself the user's drawing, is left open. The
    // entities are already copied by value, so closing the drawing does not affect the table.
    if (!was_open && d->Serial() != user_serial) {
      engine::EngineArgList close_args;
      close_args.SetItem(0, result.path);
      engine.ExecCommand("%DeleteModel", &close_args, true);
      PumpEvents(forms);
    }
  } else {
    result.outcome = TemplateLoadOutcome::kOpenFailed;
  }
  // Runs after a failed open as well. The serial is searched among the open documents, so a
  // drawing closed in the meantime is simply not found.
  for (engine::EngineDocument* open : engine.Documents()) {
    if (user_serial != 0 && open->Serial() == user_serial) engine.Activate(open);
  }
  return result;
}

}  // namespace zelvart
