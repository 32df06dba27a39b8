// The tally's copy of the panel settings, taken once when a run starts.
#pragma once

#include "tally/tally_settings.h"

namespace zelvart {

class ComMenu_Form;

// Fills TallySettings from the panel's controls (and the keyword editor's settings-file keys of
// the part-name bracket rule): the joint tolerance parsed once (0.1 for an invalid text), the
// colour numbers of the figure categories in use (0 for a category whose box is clear or lies
// outside the colour frame; the outline whenever its box is ticked), the 22 keyword lists, the
// split-by-name option, the output target and the layout number.
TallySettings SnapshotTallySettings(const ComMenu_Form& panel);

// The marking colour as the tally takes it (0 when its box is clear or outside the colour frame).
int MarkingColourOf(const ComMenu_Form& panel);

}  // namespace zelvart
