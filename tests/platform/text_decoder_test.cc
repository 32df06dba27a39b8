// Decoding through the C library's converters: broken input and a missing converter.
#include "platform/text_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvart::platform {
namespace {

TEST(TextDecoder, DecodesWhatTheSetHoldsAndReplacesTheRestByteForByte) {
  TextDecoder gbk("GBK");
  ASSERT_TRUE(gbk.Available());
  DecodeResult r = gbk.Decode("\xB8\xD6\xB0\xE5-\xFF\xB8");
  EXPECT_EQ(r.text, "钢板-\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(r.invalid, 2u);
  // The same converter serves the next string afresh.
  r = gbk.Decode("\xB0\xE5");
  EXPECT_EQ(r.text, "板");
  EXPECT_EQ(r.invalid, 0u);
}

TEST(TextDecoder, MakesRoomWhenTheTextGrows) {
  // One byte of 1252 becomes three of UTF-8 ("€").
  TextDecoder cp1252("CP1252");
  ASSERT_TRUE(cp1252.Available());
  std::string euros;
  for (int i = 0; i < 100; ++i) euros += "€";
  EXPECT_EQ(cp1252.Decode(std::string(100, '\x80')).text, euros);
}

TEST(TextDecoder, WithoutAConverterOnlyAsciiIsRead) {
  TextDecoder none("NO-SUCH-CHARACTER-SET");
  EXPECT_FALSE(none.Available());
  const DecodeResult r = none.Decode("A\xB8\xD6");
  EXPECT_EQ(r.text, "A\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(r.invalid, 2u);
}

}  // namespace
}  // namespace zelvart::platform
