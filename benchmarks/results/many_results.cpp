// Writes N made-up results into a station's results file, as a line's year
// of tests would leave it: units of four models over a year, one in ten
// retested, for the memory measure of `mouse-quality-results` (see
// scripts/bench-results-memory.sh).
//   make_many_results FILE N
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "results/results_store.h"
#include "results/sqlite_database.h"
#include "support/result_records.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_many_results FILE N\n");
    return 2;
  }
  const long long count = std::atoll(argv[2]);
  auto db = mqt::SqliteDatabase::Open(argv[1]);
  mqt::ResultsStore store(*db);
  const char* const models[] = {"Kestrel K2", "Kestrel K3", "Merlin M1", "Merlin M2"};
  std::vector<mqt::ResultRecord> batch;
  long long unit = 0;
  for (long long k = 0; k < count; ++k) {
    const bool retest = k % 10 == 9;
    if (!retest) ++unit;
    const long long minute = k % (365LL * 24 * 60);
    char started[32];
    std::snprintf(started, sizeof started, "2026-%02lld-%02lld %02lld:%02lld:00",
                  1 + (minute / (28 * 24 * 60)) % 12, 1 + (minute / (24 * 60)) % 28,
                  (minute / 60) % 24, minute % 60);
    char serial[32];
    std::snprintf(serial, sizeof serial, "K-%08lld", unit);
    const int score = static_cast<int>(40 + (k * 37) % 59);
    mqt::ResultRecord record = mqt::testing::MadeUpResult(started, score, serial, models[unit % 4],
                                                          score >= 60 ? "PASS" : "FAIL");
    record.production.retest = retest;
    batch.push_back(std::move(record));
    if (batch.size() == 10000 || k + 1 == count) {
      store.Add(batch);
      batch.clear();
    }
  }
  return 0;
}
