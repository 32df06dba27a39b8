// The header-field history files: one "<label>.txt" per field label in the program's "data"
// folder, one value per line, newest first; a value keeps the place it got when first added.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart {

// The history file of a field label: program folder, "data", the label without parentheses and
// ".txt" ("備考(共通)" -> "備考共通.txt").
std::string HistoryFilePath(std::string_view label);

// The labels that have a history file (35; four serve two boxes each).
const std::vector<std::string>& HistoryLabels();
bool IsHistoryLabel(std::string_view label);

// The non-blank lines of the file in file order, as read (untrimmed), joined by ","; "" when
// the file is missing or holds no value.
std::string ReadHistoryList(const std::string& path);
// The values a picker lists: ReadHistoryList split at ",", pieces untrimmed.
std::vector<std::string> ReadHistoryValues(const std::string& path);

// Puts the value first unless the file already holds it. The value is trimmed before it is
// compared; a value holding "," stands for its pieces, and only the pieces the file does not
// hold yet are added (in their order, before the old lines). Old lines are kept trimmed, blank
// lines before the first value dropped; a file left without old lines gets one empty line after
// the new ones. A missing file is not created. The file keeps its form, and the lines it keeps
// their bytes (platform::LineFile: a stray byte in a CP932 line stays as it was). Returns false
// when the file is missing or could not be rewritten (the old file then stays as it was, as a
// file that is no text or does not decode does); `error` then says why, except for a missing
// file (left empty).
bool AddHistoryValue(const std::string& path, std::string_view value, std::string* error = nullptr);

// Rewrites the file with these values, each trimmed, one per line; no values leave one empty
// line. A value that was a line of the file keeps that line's bytes, as AddHistoryValue keeps
// them. Returns false when the write failed (the old file stays); `error` then says why.
bool WriteHistoryValues(const std::string& path, const std::vector<std::string>& values,
                        std::string* error = nullptr);

}  // namespace zelvart
