// The sheet template loader: copies the points, lines, arcs and texts of the chosen sheet
// template drawing ("frm/<name>.zrw") into the template entity table that the order-sheet
// generators and the page-block preview draw their pages from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvart {
namespace engine {
class EngineApp;
}  // namespace engine
namespace ui {
class App;
}  // namespace ui

// One point (Kind 1), line (2), arc or circle (3) or text (6) of the template drawing. Fields
// not used by a kind stay zero or empty.
struct TemplateEntity {
  std::int16_t Kind = 0;
  double X1 = 0, Y1 = 0;            // line start; text vertex 0
  double X2 = 0, Y2 = 0;            // line end; text vertex 8
  double CentreX = 0, CentreY = 0;  // point; arc centre
  double Radius = 0;
  double StartAngle = 0, SweepAngle = 0;  // radians
  std::string Text;
  double TextAngle = 0;  // radians
  double TextHeight = 0;
  double TextWidth = 0;
  std::int16_t TextFormat = 0;
  std::int16_t HAlign = 0;
  std::int16_t VAlign = 0;
  std::int16_t LineType = 0;
  std::int16_t Colour = 0;
};

// A sheet template with where it came from: its entities, the file they were read from and
// whether the reader could take only a part of that file (it warned when the template opened).
struct SheetTemplate {
  SheetTemplate() = default;
  // A template built in code: no file, nothing left unread.
  SheetTemplate(std::vector<TemplateEntity> built) : entities(std::move(built)) {}  // NOLINT

  std::vector<TemplateEntity> entities;
  std::string path;  // "" for a template built in code
  bool read_in_part = false;
};

// The template of the last successful load (its entities in the order of the template's element
// ids), and those entities alone.
const SheetTemplate& LoadedTemplate();
const std::vector<TemplateEntity>& TemplateTable();
std::int32_t TemplateCount();
// Empties the table (tests, and a second start in one process).
void ClearTemplateTable();

enum class TemplateLoadOutcome {
  kLoaded,       // the table holds the template's entities
  kNoChoice,     // the choice holds no "$" (no template chosen)
  kMissingFile,  // no file at the template path
  kOpenFailed,   // the engine did not make the template the active drawing
};

struct TemplateLoadResult {
  TemplateLoadOutcome outcome = TemplateLoadOutcome::kNoChoice;
  std::string path;           // the template path ("" for kNoChoice)
  bool read_in_part = false;  // kLoaded from a file the reader could not take whole
};

// The template path of a template choice (display name, blanks, "$", template name): the
// program folder's "frm/<name>.zrw" with the name (at most 250 characters after the first "$")
// trimmed; "" when the choice holds no "$".
std::string TemplatePathOfChoice(const std::string& app_folder, std::string_view choice);

// Loads the template of `choice` through the engine's "%CreateZRW_" and "%DeleteModel". The
// table is rebuilt only when the template file exists and the engine made exactly that drawing
// active; otherwise it keeps its entities. A template that was already open stays open; the
// drawing active before becomes active again. `forms`, when given, lets pending window events
// run while the template is open, with a run of its own (ui::App::BusyScope) living from before
// the template opens until it is closed: the forms and the panel's tick ask it whether they may
// act.
TemplateLoadResult LoadSheetTemplateFrom(engine::EngineApp& engine, std::string_view choice,
                                         const std::string& app_folder, ui::App* forms);

}  // namespace zelvart
