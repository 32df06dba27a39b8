// The page-block preview of the parts-list placement: the outline of all pages at the cursor
// with its diagonals, a line at every page boundary, "ここに部品ﾘｽﾄを配置します" in its middle,
// and a box with "認識しました" round every recognised plate. Temporary graphics only.
//
// The rubber band's argument list carries the block size in sheet units ("page", "takasa",
// "takasa2", "haba"; "page" absent: no page boundaries) and, after each Update, the corners
// "p0x" .. "p3y" in drawing units (p0 lower left, p1 lower right, p2 upper right, p3 upper
// left). Nothing of the preview but its place depends on the cursor: the outline, the page
// boundaries and the plate boxes are built once when the preview is made, and a pointer move
// only translates the outline.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/runtime/arg_list.h"
#include "engine/runtime/command.h"
#include "engine/runtime/front_end.h"
#include "tally/plate_table.h"

namespace zelvart {

inline constexpr char kPlacementText[] = "ここに部品ﾘｽﾄを配置します";
inline constexpr char kRecognisedText[] = "認識しました";

// Colours of the preview: outline, diagonals and page boundaries; texts and plate boxes.
inline constexpr int kPreviewLineColour = 2;
inline constexpr int kPreviewTextColour = 7;

class PageBlockPreview {
 public:
  // `sizes` holds the block size keys; `page_direction` is the panel's page direction text
  // ("上", "右", "下" ...; none of them: the outline has no extent); `outline_colour` the
  // outline colour number when the outline category is in use, else 0. The drawing scale and
  // the current layer are taken from `doc`; the plate boxes from `tally` (records without
  // parent, in the outline colour, with a part name).
  PageBlockPreview(const engine::EngineDocument& doc, const engine::EngineArgList& sizes,
                   std::string page_direction, int outline_colour, const TallyResult& tally);

  // The corners of the block for the cursor (x, y), stored in `args`.
  void Update(double x, double y, engine::EngineArgList& args) const;
  // Draws the outline with its lower left corner at p0 of `args`, and the plate boxes.
  void Draw(engine::EngineDocument& doc, engine::EngineDrawEnv& env,
            const engine::EngineArgList& args) const;

  std::int32_t PlateBoxCount() const { return plate_boxes_; }
  double scale() const { return s_; }

 private:
  struct Segment {
    double x1, y1, x2, y2;
  };
  double s_ = 1.0;
  double width_ = 0;  // of the whole block, drawing units
  double height_ = 0;
  double below_ = 0;              // p0 lies this far below the cursor
  std::vector<Segment> outline_;  // sides, diagonals and page boundaries, relative to p0
  engine::EngineAttributes line_attrs_;
  engine::EngineAttributes text_attrs_;
  int centred_format_ = 0;
  std::vector<engine::TempItem> plate_items_;  // four sides and the text per plate
  std::int32_t plate_boxes_ = 0;
};

// Makes the rubber band's Update and Draw run `preview` on the rubber band's own list. A
// failing Update leaves accept false.
void ConnectPageBlockPreview(engine::EngineRubberBand& rubber,
                             std::shared_ptr<const PageBlockPreview> preview);

}  // namespace zelvart
