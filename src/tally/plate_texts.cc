// Text classification and the plate texts stage.
#include "tally/plate_texts.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "host/text_utils.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tally/keyword_parsers.h"
#include "tally/tally_geometry.h"

namespace zelvart {
namespace {

// Passes over the texts fetch the element slots this many places ahead: in a large drawing they
// are not in the cache.
constexpr std::size_t kFetchAhead = 8;

using engine::Vec2;

std::string Wide(std::string_view s) { return platform::ToFullWidth(s); }

// The bracket rule of layout 10; true when it decides that the text is a part name.
bool BracketRule(std::string_view text, const TallySettings& s) {
  if (s.layout_number != 10 || !s.bracket_rule_on || s.bracket_pair.empty()) return false;
  const std::size_t len = platform::Len(text);
  if (len <= 2) return false;
  const std::size_t pair_len = platform::Len(s.bracket_pair);
  const std::string open = platform::Left(s.bracket_pair, 1);
  const std::string close = platform::Right(s.bracket_pair, 1);
  if (pair_len == 0 || Wide(platform::Left(text, 1)) != Wide(open) ||
      Wide(platform::Right(text, 1)) != Wide(close)) {
    return false;
  }
  const std::string inner = platform::Mid(text, 2, len - 2);
  const int width = ClassifyCharWidth(inner);
  if (s.bracket_single_byte && width == 0) return true;
  if (s.bracket_double_byte && width == 1) return true;
  return s.bracket_any;
}

}  // namespace

namespace {

// The keywords of the four classes, the empty ones left out, as the code points of their
// full-width forms: made once for all texts of a run.
using WideKeyword = std::u32string;
struct WideKeywords {
  explicit WideKeywords(const TallySettings& s)
      : material(Widened(s.Keywords(KeywordCategory::kMaterial))),
        thickness(Widened(s.Keywords(KeywordCategory::kThickness))),
        quantity(Widened(s.Keywords(KeywordCategory::kQuantity))),
        part_name(Widened(s.Keywords(KeywordCategory::kPartName))) {}

  static std::vector<WideKeyword> Widened(const KeywordList& keywords) {
    std::vector<WideKeyword> out;
    for (const std::string& k : keywords) {
      if (k.empty()) continue;
      platform::AppendFullWidthCodePoints(k, out.emplace_back());
    }
    return out;
  }

