// The little the registry asks of a database, so that SQLite and PostgreSQL
// share one schema and one allocation.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

using TSqlValue = std::optional<std::string>;  // nullopt for NULL
using TSqlRow = std::vector<TSqlValue>;

class TSqlConnection {
 public:
  virtual ~TSqlConnection() = default;
  // One statement, ? for each parameter, every value as text. Throws TRegistryError.
  virtual std::vector<TSqlRow> Run(const std::string& sql, const std::vector<TSqlValue>& params = {}) = 0;
  // Starts a transaction that holds off every other station's until it ends.
  // While another holds it, stop (when set) is asked in short steps: true gives
  // up, and false is returned with no transaction begun.
  virtual bool BeginExclusive(const std::function<bool()>& stop) = 0;
  // The column definition of a row id the database numbers by itself.
  virtual const char* IdColumn() const = 0;
};
