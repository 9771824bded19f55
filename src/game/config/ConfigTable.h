#pragma once
// The shared shape of every configuration table: the row list (a member named like the table, declared
// by the concrete class) and infoDic, key -> position in that list, built by InitData().
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/config/BaseConfig.h"
#include "game/net/RecordJson.h"

template <class Derived, class Row, class Key>
class ConfigTable : public BaseConfig {
 public:
  using RowType = Row;
  using KeyType = Key;

  // Key -> index into the row list; indices stay valid when the table is copied or moved.
  std::unordered_map<Key, std::size_t> infoDic;

  bool InitData(std::string* error = nullptr) override {
    const auto& rows = self().Rows();
    std::unordered_map<Key, std::size_t> dic;
    dic.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Key& key = Derived::KeyOf(rows[i]);
      if (!dic.emplace(key, i).second) {
        if (error) *error = std::string(Derived::TableName) + ": duplicate key " + KeyText(key);
        return false;
      }
    }
    infoDic = std::move(dic);
    return true;
  }

  // The row of `key`, or nullptr when the table has none.
  const Row* operator[](const Key& key) const {
    auto it = infoDic.find(key);
    if (it == infoDic.end()) return nullptr;
    return &self().Rows()[it->second];
  }

  bool Contains(const Key& key) const { return infoDic.count(key) != 0; }

 private:
  const Derived& self() const { return static_cast<const Derived&>(*this); }
  static std::string KeyText(const Key& key) {
    if constexpr (std::is_same_v<Key, std::string>) {
      return "\"" + key + "\"";
    } else {
      return std::to_string(key);
    }
  }
};

// Declares a table class: the row list `Name` (its only JSON member) and the key column of `Row`.
#define HS_CONFIG_TABLE(Class, Name, Row, KeyColumn)                                   \
  class Class : public ConfigTable<Class, Row, decltype(Row::KeyColumn)> {             \
   public:                                                                             \
    static constexpr std::string_view TableName = #Name;                               \
    static_assert(std::string_view(#Class).substr(1) == TableName,                     \
                  "a table is requested by its class name without the leading C");     \
    HS_FIELDS(Class, (std::vector<Row>, Name))                                         \
    const std::vector<Row>& Rows() const { return Name; }                              \
    static const decltype(Row::KeyColumn)& KeyOf(const Row& r) { return r.KeyColumn; } \
  };
