// Where a server test keeps its data: a fresh SQLite file, or, in the run pointed at the test cluster
// (GRUMBO_TEST_PG names the file holding its URI), a fresh schema on PostgreSQL. The same tests run on both.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TestDatabase {
public:
    // `dir` holds the SQLite file; it is the caller's to make and remove.
    explicit TestDatabase(const std::filesystem::path& dir)
    {
        const char* file = std::getenv("GRUMBO_TEST_PG");
        if (!file) {
            uri_ = (dir / "server.db").string();
            return;
        }
        std::ifstream in(file);
        std::getline(in, base_);
        if (base_.rfind("postgresql://", 0) != 0) {
            unavailable_ = "the PostgreSQL test cluster is not running (" + (base_.empty() ? file : base_) + ")";
            base_.clear();
            return;
        }
        static std::atomic<int> counter{0};
        schema_ = "t" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        std::string error = admin("CREATE SCHEMA " + schema_);
        if (!error.empty()) {
            unavailable_ = error;
            schema_.clear();
            return;
        }
        uri_ = withSchema(base_, schema_);
    }

    ~TestDatabase()
    {
        if (!schema_.empty())
            admin("DROP SCHEMA " + schema_ + " CASCADE");
    }

    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The --db value of the server under test.
    const std::string& uri() const { return uri_; }
    bool postgres() const { return !base_.empty(); }

    // Why a PostgreSQL run has no database; empty when it has one (or runs on SQLite).
    const std::string& unavailable() const { return unavailable_; }

    // A URI that works in the given schema of the cluster.
    static std::string withSchema(const std::string& base, const std::string& schema)
    {
        return base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema +
            "&application_name=" + schema;
    }

    // Runs SQL on the database past the storage's own code, as a restore or a merge would; a failure fails the test.
    void exec(const std::string& sql) const
    {
        if (postgres()) {
            PGconn* conn = PQconnectdb(uri_.c_str());
            PGresult* result = PQexec(conn, sql.c_str());
            EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQresultErrorMessage(result);
            PQclear(result);
            PQfinish(conn);
            return;
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(uri_.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Ends every connection to this test's schema, as a restart of the database would.
    std::string dropConnections() const
    {
        return admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" + schema_ +
                     "'");
    }

    // Runs one statement on the cluster (outside any test schema); answers the error, empty when it worked.
    std::string admin(const std::string& sql) const
    {
        PGconn* conn = PQconnectdb(base_.c_str());
        std::string error;
        if (PQstatus(conn) != CONNECTION_OK) {
            error = PQerrorMessage(conn);
        } else {
            PQclear(PQexec(conn, "SET client_min_messages = warning"));
            PGresult* result = PQexec(conn, sql.c_str());
            if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK) {
                error = PQresultErrorMessage(result);
            }
            PQclear(result);
        }
        PQfinish(conn);
        return error;
    }

private:
    std::string base_;
    std::string schema_;
    std::string uri_;
    std::string unavailable_;
};

// Ends the test when its database could not be made: loudly under CI, where the cluster must run, with a skip and
// the reason elsewhere.
#define REQUIRE_TEST_DATABASE(database)                                                                                \
    do {                                                                                                               \
        if (!(database).unavailable().empty()) {                                                                       \
            const char* ci = std::getenv("CI");                                                                        \
            if (ci && std::string(ci) == "true")                                                                       \
                FAIL() << (database).unavailable();                                                                    \
            GTEST_SKIP() << (database).unavailable();                                                                  \
        }                                                                                                              \
    } while (0)
