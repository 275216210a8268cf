// A throw-away writable directory and asset root with tiny game and player databases that the tests write.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/game/StageRow.h"

class GameDataFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs SQL on writable/data.db, writable/app.db or assets/data.db; a failure fails the test.
    void execData(const std::string& sql) { execOn(writable + "data.db", sql); }
    void execUser(const std::string& sql) { execOn(writable + "app.db", sql); }
    void execAsset(const std::string& sql) { execOn(assets + "data.db", sql); }
    // Creates the game tables the catalogue reads in writable/data.db.
    void createGameTables();
    // Adds a stage row to writable/data.db.
    void addStage(const StageRow& row);
    // Creates the four player tables in writable/app.db.
    void createUserTables();
    // The first column of the first row of a query on a database file; -1 when there is no row.
    int queryInt(const std::string& path, const std::string& sql);

    static void execOn(const std::string& path, const std::string& sql);

    std::string root;     // the temporary directory, removed afterwards
    std::string writable; // with a trailing "/"
    std::string assets;   // with a trailing "/"
};
