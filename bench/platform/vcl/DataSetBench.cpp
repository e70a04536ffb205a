// The SQLite data set: opening a table (every row is read at open), walking it, and one edit
// posted back.
#include "platform/data/DataSource.h"
#include "platform/data/SqliteDataSet.h"
#include "platform/data/SqliteDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace vcl;

// A table of `rows` rows in a private temporary directory.
class Table {
public:
    explicit Table(int rows)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tav-dsbench-XXXXXX").string();
        // Without a private directory there is nowhere to put the database, so the run stops.
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        path_ = (dir_ / "bench.db").string();
        SqliteDatabase db(path_, SqliteDatabase::Mode::Create);
        // BEGIN in the same Exec opens one transaction for all inserts, which the COMMIT below
        // closes; without it SQLite would commit each insert on its own.
        db.Exec("CREATE TABLE t (name TEXT, qty INTEGER, price REAL); BEGIN");
        for (int i = 0; i < rows; ++i) {
            // A new statement is prepared for each row and bound by position 1 to 3, in the column
            // order of the CREATE TABLE.
            SqliteStatement row = db.Prepare("INSERT INTO t VALUES (?, ?, ?)");
            row.Bind(1, TFieldValue(std::string("part ") + std::to_string(i)));
            row.Bind(2, TFieldValue(int64_t { i }));
            // Row i gets price i * 0.25, so row 3 stores "part 3", 3, 0.75.
            row.Bind(3, TFieldValue(i * 0.25));
            row.Step();
        }
        db.Exec("COMMIT");
    }
    ~Table() { std::filesystem::remove_all(dir_); }
    const std::string& Path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

// The data set is opened and closed on every pass, so each iteration pays for reading all rows;
// items processed are rows, which gives a rows-per-second rate.
void BM_OpenTable(benchmark::State& state)
{
    Table table(static_cast<int>(state.range(0)));
    TOwned<TSqliteDataSet> data(Create<TSqliteDataSet>(nullptr));
    data->SetDatabaseName(table.Path());
    data->SetTableName("t");
    for (auto _ : state) {
        data->Open();
        benchmark::DoNotOptimize(data->RecordCount());
        data->Close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenTable)->Arg(1000)->Arg(10000);

void BM_WalkWithALink(benchmark::State& state)
{
    Table table(static_cast<int>(state.range(0)));
    TOwned<TSqliteDataSet> data(Create<TSqliteDataSet>(nullptr));
    data->SetDatabaseName(table.Path());
    data->SetTableName("t");
    // A TDataSource is attached to the data set, so the walk runs with a link in place.
    TOwned<TDataSource> source(Create<TDataSource>(nullptr));
    source->SetDataSet(data.get());
    data->Open();
    // The field is looked up once; name->AsString() then reads whichever record the cursor is on.
    TField* name = data->FieldByName("name");
    for (auto _ : state) {
        size_t length = 0;
        for (data->First(); !data->Eof(); data->Next())
            length += name->AsString().size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkWithALink)->Arg(10000);

void BM_EditAndPost(benchmark::State& state)
{
    Table table(1000);
    TOwned<TSqliteDataSet> data(Create<TSqliteDataSet>(nullptr));
    data->SetDatabaseName(table.Path());
    data->SetTableName("t");
    data->Open();
    int64_t value = 0;
    for (auto _ : state) {
        // Each pass writes a new qty value, so every Post carries a changed field back to the
        // table.
        data->Edit();
        data->FieldByName("qty")->SetAsInteger(++value);
        data->Post();
    }
}
BENCHMARK(BM_EditAndPost);

} // namespace

BENCHMARK_MAIN();
