// Native drawing format: lossless round trips, foreign and damaged files.
#include "engine/io/native_format.h"

#include <gtest/gtest.h>

#include "engine/io/drawing_builder.h"
#include "platform/files.h"

namespace zelvart::engine::io {
namespace {

using iotest::ExpectSameDrawing;
using iotest::RichDrawing;

TEST(NativeFormat, RoundTripKeepsEverythingTheDrawingStores) {
  EngineDocument original = RichDrawing();
  std::string text = WriteNative(original);
  EngineDocument loaded;
  NativeReadReport report = ReadNative(text, loaded);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
  ExpectSameDrawing(original, loaded);
  EXPECT_FALSE(loaded.IsModified());
  EXPECT_FALSE(loaded.CanUndo());
  // Writing the loaded drawing again gives the same text: nothing drifts.
  EXPECT_EQ(WriteNative(loaded), text);
}

TEST(NativeFormat, TrailingDeadIdsAndEmptyDrawingsSurvive) {
  EngineDocument doc;
  EngineElement e;
  e.Define(1.0, 2.0);
  doc.AddElement(e, EngineAttributes(1, 1, 1, 1));
  std::int32_t last = doc.AddElement(e, EngineAttributes(1, 2, 1, 1));
  doc.DeleteElement(last);
  EngineDocument loaded;
  ASSERT_TRUE(ReadNative(WriteNative(doc), loaded).ok);
  EXPECT_EQ(loaded.ElementCount(), 2);
  EXPECT_FALSE(loaded.IsElementAlive(2));

  EngineDocument empty, loaded_empty;
  ASSERT_TRUE(ReadNative(WriteNative(empty), loaded_empty).ok);
  ExpectSameDrawing(empty, loaded_empty);
}

TEST(NativeFormat, ForeignOrDamagedFilesFailWithAMessage) {
  struct Case {
    std::string bytes;
    std::string message_part;
  };
  const std::vector<Case> cases = {
      {"", "empty"},
      {std::string("\x00\x01\x02\x03ZRW", 7), "not a drawing"},
      {"0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", "not a drawing"},
      {"ZRW x\n", "bad version"},
      {"ZRW 99\nend\n", "newer version"},
      {"ZRW 1\ninfo \"a\" \"\xFF\xFE\"\nend\n", "not UTF-8"},
  };
  for (const Case& c : cases) {
    EngineDocument doc;
    NativeReadReport report = ReadNative(c.bytes, doc);
    EXPECT_FALSE(report.ok) << c.message_part;
    EXPECT_NE(report.error.find(c.message_part), std::string::npos) << report.error;
  }
}

TEST(NativeFormat, AMalformedRecordIsSkippedAndTheRestKept) {
  std::string text = WriteNative(RichDrawing());
  // Damage the record of id 2 (a line) and cut the file before its end.
  std::size_t at = text.find("\nL 2 ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at + 1, 5, "L 2 x");
  text.resize(text.rfind("\nend") + 1);
  EngineDocument doc;
  NativeReadReport report = ReadNative(text, doc);
  ASSERT_TRUE(report.ok) << report.error;
  ASSERT_EQ(report.warnings.size(), 2u);
  EXPECT_NE(report.warnings[0].find("malformed"), std::string::npos);
  EXPECT_NE(report.warnings[1].find("truncated"), std::string::npos);
  EXPECT_FALSE(doc.IsElementAlive(2));
  EXPECT_TRUE(doc.IsElementAlive(3));
}

// Whatever a damaged file yields must save and read back unchanged (an escape once produced a
// name that was not UTF-8, so the saved drawing could not be opened again).
TEST(NativeFormat, WhatADamagedFileYieldsSavesAndReadsBackUnchanged) {
  for (const char* name : {"zrw/rich_v1.zrw", "zrw/fuzz_escape_not_utf8.zrw"}) {
    SCOPED_TRACE(name);
    std::optional<std::string> bytes =
        platform::ReadFile(std::string(ZELVART_TEST_DATA) + "/" + name);
    ASSERT_TRUE(bytes);
    EngineDocument first;
    ASSERT_TRUE(ReadNative(*bytes, first).ok);
    std::string text = WriteNative(first);
    EngineDocument second;
    NativeReadReport report = ReadNative(text, second);
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_TRUE(report.warnings.empty());
    EXPECT_EQ(WriteNative(second), text);
  }
}

}  // namespace
}  // namespace zelvart::engine::io
