#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "base/capture_record.h"

namespace mqt {

// A record as placement and the continuous dump take it: one report passed on
// as the mouse sent it, or the reports of one millisecond of a fast mouse
// combined. The mouse's own reports are CaptureRecords and never this type, so
// whatever keeps the original reports cannot take a combined one by mistake.
struct CombinedRecord {
  // dx and dy summed, stamped at the end of the millisecond; the text is that
  // of the last report in it.
  CaptureRecord record;
  // The reports it holds; 0 for a report passed on as it came. A
  // millisecond whose reports cancel out makes no record, as a 1000 Hz mouse
  // sends nothing when it has nothing to report.
  std::int64_t combined_reports = 0;
};

// What became of a capture's reports.
struct ReportCombining {
  // The mouse reported faster than a 1000 Hz mouse can, and from then on its
  // reports were combined per millisecond.
  bool combined = false;
  // Reports per second while it reported steadily; 0 unless combined.
  std::int64_t measured_rate_hz = 0;
  // Reports taken, and the records made of them (both counting those passed on).
  std::int64_t reports = 0;
  std::int64_t records = 0;

  friend bool operator==(const ReportCombining&, const ReportCombining&) = default;
};

// Finds a mouse that reports faster than once a millisecond and combines its
// reports, so the timeline sees what a 1000 Hz mouse would have reported:
// placement counts time in whole milliseconds, and reports less than half a
// millisecond apart would overwrite each other there.
//
// A mouse is fast once 17 successive reports (16 spacings, none backward, one
// counter frequency) span less than 12 ms: a typical spacing under 0.75 ms,
// which no mouse of 1000 reports per second or fewer can show. Reports
// stamped closer together than a quarter of the shortest slot were not sent
// that way but bunched by the host (a stall): such a run shows nothing. Until then each
// report is held only while it could still begin such a run (at most 12 ms of
// reports), and passed on unchanged in order, so a slower mouse's records are
// exactly its reports. From the moment a fast mouse is found, the held reports
// and all later ones are summed per millisecond; a record is stamped at the
// end of its millisecond, so records of successive milliseconds always lie a
// whole millisecond apart and none overwrites another.
//
// A mouse faster than 1000 Hz sends in the slots of its bus: every 125 us at
// 8000 Hz, 250 us at 4000 Hz, 500 us at 2000 Hz, all on one grid of 125 us.
// A poll with nothing to report sends nothing, so a fast mouse that starts
// slowly shows only some of its slots. The host stamps each report a little
// late, by a varying few tens of microseconds. Were the milliseconds cut at
// the counter's own, a report in the slot just before a cut would fall now
// into one millisecond and now into the next, and the sums would wobble where
// the hand moved evenly. So the cuts lie between two polls: the reports'
// place in their slots is followed over the latest 128, on the finest grid
// they keep to (125 us, or 250 or 500 us when their stamps scatter more than
// a finer grid bears), and the cut lies half a slot after where they sit. It
// moves with them as the bus's clock drifts against the counter, and stays
// between the same two slots as long as the mouse keeps to the grid, so every
// millisecond holds what a 1000 Hz mouse polled at one phase would report:
// the sum of the polls since its previous poll. The grid is looked at anew
// with every report, never fixed from one early run, so sparse slots at a
// slow start or a change of rate mid-test do not mislead it. Until the
// reports are seen to keep to a grid, the cuts lie on the counter's own
// milliseconds.
//
// One object per capture; plain logic, used by the capture threads and the
// command-line analyser alike, so both place the same records.
class ReportCombiner {
 public:
  // Reports in a run that shows a fast mouse, and the span they must beat.
  static constexpr std::size_t kRunReports = 17;
  static constexpr std::int64_t kRunMilliseconds = 12;
  // Spacings over which the report rate is measured once the mouse is fast,
  // and over which the reports' place in the slots is judged.
  static constexpr std::size_t kRateSpacings = 128;
  // The grids a fast mouse's polls lie on, in slots a millisecond: the
  // finest (125 us) first.
  static constexpr std::array<std::int64_t, 3> kGrids = {8, 4, 2};
  // Two reports closer than this share of the finest slot were bunched.
  static constexpr double kBunchedSlots = 0.25;

  // The next report of the capture, in the order read. Appends to `out` the
  // records that are complete (none, one or several).
  void Add(const CaptureRecord& report, std::vector<CombinedRecord>& out);
  // The capture has ended: appends every record still held.
  void Finish(std::vector<CombinedRecord>& out);
  // The device has been quiet for a while. A mouse that has already shown
  // itself slow (a report passed on) gets its held reports passed on now
  // rather than when it next moves, so a pause shows at once. Nothing else
  // changes: a fast mouse's open millisecond waits for its next report, so
  // the records never depend on when the device was read.
  void Quiet(std::vector<CombinedRecord>& out);

  const ReportCombining& combining() const { return combining_; }

 private:
  void PassOn(const CaptureRecord& report, std::vector<CombinedRecord>& out);
  // Rate and place in the slots, then the report's millisecond.
  void Track(const CaptureRecord& report);
  void Combine(const CaptureRecord& report, std::vector<CombinedRecord>& out);
  void CloseMillisecond(std::vector<CombinedRecord>& out);
  // `spacing`: from the report before on the same counter, -1 for none.
  void TrackSlots(const CaptureRecord& report, std::int64_t spacing);

  ReportCombining combining_;
  std::deque<CaptureRecord> held_;

  // The millisecond being combined.
  bool open_ = false;
  std::int64_t frequency_ = 0;
  std::int64_t millisecond_ = 0;
  std::int64_t millisecond_cut_ = 0;  // where its cut lay when it began
  std::int64_t dx_ = 0;
  std::int64_t dy_ = 0;
  std::int64_t count_ = 0;
  CaptureRecord last_;

  // Timestamps of the stretch being measured for the rate.
  std::deque<std::int64_t> stretch_;
  std::int64_t stretch_frequency_ = 0;
  double best_full_rate_ = 0;

  // Where the latest reports of the stretch sit in the slots of each grid:
  // unit vectors of their phase, in fixed point so that the sums never drift.
  using PhaseVectors = std::array<std::array<std::int64_t, 2>, kGrids.size()>;
  std::deque<PhaseVectors> slot_vectors_;
  PhaseVectors slot_sum_{};
  // The shortest spacings of the latest reports: (report number, spacing),
  // each later one longer.
  std::uint64_t tracked_ = 0;
  std::deque<std::pair<std::uint64_t, std::int64_t>> shortest_;
  bool cut_set_ = false;
  std::size_t finest_grid_ = kGrids.size();  // the finest grid the cut followed so far
  double cut_ms_ = 0;     // the cuts lie this far after the counter's milliseconds
  std::int64_t cut_ = 0;  // cut_ms_ in counter values
};

// The millisecond of the counter that `timestamp` falls in: the one ending at
// or after it, so a report exactly on a millisecond closes that millisecond.
std::int64_t MillisecondOf(std::int64_t timestamp, std::int64_t frequency);
// The counter value at the end of `millisecond`, rounded up to a whole count.
std::int64_t EndOfMillisecond(std::int64_t millisecond, std::int64_t frequency);

}  // namespace mqt
