// One open SQLite connection that lives for a single Util call and is always closed on the way out.
#pragma once

#include <string>

struct sqlite3;

class SqlDatabase {
public:
    // Opens the file through an opener such as Util::open_user_db; the handle it writes is closed in every case.
    explicit SqlDatabase(int (*opener)(sqlite3**));
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // Whether the open call succeeded.
    bool isOpen() const { return m_openResult == 0; }
    // The open call's result code (0 = success).
    int openResult() const { return m_openResult; }
    // The raw connection, for statements.
    sqlite3* handle() const { return m_db; }
    // Runs a statement text with no parameters; answers SQLite's result code.
    int exec(const std::string& sql);
    // SQLite's message for the last failure on this connection.
    std::string errorMessage() const;

private:
    sqlite3* m_db = nullptr;
    int m_openResult = -1;
};
