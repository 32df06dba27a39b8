// The table of header fields.
#include "panel/header_fields.h"

namespace zelvart {

// Ties each text box to its label and history button in one fixed table, and finds rows by either
// control name. The table is a local static built on first use and handed out as const, so the
// pointers that the lookups return stay valid while the program runs. Box and button names are
// unique, but a label is not: Text5 and Text32 both carry 工番, so a label cannot identify a row.
// HeaderFieldLabel adds the one exception that depends on the layout; code reading `label`
// directly misses it.
const std::vector<HeaderField>& HeaderFields() {
  static const std::vector<HeaderField> kFields = {
      {"Text2", "工事名", "Command11"},      {"Text3", "作成者", "Command13"},
      {"Text4", "発注先", "Command12"},      {"Text5", "工番", "Command15"},
      {"Text11", "明細番号", "Command14"},   {"Text14", "ﾘｽﾄNo", "Command16"},
      {"Text15", "構造名", "Command17"},     {"Text16", "納入先", "Command21"},
      {"Text17", "取引先", "Command20"},     {"Text18", "工区", "Command22"},
      {"Text23", "担当", "Command29"},       {"Text24", "現寸", "Command30"},
      {"Text25", "加工班", "Command31"},     {"Text26", "工事番号", "Command32"},
      {"Text27", "区分", "Command33"},       {"Text28", "ﾛｯﾄ", "Command34"},
      {"Text29", "加工ｸﾞﾙｰﾌﾟ", "Command35"}, {"Text31", "区分2", "Command37"},
      {"Text32", "工番", "Command39"},       {"Text33", "ﾘｽﾄNo", "Command40"},
      {"Text34", "構造名", "Command41"},     {"Text35", "頭記号", "Command42"},
      {"Text36", "発注書番号", "Command43"}, {"Text37", "項目", "Command44"},
      {"Text38", "製作場所", "Command45"},   {"Text39", "階数", "Command46"},
      {"Text42", "備考", "Command49"},       {"Text43", "発注者", "Command50"},
      {"Text44", "品名", "Command51"},       {"Text45", "部位", "Command52"},
      {"Text46", "元請名", "Command53"},     {"Text47", "工区", "Command54"},
      {"Text48", "検査", "Command55"},       {"Text49", "会社名", "Command56"},
      {"Text51", "工務", "Command61"},       {"Text52", "工事記号", "Command62"},
      {"Text53", "調達", "Command63"},       {"Text54", "配布先", "Command64"},
  };
  return kFields;
}

const HeaderField* FindHeaderFieldByBox(std::string_view box) {
  for (const HeaderField& f : HeaderFields()) {
    if (box == f.box) return &f;
  }
  return nullptr;
}

const HeaderField* FindHeaderFieldByButton(std::string_view button) {
  for (const HeaderField& f : HeaderFields()) {
    if (button == f.button) return &f;
  }
  return nullptr;
}

std::string HeaderFieldLabel(const HeaderField& field, std::int32_t layout_number) {
  // The string_view makes this a comparison of text; == on two char pointers would compare
  // addresses.
  if (std::string_view(field.box) == "Text31" && layout_number == 13) return "備考(共通)";
  return field.label;
}

}  // namespace zelvart
