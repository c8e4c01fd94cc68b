#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "results/results_store.h"
#include "results/sql_database.h"

namespace mqt {

// Where sending stands, for the operator.
enum class SendState {
  Off,         // no server is set: results stay on the station
  Sent,        // the server has every result the station stored
  Sending,     // results are on their way
  Waiting,     // the server cannot be reached; tried again and again
  BadSetting,  // the connection string cannot work: waits for a new one
  Refused,     // the server refused the login: tried again now and then
  Failed,      // the server or the station's file turned a statement down
};

struct SenderStatus {
  SendState state = SendState::Off;
  std::int64_t pending = 0;  // results stored and not yet on the server
  std::string cause = {};    // the database's own words, for every state but Off and Sent
  // Results the server refused for their content, set aside (counted in
  // `pending` too), and the server's words for the first of them.
  std::int64_t refused = 0;
  std::string refused_cause = {};
  bool operator==(const SenderStatus&) const = default;
};

// Sends the station's stored results to the line's server in the background.
// Each result is stored on the station first (marked to be sent), then sent
// in batches; a batch the server took is unmarked. The server keys results by
// their UUID, so a batch sent again after a lost answer adds nothing. A
// server that is away is tried again after a wait that doubles up to a
// limit; a refused login is tried again at that limit; a connection string
// that cannot work waits for another. A batch the server turns down for what
// it holds is sent again one result at a time: a result refused for its
// content is set aside with the server's words and the rest go on; what was
// set aside is sent again with each new connection and every hour, in case
// the cause was mended. Closing cancels a statement that waits on the server.
class ResultsSender {
 public:
  using LocalOpener = std::function<std::unique_ptr<SqlDatabase>()>;
  using ServerConnector = std::function<std::unique_ptr<SqlDatabase>(const std::string& conninfo)>;
  using StatusSink = std::function<void(const SenderStatus&)>;

  struct Timing {
    std::chrono::milliseconds first_retry{1000};
    std::chrono::milliseconds last_retry{30000};
    std::int64_t batch = 100;
    // How often results set aside are tried again on a working connection.
    std::chrono::milliseconds retry_refused{3'600'000};
  };

  // `on_status` runs on the sender's thread each time the status changes.
  ResultsSender(LocalOpener open_local, ServerConnector connect, StatusSink on_status,
                Timing timing);
  ResultsSender(LocalOpener open_local, ServerConnector connect, StatusSink on_status)
      : ResultsSender(std::move(open_local), std::move(connect), std::move(on_status), Timing{}) {}
  // Stops the thread: what is not sent yet stays marked on the station.
  ~ResultsSender();
  ResultsSender(const ResultsSender&) = delete;
  ResultsSender& operator=(const ResultsSender&) = delete;

  // The line's server ("" for none); a change takes effect at once.
  void SetServer(const std::string& conninfo);
  // A result was stored: send it.
  void Wake();
  SenderStatus Status() const;
  // Waits until nothing is pending on a working connection, or the time is
  // up; true when sent.
  bool WaitUntilSent(std::chrono::milliseconds timeout);

 private:
  void Run();
  // One pass: connect, migrate and send what is pending. Returns how long to
  // wait before the next pass (nullopt: until woken).
  std::optional<std::chrono::milliseconds> Pass(const std::string& conninfo);
  void Publish(const SenderStatus& status);

  LocalOpener open_local_;
  ServerConnector connect_;
  StatusSink on_status_;
  Timing timing_;

  // Sends one batch; a result the server refuses for its content is set
  // aside. Throws what is not about one result.
  void SendBatch(ResultsStore& local, ResultsStore& server, const std::vector<ResultRecord>& batch);

  std::unique_ptr<SqlDatabase> local_;
  std::unique_ptr<SqlDatabase> server_;
  std::chrono::steady_clock::time_point refused_tried_;
  // The server connection as the closing thread may cancel it.
  std::mutex server_mutex_;
  SqlDatabase* cancelable_ = nullptr;
  std::string server_conninfo_;  // what server_ was opened with
  std::chrono::milliseconds retry_{0};

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string conninfo_;
  bool woken_ = false;
  bool passing_ = false;  // a pass runs: the status may be out of date
  bool stopping_ = false;
  SenderStatus status_;
  std::thread thread_;
};

// Tells each problem of the sender once: a bad connection string, a refused
// login or a failed statement, until sending works again or the cause
// changes. A server that is away is no problem to tell; the pending count
// shows it.
class SendProblemTeller {
 public:
  // The cause to tell now, if any.
  std::optional<std::string> ToTell(const SenderStatus& status);

 private:
  std::optional<std::string> told_;
};

}  // namespace mqt
