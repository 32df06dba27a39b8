// What the tally flow tests start from: the keyword set "試験" (SS400, PL, 枚 and G in the
// first four of its 22 categories) and drawings of named plates 200 wide and 300 apart, each
// with the texts SS400, PL12, 2枚 and its name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/program_folder.h"
#include "engine/document.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tally/drawing_builder.h"

namespace zelvart::testing {

// Writes data/試験.kwd into the program folder; false when it could not be written.
inline bool WriteTestKeywordSet(const ProgramFolder& app) {
  std::vector<std::string> categories(22);
  categories[0] = "SS400";
  categories[1] = "PL";
  categories[2] = "枚";
  categories[3] = "G";
  return platform::WriteFileKeepingOldBytes(
      app.File("data/試験.kwd"), platform::JoinFileLines({platform::Join(categories, "&")}).bytes);
}

// One plate a (height, name), from x 0 to the right.
inline engine::EngineDocument NamedPlates(
    const std::vector<std::pair<double, std::string>>& plates) {
  engine::EngineDocument doc;
  tally_testing::DrawingBuilder b(doc);
  double x = 0;
  for (const auto& [height, name] : plates) {
    b.SetPlacement({0, false, {x, 0}});
    b.Polygon({{0, 0}, {200, 0}, {200, height}, {0, height}}, 3);
    b.Text({20, height * 0.8}, "SS400");
    b.Text({20, height * 0.6}, "PL12");
    b.Text({20, height * 0.4}, "2枚");
    b.Text({20, height * 0.2}, name);
    x += 300;
  }
  return doc;
}

}  // namespace zelvart::testing
