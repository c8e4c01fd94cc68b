/*
 * Runs each results query on its own thread so that Read does not wait on the database. Each Read
 * cancels every older reading, joins and drops the ones that have finished, and starts a new one.
 * Each Reading's mutex guards its cancelled and done flags and the db pointer through which Cancel
 * stops a running statement.
 */
#include "results/results_reader.h"

namespace mqt {

ResultsReader::~ResultsReader() {
  // All readings are cancelled before any is joined, so their statements stop together instead of
  // one after another.
  for (const std::shared_ptr<Reading>& reading : readings_) Cancel(*reading);
  for (const std::shared_ptr<Reading>& reading : readings_) reading->thread.join();
}

void ResultsReader::Cancel(Reading& reading) {
  std::lock_guard lock(reading.mutex);
  reading.cancelled = true;
  // This runs under the lock, so db cannot be cleared between the check and the call. While open()
  // is still running, db is null and only the flag stops the reading.
  if (reading.db != nullptr) reading.db->Cancel();
}

void ResultsReader::Read(Opener open, ResultFilter filter, Answer answer) {
  // The older reads are moot; those that have ended are let go.
  for (auto it = readings_.begin(); it != readings_.end();) {
    Cancel(**it);
    bool done = false;
    {
      std::lock_guard lock((*it)->mutex);
      done = (*it)->done;
    }
    // Only finished readings are joined, so Read does not block on a running query.
    if (done) {
      (*it)->thread.join();
      it = readings_.erase(it);
    } else {
      ++it;
    }
  }
  auto reading = std::make_shared<Reading>();
  readings_.push_back(reading);
  reading->thread = std::thread(
      [reading, open = std::move(open), filter = std::move(filter), answer = std::move(answer)] {
        std::vector<ResultRecord> records;
        std::string error;
        try {
          std::unique_ptr<SqlDatabase> db = open();
          bool go = false;
          {
            std::lock_guard lock(reading->mutex);
            // Checking the flag and publishing db under one lock means a Cancel either reaches db
            // or has already stopped the Select.
            go = !reading->cancelled;
            if (go) reading->db = db.get();
          }
          if (go) records = ResultsStore(*db).Select(filter);
          // db is cleared while it is still alive; this lock is released before db is destroyed at
          // the end of the try block.
          std::lock_guard lock(reading->mutex);
          reading->db = nullptr;
        } catch (const SqlError& failure) {
          std::lock_guard lock(reading->mutex);
          reading->db = nullptr;
          error = failure.what();
        }
        bool cancelled = false;
        {
          std::lock_guard lock(reading->mutex);
          cancelled = reading->cancelled;
        }
        // answer runs on this worker thread, with no records and the error text after an SqlError;
        // a reading cancelled by this point is not answered.
        if (!cancelled) answer(std::move(records), std::move(error));
        std::lock_guard lock(reading->mutex);
        reading->done = true;
      });
}

}  // namespace mqt
