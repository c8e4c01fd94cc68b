/*
 * Runs the sender's background loop: the constructor starts a thread in Run, which copies the
 * connection string under mutex_, runs Pass without that lock, then waits on changed_ for the
 * delay Pass returns or until woken or stopping. Pass opens the station's file, connects and
 * migrates the server when the string changed or the connection was dropped, sends the unsent
 * results batch by batch through SendBatch, and publishes a SenderStatus. Errors from the
 * station's file arrive wrapped as LocalFailure and are kept apart from the server's, whose
 * failure kind picks the state and the wait. server_mutex_ guards server_ and cancelable_ so the
 * destructor can cancel a blocked statement from its own thread.
 */
#include "results/results_sender.h"

#include <algorithm>
#include <vector>

#include "results/result_time.h"
#include "results/results_store.h"

namespace mqt {
namespace {

// A failure of the station's own file, told apart from the server's: the
// two need different words and different waits.
class LocalFailure : public SqlError {
 public:
  // A copy of the SqlError, so failure() and what() carry over; only the type marks it as the
  // station's.
  explicit LocalFailure(const SqlError& error) : SqlError(error) {}
};

// Rethrows any SqlError from step as LocalFailure. One that is already a LocalFailure passes
// through as it is. The return type follows step's, so this serves both void and value-returning
// steps.
template <typename Step>
auto OnLocal(Step&& step) {
  try {
    return step();
  } catch (const LocalFailure&) {
    throw;
  } catch (const SqlError& error) {
    throw LocalFailure(error);
  }
}

}  // namespace

ResultsSender::ResultsSender(LocalOpener open_local, ServerConnector connect, StatusSink on_status,
                             Timing timing)
    : open_local_(std::move(open_local)),
      connect_(std::move(connect)),
      on_status_(std::move(on_status)),
      timing_(timing) {
  thread_ = std::thread([this] { Run(); });
}

ResultsSender::~ResultsSender() {
  {
    std::lock_guard lock(mutex_);
    // Set under mutex_ so that Run's wait predicate sees it.
    stopping_ = true;
  }
  changed_.notify_all();
  {
    // A statement waiting on the server (a lock another holds) gives up now:
    // the station closes within its connection's limit at most.
    std::lock_guard lock(server_mutex_);
    // Checked and cancelled under server_mutex_, so the pass cannot reset server_ between the
    // check and the call.
    if (cancelable_ != nullptr) cancelable_->Cancel();
  }
  // After the cancel, the pass ends early (the batch loop checks stopping_) and Run's loop exits.
  thread_.join();
}

void ResultsSender::SetServer(const std::string& conninfo) {
  {
    std::lock_guard lock(mutex_);
    // The same string starts no pass.
    if (conninfo == conninfo_) return;
    conninfo_ = conninfo;
    woken_ = true;
  }
  changed_.notify_all();
}

void ResultsSender::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  changed_.notify_all();
}

SenderStatus ResultsSender::Status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

bool ResultsSender::WaitUntilSent(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // woken_ false means no pass is due, and passing_ false means none is running, so the status is
  // the latest pass's. After Wake this stays false until a later pass ends Sent with 0 pending.
  return changed_.wait_for(lock, timeout, [this] {
    return !woken_ && !passing_ && status_.state == SendState::Sent && status_.pending == 0;
  });
}

void ResultsSender::Publish(const SenderStatus& status) {
  {
    std::lock_guard lock(mutex_);
    // An unchanged status notifies no one, so on_status_ runs only on a change.
    if (status == status_) return;
    status_ = status;
  }
  changed_.notify_all();
  // Called outside mutex_, so the sink may call Status() without deadlocking on the non-recursive
  // mutex.
  if (on_status_) on_status_(status);
}

void ResultsSender::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // Cleared before the pass: a Wake during the pass sets it again, and the wait below returns at
    // once.
    woken_ = false;
    passing_ = true;
    const std::string conninfo = conninfo_;
    // Unlocked for the pass, so SetServer, Wake and Status do not wait on the network.
    lock.unlock();
    const std::optional<std::chrono::milliseconds> wait = Pass(conninfo);
    lock.lock();
    passing_ = false;
    // Lets WaitUntilSent recheck now that passing_ is false.
    changed_.notify_all();
    const auto woken = [this] { return stopping_ || woken_; };
    if (wait) {
      changed_.wait_for(lock, *wait, woken);
    } else {
      changed_.wait(lock, woken);
    }
  }
}

