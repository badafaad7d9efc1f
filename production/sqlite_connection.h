// The registry in an SQLite file: WAL, so that readers never wait; writers
// queue on the file's lock.
#pragma once

#include <memory>
#include <string>

#include "sql_connection.h"

// A file that is not there is made when create, else refused (TRegistryMissing).
std::unique_ptr<TSqlConnection> OpenSqliteConnection(const std::string& path, bool create);
