#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/capture_recording.h"
#include "base/recording_reader.h"

namespace mqt {

// Reads a capture recording report by report, so a recording of any length
// costs the memory of one line. The comment block before the header is read
// with the header: kept whole (comments()), or handed line by line to a
// CommentSink and not kept, so a block of any length costs one line too.
//
//   CaptureRecordingReader reader(in, "swing.csv");
//   RecordedReport report;
//   while (reader.Next(report)) Use(report);
//   if (!reader.error().empty()) Fail(reader.error());
class CaptureRecordingReader final : public RecordingReader {
 public:
  // A line longer than this is no line of a recording.
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  // One comment line as it is read: its number in the file and its text
  // without the leading '#'.
  using CommentSink = std::function<void(std::uint64_t line, std::string_view text)>;

  // `name` begins every error message (the file name, shown printable). With
  // a sink, comment lines go there and comments() stays empty.
  CaptureRecordingReader(std::istream& in, std::string_view name, CommentSink sink = {});

  // Reads the comment block and the header line, once; Next calls it when
  // it has not run. False on an error.
  bool ReadHeader() override;
  // The comment block, each line without its leading '#' (without a sink).
  const std::vector<std::string>& comments() const override { return comments_; }

  // The next report: true with `report` set; false at the end of the
  // recording or at an error, which error() then tells.
  bool Next(RecordedReport& report) override;

  // "" while all is well, otherwise "<name>:<line>: <what is wrong>".
  const std::string& error() const override { return error_; }
  // Number of the line read last, counting from 1.
  std::uint64_t line_number() const { return line_number_; }

 private:
  // The next line without its end in `line_`; false at the end or an error.
  bool NextLine();
  bool Fail(std::uint64_t line, const std::string& what);

  std::istream& in_;
  std::string name_;
  std::unique_ptr<char[]> block_;  // getline's buffer, allocated once
  std::string line_;
  CommentSink sink_;
  std::vector<std::string> comments_;
  std::string error_;
  std::uint64_t line_number_ = 0;
  bool header_read_ = false;
  bool failed_ = false;
};

}  // namespace mqt
