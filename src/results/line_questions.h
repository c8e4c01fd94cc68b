#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "results/sql_database.h"

namespace mqt {

// Asks the line's server whether a serial was tested (PASS or FAIL) at any
// station of the line: on a thread of its own, with one connection kept
// between questions, the connection and every statement under a time limit,
// so a server that is away or slow costs the station only the answer.
class LineQuestions {
 public:
  using ServerConnector = std::function<std::unique_ptr<SqlDatabase>(const std::string& conninfo)>;
  // `tested` is none when there was no answer (no server set, no connection,
  // a statement that failed or took too long); `why` then says why.
  using Answer =
      std::function<void(const std::string& serial, std::optional<bool> tested, std::string why)>;

  // The longest a question's statement may run on the server.
  static constexpr std::chrono::milliseconds kStatementLimit{2000};

  explicit LineQuestions(ServerConnector connect);
  ~LineQuestions();
  LineQuestions(const LineQuestions&) = delete;
  LineQuestions& operator=(const LineQuestions&) = delete;

  // The line's server ("" for none); the next question uses it.
  void SetServer(const std::string& conninfo);
  // Asks; `answer` runs on the asker's thread once the server answered or
  // failed. Questions are answered in the order they were put.
  void Ask(const std::string& serial, Answer answer);

 private:
  void Run();
  std::optional<bool> Question(const std::string& conninfo, const std::string& serial,
                               std::string& why);

  ServerConnector connect_;
  std::unique_ptr<SqlDatabase> server_;
  std::string server_conninfo_;
  // The connection as the closing thread may cancel it.
  std::mutex server_mutex_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::string conninfo_;
  std::deque<std::pair<std::string, Answer>> questions_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace mqt
