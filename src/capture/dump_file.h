#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/atomic_file.h"
#include "capture/continue_dump.h"

namespace mqt {

// The file beside the dump that a running capture writes: "<dump>.part"
// ("<dump>.2.part" ... for a second capture of the same dump running at once).
inline constexpr std::string_view kDumpPartSuffix = ".part";

// Where a dump ended up.
struct DumpSaveResult {
  // The dump written, "" when none could be.
  std::string written_path;
  // One "dump path: reason" per place that failed, in order tried.
  std::vector<std::string> failures;
  // A part file that holds the lines written before a failure, "" if none.
  std::string kept_part;
  // The capture dumped no line: no file was made and the old dump stands.
  bool nothing_captured = false;
};

// The continuous capture's dump file, written while the capture runs. Its
// lines, each ended by CR LF (8-bit text, no byte-order mark), go into the
// part file beside the dump in blocks: written out when a block is full, when
// a second has passed, or when the owner says the mouse is quiet, and synced
// to the disk at most once a second, so memory stays flat however long the
// capture runs and a crash or a power cut keeps what was captured; on a full
// disk the part file keeps the whole blocks written before. Only
// Finish() puts the part file in the dump's place: until then, and after any
// failure (a full disk), the previous dump stays whole. The part file is the
// temporary of an AtomicFileWriter (base/atomic_file.h), named so that what a
// crash leaves can be found.
//
// Only a regular file is written or replaced: a named pipe, a folder or a
// device standing where the dump or its part file should go is said, never
// waited on or replaced, and the next dump path takes the lines.
//
// Used by one thread at a time (the capture thread).
class DumpFileWriter {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kBlockSize = 64 * 1024;
  static constexpr std::chrono::seconds kLongestHeld{1};

  // `dump_paths`: host paths for the dump, tried in order until a part file
  // can be created beside one, so a capture is not lost for want of a folder.
  explicit DumpFileWriter(std::vector<std::string> dump_paths,
                          std::function<Clock::time_point()> now = Clock::now);
  // Closes an unfinished part file and leaves it where it is.
  ~DumpFileWriter();
  DumpFileWriter(const DumpFileWriter&) = delete;
  DumpFileWriter& operator=(const DumpFileWriter&) = delete;

  // The lines of one record. The part file is created with the first.
  void Add(const DumpEntry& entry);
  // Writes out the lines held so far.
  void Flush();
  // The capture has ended: writes the rest, syncs the part file and renames
  // it to the dump, which it replaces. A capture without a line makes no file
  // and leaves the old dump as it is. Call once.
  DumpSaveResult Finish();

 private:
  bool Open();
  void WriteOut();
  void Fail();

  std::vector<std::string> dump_paths_;
  std::function<Clock::time_point()> now_;
  std::string block_;
  std::unique_ptr<AtomicFileWriter> file_;  // the part file, once created
  std::size_t chosen_ = 0;                  // index of the dump path the part file lies beside
  std::string part_;
  bool failed_ = false;
  bool any_line_ = false;
  Clock::time_point last_write_;
  Clock::time_point last_sync_;
  DumpSaveResult result_;
};

// A part file that a capture left unfinished (the station or the computer
// stopped) and where its lines are kept now.
struct KeptPart {
  std::string part;     // where it lay
  std::string kept_as;  // its dated name, "" when it could not be kept
  std::string failure;  // why not, "" when kept
};

// Gives every part file beside the dumps ("<dump>.part", "<dump>.N.part") a
// dated name of its own beside the dump, "<stem>-interrupted-<date>_<time>
// <extension>" from its last write ("MouseData-interrupted-2026-12-11_14-03-
// 22.txt", then "...-2.txt" where that is taken), so the next capture, which
// empties its part file, never wipes what the interrupted one captured. An
// empty part holds nothing and is removed; anything that is not a regular
// file is left alone. Call at start-up, before any capture runs.
std::vector<KeptPart> KeepInterruptedParts(const std::vector<std::string>& dump_paths);

}  // namespace mqt
