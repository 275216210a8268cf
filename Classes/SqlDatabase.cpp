// Connection lifetime for the open-per-call database pattern.
#include "Classes/SqlDatabase.h"

#include <sqlite3.h>

SqlDatabase::SqlDatabase(int (*opener)(sqlite3**)) { openResult_ = opener(&db_); }

SqlDatabase::~SqlDatabase() { sqlite3_close(db_); }

int SqlDatabase::exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

std::string SqlDatabase::errorMessage() const
{
    const char* message = db_ ? sqlite3_errmsg(db_) : nullptr;
    return message ? message : "";
}
