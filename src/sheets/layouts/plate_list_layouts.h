// The list order sheets of layout numbers 6, 8 and 9: the frame's runs with a CSV table item,
// each layout with its own header boxes, page key, row fonts and plate-text marks.
#pragma once

#include "panel/template_loader.h"
#include "sheets/frame/order_sheet_frame.h"

namespace zelvart {

const OrderSheetStyle& Layout6Style();
// Layout 8's marks from the plate's texts are its run's own (OrderSheet_Layout8).
const OrderSheetStyle& Layout8Style();
const OrderSheetStyle& Layout9Style();

// Layout 8's page key: the material followed by the thickness as a plain number.
std::string MaterialThicknessPageKey(const PlateRecord& plate);

// Each draws its order sheet from the base point (x, y) with the loaded sheet template. Layout 8
// also leaves the representative plates of each page in PanelRequest().PagePlateLists (pages
// joined by "$", plates by ","), emptied as the run starts, for the cut-plate placement. The
// table defaults to the loaded sheet template.
OrderSheetRun OrderSheet_Layout6(double& x, double& y, TallyResult& tally,
                                 const SheetSettings& settings,
                                 const SheetTemplate& table = LoadedTemplate());
OrderSheetRun OrderSheet_Layout8(double& x, double& y, TallyResult& tally,
                                 const SheetSettings& settings,
                                 const SheetTemplate& table = LoadedTemplate());
OrderSheetRun OrderSheet_Layout9(double& x, double& y, TallyResult& tally,
                                 const SheetSettings& settings,
                                 const SheetTemplate& table = LoadedTemplate());

}  // namespace zelvart
