#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mqt {

// Writes all of `bytes` to the open file `fd`, going on after a partial
// write or a signal. False with errno set when the file takes no more.
bool WriteAllBytes(int fd, std::string_view bytes);

// How a finished file takes its name.
enum class FilePlacing {
  kReplace,  // renamed over the regular file there, which keeps its mode
  kNew,      // linked to a free name only: never replaces what appeared meanwhile
};

// What became of a file written through AtomicFileWriter.
enum class NewFileWrite { kWritten, kNameTaken, kFailed };

// Every file the station writes goes through here: settings, the driver
// set-up state, INF files, the device list, recordings, the continuous dump.
// The bytes go into a temporary file beside the file, which takes the file's
// name only once it is whole and on the disk, so a reader sees the old file or
// the new one, never a part, and a crash or a power cut leaves no half-written
// file in its place. A new file gets the mode the caller's umask allows; a
// replaced file keeps its own. Only a regular file is ever replaced: a folder,
// a named pipe or a device at the name stays as it is, and nothing ever waits
// on a pipe.
//
// Used by one thread at a time.
class AtomicFileWriter {
 public:
  struct Options {
    FilePlacing placing = FilePlacing::kReplace;
    // The temporary file's name. Empty: a name no other file has, beside the
    // file ("<file>.XXXXXX"), removed when the writer ends without Commit().
    // Given (the continuous dump's part file): that file, emptied at Open()
    // and left on the disk when the writer ends without Commit(), so what was
    // written before a crash can be found.
    std::string temporary;
    // Creates the file's folder when it is missing.
    bool create_folder = true;
    // The mode of a file made anew, before the umask; a file replaced keeps
    // its own. 0600 for one that may hold a secret.
    unsigned new_file_mode = 0666;
  };

  explicit AtomicFileWriter(std::string path);
  AtomicFileWriter(std::string path, Options options);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the temporary file. False, with error(), when the file cannot be
  // written: its folder refuses, something other than a regular file stands at
  // its name or the temporary's, a read-only file would be replaced, or (for
  // FilePlacing::kNew) the name is taken.
  bool Open();
  // Appends `bytes` to the temporary file, opening it first when needed.
  // False after any failure (a full disk): what it wrote of `bytes` is taken
  // back, so the file ends where the last whole Write ended, and nothing more
  // is written then.
  bool Write(std::string_view bytes);
  // Puts what has been written so far on the disk.
  bool Sync();
  // Syncs and closes the temporary file and gives it the file's name. After
  // a failure the file at the name is as it was; a given temporary is kept.
  NewFileWrite Commit();

  const std::string& path() const { return path_; }
  // The temporary file's path; "" before Open().
  const std::string& temporary() const { return temporary_; }
  bool failed() const { return !error_.empty(); }
  // "<path>: <reason>" after a failure, "" before; the path is the file's, or
  // the given temporary's when that is what refused.
  const std::string& error() const { return error_; }
  // The reason alone, "" before a failure.
  const std::string& reason() const { return reason_; }

 private:
  bool Fail(const std::string& path, const std::string& reason);
  bool CreateTemporary();
  void Discard();

  std::string path_;
  Options options_;
  std::string temporary_;
  int fd_ = -1;
  bool replaces_ = false;  // a regular file is at the name and keeps its mode
  unsigned mode_ = 0;      // that file's mode
  bool committed_ = false;
  bool name_taken_ = false;  // FilePlacing::kNew found its name taken
  std::string error_;
  std::string reason_;
};

// The whole of `bytes` as the file at `path`, replacing a regular file there.
// False, with "<path>: <reason>" in `error` when given, when it could not be.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// WriteFileAtomically for a file that must not replace another: kNameTaken
// when something is at `path` already (or appears there while writing), and
// nothing is written then.
NewFileWrite WriteNewFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    std::string* error = nullptr);

// WriteFileAtomically of the lines, each ended by LF.
bool WriteTextFileAtomically(const std::filesystem::path& path,
                             const std::vector<std::string>& lines, std::string* error = nullptr);

// Adds `line` at the end of the log file at `path`, which several stations
// may share: under an exclusive lock, `header` first when the file is empty or
// new, on a line of its own when the last one lacks its end, synced. The line
// is there whole or not at all: a part written before a failure (a full disk)
// is taken back. False, with "<path>: <reason>" in `error`, when it could not
// be added. A log whose header is an earlier one (HeaderGrew) first gets
// `header` in its place, the file replaced whole under the lock; a writer
// that waited for the lock on the replaced file opens the new one.
// Whether `header` (its line end aside) is `first_line` with columns added at
// its end: the log's header from before those columns existed.
bool HeaderGrew(std::string_view first_line, std::string_view header);

bool AppendToFileAtomically(const std::string& path, std::string_view header, std::string_view line,
                            std::string* error = nullptr);

}  // namespace mqt
