// A prepared statement with positional integer parameters, reset and finalised when it goes out of scope.
#pragma once

#include <string>

struct sqlite3_stmt;
class SqlDatabase;

class SqlStatement {
public:
    // Prepares the text on an open connection; a closed connection leaves it unprepared.
    SqlStatement(SqlDatabase& db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Whether the text compiled.
    bool isPrepared() const { return m_stmt != nullptr; }
    // Binds an integer to the parameter at position pos (from 1).
    SqlStatement& bind(int pos, int value);
    // Steps once and answers SQLite's result code.
    int step();
    // Steps once and answers whether a row came back.
    bool nextRow();
    // Steps a write once; logs any result other than a row or done, and answers whether it succeeded.
    bool stepWrite();
    // Integer column of the current row.
    int columnInt(int col) const;
    // Text column of the current row; empty for NULL.
    std::string columnText(int col) const;

    // Calls f(*this) for every row whose key column (0) is not 0, until the first step that is not a row.
    template <class F> void forEachRow(F&& f)
    {
        if (!isPrepared())
            return;
        while (nextRow()) {
            if (columnInt(0) != 0)
                f(*this);
        }
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};
