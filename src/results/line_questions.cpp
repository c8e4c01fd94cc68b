#include "results/line_questions.h"

namespace mqt {

LineQuestions::LineQuestions(ServerConnector connect)
    : connect_(std::move(connect)), thread_([this] { Run(); }) {}

LineQuestions::~LineQuestions() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    questions_.clear();
  }
  changed_.notify_all();
  {
    std::lock_guard lock(server_mutex_);
    if (server_) server_->Cancel();
  }
  thread_.join();
}

void LineQuestions::SetServer(const std::string& conninfo) {
  std::lock_guard lock(mutex_);
  conninfo_ = conninfo;
}

void LineQuestions::Ask(const std::string& serial, Answer answer) {
  {
    std::lock_guard lock(mutex_);
    questions_.emplace_back(serial, std::move(answer));
  }
  changed_.notify_all();
}

void LineQuestions::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !questions_.empty(); });
    if (stopping_) return;
    auto [serial, answer] = std::move(questions_.front());
    questions_.pop_front();
    const std::string conninfo = conninfo_;
    lock.unlock();
    std::string why;
    const std::optional<bool> tested = Question(conninfo, serial, why);
    if (answer) answer(serial, tested, why);
    lock.lock();
  }
}

std::optional<bool> LineQuestions::Question(const std::string& conninfo, const std::string& serial,
                                            std::string& why) {
  if (conninfo.empty()) {
    why = "no line server is set";
    return std::nullopt;
  }
  try {
    if (!server_ || server_conninfo_ != conninfo) {
      std::unique_ptr<SqlDatabase> connected = connect_(conninfo);
      {
        std::lock_guard lock(server_mutex_);
        server_ = std::move(connected);
      }
      server_conninfo_ = conninfo;
      // A locked or busy table answers late or not at all: the station
      // decides itself rather than wait.
      server_->Run("SET statement_timeout = " + std::to_string(kStatementLimit.count()));
      server_->Run("SET lock_timeout = " + std::to_string(kStatementLimit.count()));
    }
    // Only a PASS or FAIL is a test of the unit.
    const std::vector<SqlRow> rows = server_->Run(
        "SELECT count(*) FROM results WHERE serial = $1 "
        "AND production_verdict IN ('PASS', 'FAIL')",
        {serial});
    return !rows.empty() && rows[0][0] && *rows[0][0] != "0";
  } catch (const SqlError& error) {
    // Connected afresh for the next question.
    std::lock_guard lock(server_mutex_);
    server_.reset();
    why = error.what();
    return std::nullopt;
  }
}

}  // namespace mqt
