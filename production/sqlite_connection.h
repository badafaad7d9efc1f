// The registry in an SQLite file: WAL, so that readers never wait; writers
// queue on the file's lock.
#pragma once

#include <memory>
#include <string>

#include "sql_connection.h"

std::unique_ptr<TSqlConnection> OpenSqliteConnection(const std::string& path);
