#pragma once
// The tables of the player store, written once for every database the server can use: the
// migrations, the player's columns and the rows its parts are kept in.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "server/PlayerState.h"

namespace hsrv::schema {
enum class Dialect { Sqlite, Postgres };

// Each entry moves the schema one version forward; entries are never edited once released.
std::vector<std::string> Migrations(Dialect d);

// A child row of a player: its key (plot id, item id…) and up to three values.
using Row = std::array<int64_t, 4>;

// A table holding one part of a player, keyed by (uid, key).
struct ChildTable {
  unsigned part;
  const char* name;
  const char* key;
  std::vector<const char*> values;
};
const std::vector<ChildTable>& Children();

// The part's rows of a player, sorted by key; and a row read back into a player.
std::vector<Row> RowsOf(const Player& p, const ChildTable& t);
void AddRow(Player& p, const ChildTable& t, const Row& r);

// Whether any field of the players row differs.
bool MainRowDiffers(const Player& a, const Player& b);

// Statement texts, with ? for each argument.
struct Sql {
  std::string selectPlayer, selectPlayerForUpdate, upsertPlayer;
  struct Child {
    std::string select, upsert, erase, eraseAll;
  };
  std::vector<Child> children;  // in the order of Children()
};
const Sql& Statements();

// The players row in the order of the statements above: uid, texts, then numbers.
struct MainColumns {
  static size_t Texts();
  static size_t Ints();
  static const std::string& Text(const Player& p, size_t i);
  static int64_t Int(const Player& p, size_t i);
  static void SetText(Player& p, size_t i, std::string v);
  static void SetInt(Player& p, size_t i, int64_t v);
};
}  // namespace hsrv::schema
