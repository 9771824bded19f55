#pragma once
#include <string>

// A configuration table fetched from the server by name.
class BaseConfig {
 public:
  virtual ~BaseConfig() = default;
  // Builds the lookup map from the row list. Fails on a duplicate key, with `error` naming the table
  // and the key; a table that fails must not be cached.
  virtual bool InitData(std::string* error = nullptr) = 0;
};