std::optional<std::chrono::milliseconds> ResultsSender::Pass(const std::string& conninfo) {
  if (conninfo.empty()) {
    // Nothing to send: the station's file is the session's to report.
    {
      std::lock_guard lock(server_mutex_);
      cancelable_ = nullptr;
      server_.reset();
    }
    Publish({SendState::Off, 0, ""});
    return std::nullopt;
  }
  std::int64_t pending = 0;
  std::unique_ptr<ResultsStore> local;
  try {
    // Opened for each pass: the file at the path may have been made anew.
    local_ = open_local_();
    local = std::make_unique<ResultsStore>(*local_);
    pending = local->UnsentCount();
  } catch (const SqlError& error) {
    local_.reset();
    Publish({SendState::Failed, 0, error.what()});
    // A failing station file is retried at last_retry, with no doubling.
    return timing_.last_retry;
  }
  const auto drop_server = [this] {
    std::lock_guard lock(server_mutex_);
    cancelable_ = nullptr;
    server_.reset();
  };
  // A new string drops the old connection and resets the backoff, so its first failure waits
  // first_retry.
  if (server_conninfo_ != conninfo) {
    drop_server();
    retry_ = std::chrono::milliseconds(0);
  }

  try {
    if (!server_) {
      // Recorded before connecting: if connect_ throws, server_ stays null, the next pass with the
      // same string connects again, and the backoff is not reset.
      server_conninfo_ = conninfo;
      std::unique_ptr<SqlDatabase> connected = connect_(conninfo);
      {
        std::lock_guard lock(server_mutex_);
        server_ = std::move(connected);
        cancelable_ = server_.get();
      }
      ResultsStore created(*server_);  // creates or migrates the server's tables
      // A new connection: what was set aside is tried again.
      OnLocal([&] { local->RetryRefused(); });
      refused_tried_ = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - refused_tried_ >= timing_.retry_refused) {
      OnLocal([&] { local->RetryRefused(); });
      refused_tried_ = std::chrono::steady_clock::now();
    }
    ResultsStore server(*server_);
    for (;;) {
      // Unsent leaves out results that were marked sent or set aside, so each turn gets new ones
      // and the loop ends.
      const std::vector<ResultRecord> batch = OnLocal([&] { return local->Unsent(timing_.batch); });
      if (batch.empty()) break;
      Publish({SendState::Sending, pending, ""});
      SendBatch(*local, server, batch);
      pending = OnLocal([&] { return local->UnsentCount(); });
      // A setting changed or the station closing ends the batches early.
      std::lock_guard lock(mutex_);
      // A zero wait makes Run start a new pass at once, or exit when stopping.
      if (stopping_ || conninfo_ != conninfo) return std::chrono::milliseconds(0);
    }
    retry_ = std::chrono::milliseconds(0);
    const std::vector<RefusedResult> refused = OnLocal([&] { return local->Refused(); });
    Publish({SendState::Sent, pending, "", static_cast<std::int64_t>(refused.size()),
             refused.empty() ? std::string() : refused.front().reason});
    // With results still set aside, the next pass comes after retry_refused so they are retried;
    // otherwise it waits for a Wake.
    return refused.empty() ? std::nullopt : std::optional(timing_.retry_refused);
  } catch (const LocalFailure& error) {
    local_.reset();
    Publish({SendState::Failed, pending, error.what()});
    return timing_.last_retry;
  } catch (const SqlError& error) {
    // Every server error drops the connection, so the next pass reconnects and migrates again.
    drop_server();
    switch (error.failure()) {
      case SqlFailure::BadSetting:
        Publish({SendState::BadSetting, pending, error.what()});
        return std::nullopt;
      case SqlFailure::Refused:
        Publish({SendState::Refused, pending, error.what()});
        return timing_.last_retry;
      case SqlFailure::Statement:
      case SqlFailure::Damaged:
        Publish({SendState::Failed, pending, error.what()});
        return timing_.last_retry;
      case SqlFailure::Unreachable:
        break;
    }
    // With the default Timing the waits are 1000, 2000, 4000, 8000 and 16000 ms, then 30000 from
    // there on.
    retry_ = retry_.count() == 0 ? timing_.first_retry : std::min(retry_ * 2, timing_.last_retry);
    Publish({SendState::Waiting, pending, error.what()});
    return retry_;
  }
}

void ResultsSender::SendBatch(ResultsStore& local, ResultsStore& server,
                              const std::vector<ResultRecord>& batch) {
  try {
    server.Add(batch);
  } catch (const SqlError& error) {
    // Only a Statement failure can be about the content; the others reach Pass.
    if (error.failure() != SqlFailure::Statement) throw;
    if (batch.size() == 1) {
      OnLocal([&] { local.Refuse(batch.front(), error.what(), UtcNowText()); });
      return;
    }
    // One result of the batch, or more, is refused for what it holds: each
    // on its own, the good ones sent, the others set aside.
    for (const ResultRecord& record : batch) {
      try {
        server.Add({record});
      } catch (const SqlError& one) {
        if (one.failure() != SqlFailure::Statement) throw;
        OnLocal([&] { local.Refuse(record, one.what(), UtcNowText()); });
        continue;
      }
      // Marked one by one, so a failure later in the loop leaves those already sent unmarked no
      // more.
      OnLocal([&] { local.MarkSent({record}); });
    }
    return;
  }
  // If this marking fails, the batch is sent again later, and the server's ON CONFLICT skips what
  // it has.
  OnLocal([&] { local.MarkSent(batch); });
}

std::optional<std::string> SendProblemTeller::ToTell(const SenderStatus& status) {
  switch (status.state) {
    case SendState::BadSetting:
    case SendState::Refused:
    case SendState::Failed:
      // The same cause twice in a row is told once.
      if (told_ == status.cause) return std::nullopt;
      told_ = status.cause;
      return status.cause;
    case SendState::Off:
    case SendState::Sent:
      // Working again: the same problem is told anew if it comes back.
      told_.reset();
      return std::nullopt;
    case SendState::Sending:
    case SendState::Waiting:
      // Leaves told_ as it is, so a problem does not repeat across a Waiting or Sending state in
      // between.
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace mqt
