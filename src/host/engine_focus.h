// Gives the keyboard focus back to the engine's main window: after a command arms its input,
// after a panel setting, and when a dialog closes.
#pragma once

namespace zelvart {
namespace engine {
class EngineApp;
}  // namespace engine

// The forms lose the focus (LostFocus of the focused control, no form active); the engine
// window takes it through the engine control when there is one, else through the front end of
// `engine` (none: the forms' side only).
void FocusEngineWindow(engine::EngineApp* engine);

}  // namespace zelvart
