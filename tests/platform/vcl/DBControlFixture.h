/*
 * Gives each data-aware test a new SQLite file in its own temporary directory, holding a parts
 * table and a kinds lookup table. A data set on the parts table feeds a data source, and both are
 * owned by the base fixture's form. The data set is left closed, so each test opens it when ready.
 * Cell reads the file through a separate read-only connection, so it shows what reached the file
 * rather than what the data set holds.
 */
#pragma once

// A form on a headless screen and a small SQLite table seen through a data source, for the
// data-aware controls.

#include "platform/data/DataSource.h"
#include "platform/data/SqliteDataSet.h"
#include "platform/data/SqliteDatabase.h"
#include "tests/platform/vcl/CommonControlFixture.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vcltest {

class DBControlTest : public CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        // mkdtemp replaces the trailing XXXXXX in place and creates the directory, so every test
        // gets its own database file, which TearDown removes.
        std::string pattern = (std::filesystem::temp_directory_path() / "tav-dbctrl-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        path = (dir / "shop.db").string();
        vcl::SqliteDatabase db(path, vcl::SqliteDatabase::Mode::Create);
        // name's VARCHAR(20) is the declared length the edit reports as MaxLength; the three parts
        // rows get rowids 1 to 3 in insertion order.
        db.Exec("CREATE TABLE parts (name VARCHAR(20) NOT NULL, qty INTEGER CHECK (qty >= 0), "
                "kind INTEGER, picture BLOB);"
                "INSERT INTO parts VALUES ('bolt', 10, 1, NULL);"
                "INSERT INTO parts VALUES ('nut', 20, 2, NULL);"
                "INSERT INTO parts VALUES ('washer', 30, 1, NULL);"
                "CREATE TABLE kinds (id INTEGER, label TEXT);"
                "INSERT INTO kinds VALUES (1, 'steel');"
                "INSERT INTO kinds VALUES (2, 'brass');"
                "INSERT INTO kinds VALUES (3, 'zinc');");
        table = vcl::Create<vcl::TSqliteDataSet>(form);
        table->SetDatabaseName(path);
        table->SetTableName("parts");
        source = vcl::Create<vcl::TDataSource>(form);
        source->SetDataSet(table);
    }
    void TearDown() override
    {
        CommonControlTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // A column as another program reading the file sees it.
    std::string Cell(const std::string& sql)
    {
        vcl::SqliteDatabase db(path, vcl::SqliteDatabase::Mode::ReadOnly);
        vcl::SqliteStatement select = db.Prepare(sql);
        if (!select.Step())
            return "<none>";
        const vcl::TFieldValue v = select.ColumnValue(0);
        if (auto* i = std::get_if<int64_t>(&v))
            return std::to_string(*i);
        if (auto* s = std::get_if<std::string>(&v))
            return *s;
        return "NULL";
    }

    std::filesystem::path dir;
    std::string path;
    vcl::TSqliteDataSet* table = nullptr;
    vcl::TDataSource* source = nullptr;
};

} // namespace vcltest
