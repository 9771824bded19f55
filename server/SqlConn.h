#pragma once
// One database connection as the store's transactions use it: prepared statements with arguments,
// rows handed to a callback. SQLite and PostgreSQL each provide one.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "server/Schema.h"

namespace hsrv {
struct SqlArg {
  SqlArg(int64_t v) : i(v) {}
  SqlArg(int v) : i(v) {}
  SqlArg(const std::string& v) : s(v), text(true) {}
  int64_t i = 0;
  std::string_view s;
  bool text = false;
};

class SqlRow {
 public:
  virtual int64_t Int(int col) const = 0;
  virtual std::string Text(int col) const = 0;

 protected:
  ~SqlRow() = default;
};

class SqlConn {
 public:
  using RowFn = std::function<void(const SqlRow&)>;
  virtual ~SqlConn() = default;
  virtual schema::Dialect Dialect() const = 0;
  // One statement, prepared once per connection and kept; ? marks each argument in order.
  virtual void Run(const std::string& sql, const SqlArg* args, size_t count, const RowFn& row) = 0;
  void Run(const std::string& sql, std::initializer_list<SqlArg> args, const RowFn& row = nullptr) {
    Run(sql, args.begin(), args.size(), row);
  }
  void Run(const std::string& sql, const std::vector<SqlArg>& args, const RowFn& row = nullptr) {
    Run(sql, args.data(), args.size(), row);
  }
  // Several statements without arguments (schema changes).
  virtual void Script(const std::string& sql) = 0;
};
}  // namespace hsrv
