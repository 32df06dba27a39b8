// The note scan and mark places of the layout-5 table sheets.
#include "sheets/layouts/slot_sheet_notes.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/element.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "sheets/sketch/arrow_notes.h"

namespace zelvart {

NoteKeywords::NoteKeywords(const SheetSettings& s)
    : hole(s.hole_keywords),
      material(s.material_keywords),
      thickness(s.thickness_keywords),
      quantity(s.quantity_keywords),
      part_name(s.part_name_keywords),
      bevel(s.bevel_keywords),
      plating(s.plating_keywords),
      white(s.white_keywords),
      bend(s.bend_keywords) {}

// Flags only go from false to true, so the order of the elements has no effect and one text can
// set several flags at once.
NoteFlags ScanNoteKeywords(const engine::EngineDocument& doc, const PlateRecord& plate,
                           const NoteKeywords& k, bool plain_holes_only) {
  NoteFlags f;
  std::vector<std::int32_t> noted;
  // The arrow notes are searched for once per plate, before the loop, and kept as ids to compare
  // each text with.
  for (const ArrowNote& n : FindArrowNotes(doc, plate)) noted.push_back(n.note_id);
  for (std::int32_t id : plate.InnerElementIds) {
    const engine::EngineElement* e = doc.PeekElement(id);
    if (e == nullptr || e->Kind() != engine::kKindText) continue;
    const std::string& text = e->TextString();
    if (k.hole.Matches(text)) {
      const bool special =
          text.find("長孔") != std::string::npos || text.find("抜孔") != std::string::npos;
      // A text refused here still goes through the checks below, and another hole text of the same
      // plate can still set the flag.
      if (!plain_holes_only || !special) f.hole = true;
    }
    // A text an arrow points at counts as bevel whatever it says; the keyword exclusions apply to
    // the other texts only.
    if (std::find(noted.begin(), noted.end(), id) != noted.end()) {
      f.bevel = true;
    } else if (!k.material.Matches(text) && !k.thickness.Matches(text) &&
               !k.quantity.Matches(text) && !k.part_name.Matches(text) && k.bevel.Matches(text)) {
      f.bevel = true;
    }
    if (k.plating.Matches(text)) f.plating = true;
    if (k.white.Matches(text)) f.white = true;
    if (k.bend.Matches(text)) f.bend = true;
  }
  return f;
}

namespace {

// The first "," or "，" at or after `from`: its position and byte length (npos, 0 for none).
std::pair<std::size_t, std::size_t> FindComma(const std::string& text, std::size_t from) {
  const std::size_t narrow = text.find(',', from);
  const std::size_t wide = text.find("，", from);
  // npos is the largest size_t, so a comma that was not found compares as later than one that was;
  // this branch is taken only when the wide comma exists and comes first.
  if (wide < narrow) return {wide, std::string_view("，").size()};
  return {narrow, narrow == std::string::npos ? 0 : 1};
}

}  // namespace

RadiusLengthNote SplitRadiusLengthNote(const std::string& text) {
  const auto [cut, width] = FindComma(text, 0);
  if (cut == std::string::npos) return {text, ""};
  const std::size_t start = cut + width;
  const std::size_t end = FindComma(text, start).first;
  // "R=10,L=20,x" gives cut 4, start 5 and end 9, so the second part is the 4 bytes "L=20".
  // Without a second comma npos is passed as the length and takes the rest; a text ending in its
  // first comma gives an empty second part.
  return {text.substr(0, cut), text.substr(start, end == std::string::npos ? end : end - start)};
}

bool MarkPlaces::Claim(double x, double y) {
  // insert reports true only for a new key: (12.3, 4.8) and (12.1, 5.2) share one place. The
  // letters keep (1, 23) and (12, 3) apart.
  return keys_
      .insert("X" + platform::FormatNumber(RoundTo(x, 0)) + "Y" +
              platform::FormatNumber(RoundTo(y, 0)))
      .second;
}

}  // namespace zelvart