  std::vector<WideKeyword> material, thickness, quantity, part_name;
};

// Full-width texts are searched for full-width keywords as code points: both forms are valid
// UTF-8 (the conversion writes invalid bytes as U+FFFD), so a match of their bytes would start
// and end on character boundaries and is the same match.
bool HoldsWide(std::u32string_view wide, const std::vector<WideKeyword>& keywords) {
  for (const WideKeyword& k : keywords) {
    if (wide.find(k) != std::u32string_view::npos) return true;
  }
  return false;
}

bool IsWideDigit(char32_t c) { return c >= U'\uFF10' && c <= U'\uFF19'; }

// NumberNextToKeyword(u, keyword) > 0 for the trimmed text u, read on u's full-width form where
// the keyword's full-width form first occurs at `pos` (`size` characters). That function finds
// the same first occurrence (it compares the same two forms) and reads the digits of u, ASCII
// or full width, just before it or else just after it. Every digit widens on its own to a
// full-width digit and nothing else widens to one (only a katakana and its mark join into one
// character), so the digits beside the occurrence are the same in the full-width form. The
// number, capped and never negative, is above 0 exactly when a digit other than 0 is among them.
bool NonZeroNumberBeside(std::u32string_view wide_u, std::size_t pos, std::size_t size) {
  std::size_t from = pos;
  while (from > 0 && IsWideDigit(wide_u[from - 1])) --from;
  std::size_t to = pos;
  if (from == to) {
    from = to = pos + size;
    while (to < wide_u.size() && IsWideDigit(wide_u[to])) ++to;
  }
  for (std::size_t i = from; i < to; ++i) {
    if (wide_u[i] != U'\uFF10') return true;
  }
  return false;
}

// `wide` is scratch space for the text's full-width code points, kept between texts.
TextClasses Classify(std::string_view text, const TallySettings& s, const WideKeywords& w,
                     std::u32string& wide) {
  TextClasses c;
  // u = Trim(text) is text[b, e): the text without its blanks (space, tab) at both ends.
  const std::string_view u = platform::TrimmedView(text);
  const std::size_t b = static_cast<std::size_t>(u.data() - text.data());
  const std::size_t e = b + u.size();
  // The full-width form of the whole text is that of its blanks at the ends, one character
  // each (a space becomes U+3000, a tab stays), around that of u: a character never spans a
  // blank byte and a blank is no voicing mark. So u's full-width form is the middle part.
  wide.clear();
  platform::AppendFullWidthCodePoints(text, wide);
  const std::u32string_view all = wide;
  const std::u32string_view wide_u = all.substr(b, all.size() - b - (text.size() - e));
  // The trimmed full-width text: only tabs are left to trim there (spaces became U+3000). When
  // the text has no blanks at its ends this is wide_u, whose ends are no blanks.
  std::size_t tb = 0;
  std::size_t te = all.size();
  while (tb < te && all[tb] == U'\t') ++tb;
  while (te > tb && all[te - 1] == U'\t') --te;
  const std::u32string_view wide_trimmed = all.substr(tb, te - tb);
  c.material = HoldsWide(wide_trimmed, w.material);
  c.thickness = HoldsWide(wide_trimmed, w.thickness);
  for (const WideKeyword& k : w.quantity) {
    const std::size_t pos = wide_u.find(k);
    if (pos == std::u32string_view::npos) continue;
    if (NonZeroNumberBeside(wide_u, pos, k.size())) {
      c.quantity = true;
      break;
    }
  }
  c.part_name = BracketRule(text, s) || HoldsWide(wide_trimmed, w.part_name);
  return c;
}

}  // namespace

TextClasses ClassifyPlateText(std::string_view text, const TallySettings& s) {
  std::u32string wide;
  return Classify(text, s, WideKeywords(s), wide);
}

PlateTextLists ClassifyPlateTexts(const engine::EngineDocument& doc,
                                  const std::vector<std::int32_t>& text_ids,
                                  const TallySettings& settings) {
  PlateTextLists lists;
  const WideKeywords keywords(settings);
  std::u32string wide;
  for (std::size_t i = 0; i < text_ids.size(); ++i) {
    if (i + kFetchAhead < text_ids.size()) doc.PrefetchElement(text_ids[i + kFetchAhead]);
    const std::int32_t id = text_ids[i];
    const engine::EngineElement* e = doc.PeekElement(id);
    if (!e || e->Kind() != engine::kKindText) continue;
    const TextClasses c = Classify(e->TextString(), settings, keywords, wide);
    if (c.material) lists.material.push_back(id);
    if (c.thickness) lists.thickness.push_back(id);
    if (c.quantity) lists.quantity.push_back(id);
    if (c.part_name) lists.part_name.push_back(id);
  }
  return lists;
}

void AssignPlateTexts(const engine::EngineDocument& doc, const PlateTextLists& lists,
                      const TallySettings& settings, std::vector<PlateRecord>& table,
                      PlateLocator& locator, TallyProgress* progress) {
  const int outline = settings.outline_colour;
  auto is_plate = [&](std::int32_t i) {
    const PlateRecord& r = table[static_cast<std::size_t>(i)];
    return r.Colour == outline && r.ParentIndex < 0;
  };
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (is_plate(static_cast<std::int32_t>(i))) table[i].Quantity = 0;
  }
  // Per list, which plates have their text already: the first text inside a plate decides.
  std::vector<std::array<bool, 4>> done(table.size(), {false, false, false, false});
  const std::array<const std::vector<std::int32_t>*, 4> all = {&lists.material, &lists.thickness,
                                                               &lists.quantity, &lists.part_name};
  std::size_t total = 0;
  for (const auto* l : all) total += l->size();
  PercentReporter percent(progress, total);
  std::size_t step = 0;
  for (std::size_t list = 0; list < all.size(); ++list) {
    const std::vector<std::int32_t>& ids = *all[list];
    for (std::size_t i = 0; i < ids.size(); ++i) {
      percent.At(step++);
      if (i + kFetchAhead < ids.size()) doc.PrefetchElement(ids[i + kFetchAhead]);
      const std::int32_t id = ids[i];
      const engine::EngineElement* e = doc.PeekElement(id);
      if (!e) continue;
      // The text's box, measured when first needed.
      std::optional<std::array<Vec2, 9>> box;
      auto box_point = [&](std::size_t k) {
        if (!box) box = tally_internal::TextBoxPoints(*e);
        return (*box)[k];
      };
      const std::string& t = e->TextString();
      for (const PlateLocator::Hit& hit :
           locator.LocateOnceWith(id, [&] { return box_point(4); })) {
        const std::int32_t j = hit.plate;
        PlateRecord& r = table[static_cast<std::size_t>(j)];
        if (done[static_cast<std::size_t>(j)][list]) continue;
        done[static_cast<std::size_t>(j)][list] = true;
        switch (list) {
          case 0: {
            r.Material = platform::ToHalfWidth(
                ParseMaterial(t, settings.Keywords(KeywordCategory::kMaterial)));
            const Vec2 v0 = box_point(0);
            const Vec2 v2 = box_point(2);
            r.MaterialTextX0 = v0.x, r.MaterialTextY0 = v0.y;
            r.MaterialTextX2 = v2.x, r.MaterialTextY2 = v2.y;
            break;
          }
          case 1: {
            const std::string u = platform::Trim(t);
            std::string keyword;
            r.Thickness =
                ParseThickness(u, settings.Keywords(KeywordCategory::kThickness), keyword);
            r.ThicknessLabel = keyword + platform::FormatNumber(r.Thickness);
            r.ThicknessText = u;
            break;
          }
          case 2: {
            const std::string u = platform::Trim(t);
            std::string tail;
            r.Quantity = ParseQuantity(u, settings.Keywords(KeywordCategory::kQuantity), tail);
            r.QuantityLabel = platform::FormatNumber(r.Quantity) + tail;
            const Vec2 v0 = box_point(0);
            const Vec2 v2 = box_point(2);
            r.QuantityTextX0 = v0.x, r.QuantityTextY0 = v0.y;
            r.QuantityTextX2 = v2.x, r.QuantityTextY2 = v2.y;
            break;
          }
          default:
            r.PartName = settings.layout_number == 8
                             ? StripPartName(platform::Trim(t),
                                             settings.Keywords(KeywordCategory::kQuantity),
                                             settings.Keywords(KeywordCategory::kThickness))
                             : platform::Trim(t);
            break;
        }
      }
    }
  }
}

void RewriteLayoutTenPartNames(const TallySettings& settings, std::vector<PlateRecord>& table) {
  const KeywordList& members = settings.Keywords(KeywordCategory::kMemberLabel);
  for (PlateRecord& r : table) {
    for (const std::string& k : settings.Keywords(KeywordCategory::kPartName)) {
      std::string v = GetPlateItemValue(r.PartName, k, "部材名", members);
      if (!v.empty()) r.PartName = std::move(v);
    }
  }
}

}  // namespace zelvart
