// Prepared statements for the Util database calls.
#include "Classes/SqlStatement.h"

#include <sqlite3.h>

#include "Classes/SqlDatabase.h"
#include "engine/Log.h"

// Runs one prepared statement: the constructor compiles it, bind fills its parameters, the step
// calls advance it and the column calls read the current row. After a closed database or a failed
// compile the handle is null; bind then does nothing and the step calls report failure.
SqlStatement::SqlStatement(SqlDatabase& db, const char* sql)
{
    if (!db.isOpen() || sqlite3_prepare_v2(db.handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqlStatement::~SqlStatement()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_finalize(m_stmt);
    }
}

SqlStatement& SqlStatement::bind(int pos, int value)
{
    if (m_stmt)
        sqlite3_bind_int(m_stmt, pos, value);
    return *this;
}

int SqlStatement::step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE; }

bool SqlStatement::nextRow() { return step() == SQLITE_ROW; }

bool SqlStatement::stepWrite()
{
    if (!m_stmt)
        return false;
    int rc = step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        engine::log("sql error => %d", rc);
        return false;
    }
    return true;
}

// Needs a prepared statement standing on a row, so read columns only after nextRow has answered
// true.
int SqlStatement::columnInt(int col) const { return sqlite3_column_int(m_stmt, col); }

std::string SqlStatement::columnText(int col) const
{
    const unsigned char* text = sqlite3_column_text(m_stmt, col);
    return text ? reinterpret_cast<const char*>(text) : "";
}
