// DXF reader: the OBJECTS section: dictionaries, groups and the whole names they keep.
#include "engine/io/dxf_reader_internal.h"

#include "platform/text.h"

namespace zelvart::engine::io::dxf_read {

// Binary chunks (code 310, hex) joined into their bytes; nullopt when one is not hex.
std::optional<std::string> JoinBinaryChunks(const std::vector<std::string_view>& chunks) {
  std::string bytes;
  std::size_t size = 0;
  // Two hex characters make one byte. The sum is taken before trimming, so it can only be too
  // large, and it serves the reserve alone.
  for (std::string_view raw : chunks) size += raw.size() / 2;
  bytes.reserve(size);
  for (std::string_view raw : chunks) {
    const std::string_view chunk = TrimDxf(raw);
    // An odd count would leave half a byte, and one bad chunk fails the whole join, so a caller
    // gets all the bytes or none.
    if (chunk.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < chunk.size(); i += 2) {
      int v = 0;
      for (char c : chunk.substr(i, 2)) {
        const int d = (c >= '0' && c <= '9')   ? c - '0'
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                               : -1;
        if (d < 0) return std::nullopt;
        // The first digit is the high half: "4F" gives 4, then 4 * 16 + 15 = 79.
        v = v * 16 + d;
      }
      bytes += static_cast<char>(v);
    }
  }
  return bytes;
}

// Reads a hexadecimal handle in either letter case, so "1F" gives 31. Sixteen digits fill 64 bits
// exactly, hence the length limit: v cannot overflow. "0" parses as 0, which the callers here also
// use for "no handle".
std::optional<std::uint64_t> ParseHandle(std::string_view s) {
  s = TrimDxf(s);
  if (s.empty() || s.size() > 16) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    v = v * 16 + static_cast<std::uint64_t>(d);
  }
  return v;
}

// Files dictionaries, groups and records under their handles without following any link, because
// an object may point to one that stands later in the section. BuildGroups follows the links
// afterwards.
void Reader::ReadObjects() {
  DxfPair p;
  while (Next(p)) {
    if (p.code != 0) continue;
    if (SectionEnds(p, false)) return;
    std::string_view type = TrimDxf(p.value);
    bad_ = false;
    CollectPairs();
    // The first code 5 decides. When it is missing or not hexadecimal, the object is dropped,
    // since nothing could refer to it.
    std::optional<std::uint64_t> handle;
    for (const DxfPair& q : pairs_) {
      if (q.code == 5) {
        handle = ParseHandle(q.value);
        break;
      }
    }
    if (!handle) continue;
    if (EqualsUpper(type, "DICTIONARY")) {
      // The first dictionary of the section is the root that names the others; BuildGroups starts
      // its search from it.
      if (!have_root_dict_) {
        have_root_dict_ = true;
        root_dict_ = *handle;
      }
      // An empty dictionary gets an entry too, and one that repeats a handle adds to the entries
      // already there.
      auto& entries = dicts_[*handle];
      std::string_view key;
      for (const DxfPair& q : pairs_) {
        // An entry is a name (3) followed by its owner handle (350 soft, 360 hard). Clearing the
        // key after use keeps a further handle without a name of its own from being filed under
        // the old one.
        if (q.code == 3) key = q.value;
        if ((q.code == 350 || q.code == 360) && !key.empty()) {
          if (auto h = ParseHandle(q.value)) entries.emplace_back(std::string(key), *h);
          key = {};
        }
      }
    } else if (EqualsUpper(type, "GROUP")) {
      GroupObject group;
      group.line = p.line;
      // Code 102 both opens and closes an application's block, so any other 102 value, such as the
      // closing "}", ends the extension dictionary. A 360 outside it is not taken.
      bool in_xdict = false;
      for (const DxfPair& q : pairs_) {
        if (q.code == 300) group.description = DecodeText(q.value);
        if (q.code == 70) group.unnamed = ParseDxfInt(q.value).value_or(0) != 0;
        if (q.code == 340) {
          if (auto h = ParseHandle(q.value)) group.members.push_back(*h);
        }
        if (q.code == 102) in_xdict = EqualsUpper(TrimDxf(q.value), "{ACAD_XDICTIONARY");
        if (q.code == 360 && in_xdict) group.xdict = ParseHandle(q.value).value_or(0);
      }
      group_objects_.emplace(*handle, std::move(group));
    } else if (EqualsUpper(type, "XRECORD")) {
      std::vector<std::string_view> chunks;
      for (const DxfPair& q : pairs_) {
        // These are views, not copies: the text behind the pairs must live until WholeGroupName
        // has joined them.
        if (q.code == 310) chunks.push_back(q.value);
      }
      if (!chunks.empty()) xrecords_.emplace(*handle, std::move(chunks));
    }
  }
}

