/*
 * Maps each path of the device steps through ResolveHostPath before touching the host's files.
 * Reads go through ReadTextFile with its size cap, and writes replace the whole file through
 * WriteFileAtomically. SteadyRetryClock gives retry loops monotonic milliseconds and blocking
 * sleeps.
 */
#include "platform/driver_setup/host_file_store.h"

#include <filesystem>
#include <system_error>
#include <thread>

#include "base/atomic_file.h"
#include "platform/driver_setup/text_file.h"
#include "platform/paths.h"

namespace mqt {

bool HostFileStore::Exists(const std::string& path) {
  std::error_code error;
  // symlink_status does not follow a link, so a dangling link counts as present. Any error other
  // than not-found also counts as present.
  return std::filesystem::symlink_status(std::filesystem::path(ResolveHostPath(path)), error)
             .type() != std::filesystem::file_type::not_found;
}

FileRead HostFileStore::Read(const std::string& path) {
  return ReadTextFile(std::filesystem::path(ResolveHostPath(path)));
}

bool HostFileStore::Write(const std::string& path, std::string_view bytes, std::string& error) {
  return WriteFileAtomically(std::filesystem::path(ResolveHostPath(path)), bytes, &error);
}

std::chrono::milliseconds SteadyRetryClock::Now() {
  // steady_clock's epoch is unspecified, so only differences between two Now values mean anything.
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyRetryClock::Sleep(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

}  // namespace mqt
