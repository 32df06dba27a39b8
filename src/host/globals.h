// The program-wide state every subsystem reads: the engine objects, the program's folders, the
// drawing path handed to the open command, the colour table and the drawing-wrapper settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/colours.h"

namespace zelvart {
namespace engine {
class EngineApp;
class EngineHost;
}  // namespace engine
namespace ui {
class App;
}  // namespace ui

// Display colour of each engine colour number (index 1..16; index 0 unused), packed with red in
// the low byte.
using ColourTableType = engine::PackedColourTable;

// The globals. Strings start empty, numbers at zero, objects absent; the start-up form fills
// them and they live for the whole run. Objects are not owned here.
struct ProgramGlobals {
  engine::EngineApp* EngineRoot = nullptr;  // the engine application object
  engine::EngineHost* DraxonX = nullptr;    // the engine control (main window, focus, keys)
  ui::App* Forms = nullptr;                 // the forms application (message boxes, dialogs)
  std::intptr_t EngineWindow = 0;           // handle of the engine's main window
  std::string PictureFolder;                // program folder + "/bmp"
  std::string SaveFolder;                   // folder for saved and temporary files
  std::string CurrentDrawingPath;           // the path "@OPNZRW" and "@DNEWZRW" hand on
  ColourTableType ColourTable{};
  std::int16_t TextStyleFlag = 0;       // 0 or -1: the text-format flag of the text wrappers
  std::int16_t CurrentLayerIndex = 0;   // layer for new elements; 0 = the current layer
  double TextSpacingOverride = 0.0;     // character spacing of DrawText; 0 = 1.0
  std::string SheetFontName;            // font of DrawText ("" = font 1)
  std::int32_t LayoutNumber = 0;        // 0..13, fixed per installation
  double NewDrawingArg7 = 0.0;          // key 7 of "@DNEWZRW"
  std::int16_t LineColourChoice = 0;    // 1..16
  std::int16_t LineTypeChoice = 0;      // 1..8
  std::int32_t CurveDivisionCount = 0;  // 0 = 10
  std::int32_t OutputBlockCounter = 0;  // running number of output blocks
};

ProgramGlobals& Globals();
// Puts every global back to its initial value (tests, and a second start in one process).
void ResetGlobals();

// The colour table filled at start-up: black, red, green, yellow, blue, magenta, cyan, white,
// dark magenta, burlywood, dark orange, dark sea green, royal blue, slate blue, silver, grey.
ColourTableType StandardColourTable();

}  // namespace zelvart