// Follows the group's extension dictionary to the record under kDxfGroupNameKey and joins its
// chunks into a UTF-8 name. A missing link gives nullopt without a word; a record that is there
// but damaged also warns.
std::optional<std::string> Reader::WholeGroupName(const GroupObject& group) {
  if (group.xdict == 0) return std::nullopt;
  auto dict = dicts_.find(group.xdict);
  if (dict == dicts_.end()) return std::nullopt;
  for (const auto& [key, handle] : dict->second) {
    // The first entry with this key settles it, since each way on from here leaves the loop.
    if (!EqualsUpper(TrimDxf(key), kDxfGroupNameKey)) continue;
    auto record = xrecords_.find(handle);
    if (record == xrecords_.end()) break;
    std::optional<std::string> name = JoinBinaryChunks(record->second);
    if (name && !name->empty() && platform::IsValidUtf8(*name)) return name;
    Warn(Line(group.line) + ": ｸﾞﾙｰﾌﾟ名のﾃﾞｰﾀが壊れているため、GROUP の名前を使いました");
    break;
  }
  return std::nullopt;
}

// Needs ReadObjects done and the top-level entities emitted, because members are found through
// handle_ranges_. Handles that lead nowhere are passed over.
void Reader::BuildGroups() {
  if (!have_root_dict_) return;
  auto root = dicts_.find(root_dict_);
  if (root == dicts_.end()) return;
  std::uint64_t group_dict = 0;
  for (const auto& [name, handle] : root->second) {
    if (name == "ACAD_GROUP") group_dict = handle;
  }
  auto gd = dicts_.find(group_dict);
  if (gd == dicts_.end()) return;
  std::int64_t memberships = 0;  // bounded: a few groups naming one huge insert many times
  for (const auto& [key, handle] : gd->second) {
    auto g = group_objects_.find(handle);
    if (g == group_objects_.end()) continue;
    DxfGroup group;
    bool anonymous = !key.empty() && key[0] == '*';
    // An anonymous group's key starts with "*" and says nothing to a user, so the description
    // stands in. A whole name found below replaces either one.
    group.name = (anonymous || g->second.unnamed) ? g->second.description
                                                  : DxfPlainText(DecodeKept(key, nullptr));
    if (std::optional<std::string> whole = WholeGroupName(g->second))
      group.name = std::move(*whole);
    if (group.name.empty()) continue;
    std::unordered_set<std::uint64_t> seen;
    for (std::uint64_t member : g->second.members) {
      auto range = handle_ranges_.find(member);
      // Skips a member that left no range in the drawing and one this group has already listed.
      if (range == handle_ranges_.end() || !seen.insert(member).second) continue;
      std::int64_t size = range->second.last - range->second.first;
      // Tested before adding, over all groups together: with a budget of 1000 the limit is 4000,
      // so 3990 memberships and an insert of 20 elements stop here. Finished groups stay; the one
      // being built is lost.
      if (memberships + size > 4 * budget_) {
        Warn("ｸﾞﾙｰﾌﾟの要素が " + std::to_string(4 * budget_) +
             " を超えたため、残りのｸﾞﾙｰﾌﾟを読み込みませんでした");
        return;
      }
      memberships += size;
      // The range is half open: first 5 and last 8 add elements 5, 6 and 7. An insert's handle
      // thus stands for everything it expanded into.
      for (std::int32_t i = range->second.first; i < range->second.last; ++i) {
        group.members.push_back(i);
      }
    }
    if (!group.members.empty()) out_.groups.push_back(std::move(group));
  }
}

}  // namespace zelvart::engine::io::dxf_read
