// Prepared statements for the Util database calls.
#include "Classes/SqlStatement.h"

#include <sqlite3.h>

#include "Classes/SqlDatabase.h"
#include "engine/Log.h"

SqlStatement::SqlStatement(SqlDatabase& db, const char* sql)
{
    if (!db.isOpen() || sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqlStatement::~SqlStatement()
{
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_finalize(stmt_);
    }
}

SqlStatement& SqlStatement::bind(int pos, int value)
{
    if (stmt_)
        sqlite3_bind_int(stmt_, pos, value);
    return *this;
}

int SqlStatement::step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

bool SqlStatement::nextRow() { return step() == SQLITE_ROW; }

bool SqlStatement::stepWrite()
{
    if (!stmt_)
        return false;
    int rc = step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        engine::log("sql error => %d", rc);
        return false;
    }
    return true;
}

int SqlStatement::columnInt(int col) const { return sqlite3_column_int(stmt_, col); }

std::string SqlStatement::columnText(int col) const
{
    const unsigned char* text = sqlite3_column_text(stmt_, col);
    return text ? reinterpret_cast<const char*>(text) : "";
}
