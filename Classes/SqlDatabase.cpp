// Connection lifetime for the open-per-call database pattern.
#include "Classes/SqlDatabase.h"

#include <sqlite3.h>

// Ties one SQLite connection to the object's lifetime and keeps the opener's result code for
// isOpen.
SqlDatabase::SqlDatabase(int (*opener)(sqlite3**)) { m_openResult = opener(&m_db); }

// SQLite may hand out a handle even when opening fails, so it is closed whatever the result;
// closing null does nothing.
SqlDatabase::~SqlDatabase() { sqlite3_close(m_db); }

int SqlDatabase::exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr); }

std::string SqlDatabase::errorMessage() const
{
    const char* message = m_db ? sqlite3_errmsg(m_db) : nullptr;
    return message ? message : "";
}
