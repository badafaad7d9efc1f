// The registry on a PostgreSQL server, shared by every station of a line.
#pragma once

#include <memory>
#include <string>

#include "sql_connection.h"

std::unique_ptr<TSqlConnection> OpenPostgresConnection(const std::string& url);
