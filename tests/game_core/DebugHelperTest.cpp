/*
 * Checks the text DebugHelper writes to the log, read back through a capture, the rules of its
 * formatter, and that a two-level dictionary keeps asking for a key apart from creating it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/DebugHelper.h"
#include "game/core/MultiKeyDictionary.h"

TEST(DebugHelper, ColouredLinesAndCompositeFormat) {
  eng::LogCapture cap;
  DebugHelper::Log("plain");
  DebugHelper::Log(42);
  DebugHelper::Log("red", eng::Color(1, 0, 0, 0.5f));
  DebugHelper::Log("{0} has {1} coins, {{not}} {2}", eng::Color(0, 0.5f, 1), "player", 12);
  auto lines = cap.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "plain");
  EXPECT_EQ(lines[1].text, "42");
  EXPECT_EQ(lines[2].text, "<color=#FF0000>red</color>");
  // Colour channels become two hex digits each and alpha is dropped: 0.5 of 255 rounds to 128,
  // which is 80. A placeholder without an argument stays as typed, while doubled braces shrink to
  // one.
  EXPECT_EQ(lines[3].text, "<color=#0080FF>player has 12 coins, {not} {2}</color>");
}

TEST(DebugHelper, FormatOnlyAppliesToANonEmptyTextWithArguments) {
  EXPECT_EQ(DebugHelper::_format("{0}"), "{0}");
  EXPECT_EQ(DebugHelper::_format(7, "x"), "7");
  EXPECT_EQ(DebugHelper::_format("", "x"), "");
  EXPECT_EQ(DebugHelper::_format("{1}{0}", true, 2.5), "2.5True");
}

TEST(MultiKeyDictionary, ContainsKeyCreatesNothingTheIndexerDoes) {
  MultiKeyDictionary<int, std::string, int> dict;
  EXPECT_FALSE(dict.ContainsKey(1, "a"));
  EXPECT_EQ(dict.count(1), 0u);
  dict[1];
  EXPECT_EQ(dict.count(1), 1u);
  EXPECT_TRUE(dict[1].empty());
  dict[1]["a"] = 5;
  EXPECT_TRUE(dict.ContainsKey(1, "a"));
  EXPECT_FALSE(dict.ContainsKey(1, "b"));
}
