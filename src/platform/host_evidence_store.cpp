/*
 * Keeps test evidence under one data folder. SaveRecording writes each recording under a name no
 * existing file has, numbering the name on a collision. Results go to a CSV log, which is read
 * whole under a cap and extended one line at a time through AppendLogLine. A failure comes back as
 * the reason in StoreResult, prefixed by the printable path.
 */
#include "platform/host_evidence_store.h"

#include "base/atomic_file.h"
#include "base/printable_text.h"

namespace mqt {
namespace {

// More tests of one mouse within one second than this are no real case.
constexpr int kMaxNameTries = 1000;

// Number 1 keeps the name, and any other number goes before the last dot: "m.csv" with 3 gives
// "m_3.csv", and "m" gives "m_3".
std::string NumberedName(const std::string& file_name, int number) {
  if (number == 1) return file_name;
  const std::size_t dot = file_name.rfind('.');
  const std::string stem = dot == std::string::npos ? file_name : file_name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : file_name.substr(dot);
  return stem + "_" + std::to_string(number) + extension;
}

StoreResult Failure(const std::string& path, const std::string& reason) {
  return {{}, PrintableText(path) + ": " + reason};
}

}  // namespace

HostEvidenceStore::HostEvidenceStore(std::string data_folder)
    : data_folder_(std::move(data_folder)) {
  // Ensures a trailing slash so folder plus name concatenates. An empty folder stays empty, so
  // paths become relative.
  if (!data_folder_.empty() && data_folder_.back() != '/') data_folder_ += '/';
}

StoreResult HostEvidenceStore::SaveRecording(const std::string& file_name, std::string_view bytes) {
  const std::string folder = RecordingsFolder();
  // Only kNameTaken moves on to the next number; any other failure ends the loop at once.
  for (int number = 1; number <= kMaxNameTries; ++number) {
    const std::string name = NumberedName(file_name, number);
    std::string error;
    switch (WriteNewFileAtomically(folder + name, bytes, &error)) {
      case NewFileWrite::kWritten:
        return {name, {}};
      case NewFileWrite::kFailed:
        return {{}, error};
      case NewFileWrite::kNameTaken:
        break;
    }
  }
  // Reported against the unnumbered name.
  return Failure(folder + file_name, "every name of this kind is taken");
}

FileRead HostEvidenceStore::ReadResults() const {
  // A line a test: years of a busy line stay far below this.
  constexpr std::size_t kLargestLog = std::size_t{1} << 30;
  return ReadRegularFile(ResultsLogPath(), kLargestLog);
}

StoreResult HostEvidenceStore::AppendResult(std::string_view header, std::string_view line) {
  return AppendLogLine(ResultsLogPath(), header, line);
}

StoreResult AppendLogLine(const std::string& path, std::string_view header, std::string_view line) {
  std::string error;
  // On success, the path fills the first field of StoreResult.
  if (!AppendToFileAtomically(path, header, line, &error)) return {{}, error};
  return {path, {}};
}

}  // namespace mqt
