#pragma once

#include "base/file_store.h"
#include "base/retry_clock.h"

namespace mqt {

// The device steps' files on the host: system paths mapped by ResolveHostPath,
// read by ReadTextFile, replaced whole by WriteFileAtomically.
class HostFileStore : public FileStore {
 public:
  bool Exists(const std::string& path) override;
  FileRead Read(const std::string& path) override;
  bool Write(const std::string& path, std::string_view bytes, std::string& error) override;
};

// The monotonic clock; Sleep blocks the calling thread.
class SteadyRetryClock : public RetryClock {
 public:
  std::chrono::milliseconds Now() override;
  void Sleep(std::chrono::milliseconds duration) override;
};

}  // namespace mqt
