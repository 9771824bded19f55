/*
 * Checks how GuideManager joins the step rows that InitGuideConfig stores in GuideDict with the
 * targets that RegGuideInfo adds later under the same id, including ids that have no row.
 */
#include <gtest/gtest.h>

#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/config/ConfigTables.h"
#include "game/guide/GuideManager.h"

namespace {
New_guide_Info Row(int id, int next) {
  New_guide_Info r{};
  r.guide_id = id;
  r.guide_next = next;
  r.guide_text = "step " + std::to_string(id);
  return r;
}
}  // namespace

TEST(GuideRegistration, KeepsTheRowAndRenewsTheTarget) {
  GuideManager m;
  CNew_guide_Config table;
  table.New_guide_Config = {Row(20002, 20003), Row(20003, 0)};
  m.InitGuideConfig(table);
  ASSERT_EQ(m.GuideDict.size(), 2u);
  ASSERT_TRUE(m.GuideDict[20002].config);
  EXPECT_FALSE(m.GuideDict[20002].pos);

  // The panel is created twice: the row stays, the target and button are the newest ones.
  eng::RectTransform first, second;
  eng::Button btn;
  m.RegGuideInfo(20002, GuideInfo(&first, &btn, false, nullptr));
  // This call passes no button, and the entry must end up without one instead of keeping the
  // button of the first call.
  m.RegGuideInfo(20002, GuideInfo(&second, nullptr, false, nullptr));
  const GuideInfo& info = m.GuideDict[20002];
  ASSERT_TRUE(info.config);
  EXPECT_EQ(info.config->guide_next, 20003);
  EXPECT_EQ(info.pos.Get(), &second);
  EXPECT_FALSE(info.btn);
}

TEST(GuideRegistration, UnknownIdsAreKeptButZeroIsNot) {
  GuideManager m;
  m.RegGuideInfo(99999, GuideInfo(nullptr, nullptr, true, nullptr));
  m.RegGuideInfo(0, GuideInfo(nullptr, nullptr, true, nullptr));
  ASSERT_TRUE(m.GuideDict.count(99999));
  EXPECT_TRUE(m.GuideDict[99999].needWait);
  EXPECT_FALSE(m.GuideDict[99999].config);
  // Asked with count, because indexing GuideDict would itself insert the id.
  EXPECT_FALSE(m.GuideDict.count(0));
}
