// Results per second into the line's server from 50 stations sending at once:
// each stores its results in its own file and its sender sends them, as the
// station does after each test. Needs a server: scripts/bench-results.sh
// starts a throwaway one (MQT_TEST_PG).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <thread>

#include "results/postgres_database.h"
#include "results/results_sender.h"
#include "results/results_store.h"
#include "results/sqlite_database.h"
#include "support/result_records.h"
#include "support/temp_folder.h"

namespace mqt {
namespace {

using namespace std::chrono_literals;

void BM_FiftyStationsSend(benchmark::State& state) {
  const char* server = std::getenv("MQT_TEST_PG");
  if (server == nullptr) {
    state.SkipWithError("no server: run scripts/bench-results.sh");
    return;
  }
  const int stations = static_cast<int>(state.range(0));
  const int per_station = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto db = PostgresDatabase::Connect(server);
      ResultsStore store(*db);
      db->Run("TRUNCATE results");
    }
    testing::TempFolder folder;
    // Every station's results stored first, so what is timed is the sending.
    std::vector<std::string> paths;
    for (int s = 0; s < stations; ++s) {
      paths.push_back(folder.File("station" + std::to_string(s) + ".sqlite"));
      auto db = SqliteDatabase::Open(paths.back());
      ResultsStore store(*db);
      std::vector<ResultRecord> records;
      for (int k = 0; k < per_station; ++k)
        records.push_back(testing::MadeUpResult("2026-12-11 10:00:00"));
      store.Add(records, true);
    }
    state.ResumeTiming();

    std::vector<std::unique_ptr<ResultsSender>> senders;
    for (const std::string& path : paths) {
      senders.push_back(std::make_unique<ResultsSender>(
          [path] { return SqliteDatabase::Open(path); },
          [](const std::string& conninfo) { return PostgresDatabase::Connect(conninfo); },
          nullptr));
      senders.back()->SetServer(server);
    }
    for (auto& sender : senders) {
      if (!sender->WaitUntilSent(300s)) state.SkipWithError("not all sent");
    }
    state.PauseTiming();
    senders.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * stations * per_station);
}
BENCHMARK(BM_FiftyStationsSend)->Args({50, 200})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace mqt

BENCHMARK_MAIN();
