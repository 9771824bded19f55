#pragma once
// Which edition runs. The plain edition has no adverts, coins-only effects, no tool panel and no
// offline reward offer. The running launcher answers (its flag is set by the first scene); before
// there is one, the first scene's value does.
struct Edition {
  // The value the first scene carries (a build setting unless a scene or a test sets it).
  static inline bool scenePlainEdition = HS_WHITE_PACK;
  // The running launcher's flag; null while there is none.
  static inline const bool* running = nullptr;

  static bool IsWhitePack() { return running ? *running : scenePlainEdition; }
};
