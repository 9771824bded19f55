/*
 * Names the groups by which CoroutineMgr files and stops its tasks.
 */
#pragma once

enum class EWorkType {
  Normal = 0,
  Geming = 1,
  Battle = 2,
  Chat = 3,
  UI = 4,
  Timer = 5,
  Assets = 6,
  AOI = 7,
  Waiter = 8,
  Net = 9
};
