#pragma once

// A table of twenty records in an SQLite database held in memory: one connection keeps it alive
// for the test, and data sets open it by its shared name like any other database.

#include "platform/data/SqliteDatabase.h"

#include <memory>
#include <string>

namespace skintest {

class MemoryDatabase {
public:
    MemoryDatabase()
    {
        static int serial = 0;
        name_ = "file:skin-db-" + std::to_string(++serial) + "?mode=memory&cache=shared";
        keeper_ = std::make_unique<vcl::SqliteDatabase>(name_, vcl::SqliteDatabase::Mode::Create);
        keeper_->Exec("CREATE TABLE items (name VARCHAR(20), qty INTEGER, done BOOL, answer TEXT, "
                      "colour TEXT, notes TEXT, kind INTEGER, picture BLOB);"
                      "CREATE TABLE kinds (id INTEGER, label TEXT);"
                      "INSERT INTO kinds VALUES (1, 'steel'), (2, 'brass'), (3, 'zinc');");
        const char* colours[] = { "Red", "Green", "R", "r" };
        const char* answers[] = { "Yes", "No", "y", "" };
        for (int i = 1; i <= 20; ++i) {
            std::string name = "item " + std::to_string(i);
            keeper_->Exec("INSERT INTO items VALUES ('" + name + "', " + std::to_string(i * 10) + ", "
                + (i % 2 ? "1" : "0") + ", '" + answers[i % 4] + "', '" + colours[i % 4] + "', 'Notes of "
                + name + "', " + std::to_string(i % 3 + 1) + ", NULL);");
        }
    }
    const std::string& Name() const { return name_; }
    vcl::SqliteDatabase& Db() { return *keeper_; }

private:
    std::string name_;
    std::unique_ptr<vcl::SqliteDatabase> keeper_;
};

} // namespace skintest
