#pragma once

#include <memory>
#include <string_view>

#include "base/capture_device_channel.h"
#include "platform/capture_driver/capture_interface.h"
#include "platform/capture_driver/capture_source_provider.h"

namespace mqt {

// Our capture driver, in the process. Every open handle is a device of its
// own, opened for one mouse: the start request opens that mouse's sources if
// it carries the capture filter and starts one reader thread per source,
// which queues its reports for that handle. No other mouse reaches the handle.
//
// A read completes at once while a report is queued. A report that arrives
// while a read is pending completes that read with no data and stays queued
// for the next read: the capture loop does not parse a read that had to wait,
// so this keeps the capture lossless. When the queue is full, a source that
// is not real time (a replay as fast as the capture reads) waits for room; a
// real mouse cannot wait, so its report is dropped and counted. The handle
// also counts the reports the system dropped before its sources saw them.
class CaptureDriver {
 public:
  // Reports a handle keeps: eight seconds of a mouse at 8000 reports per
  // second, for a user-interface thread that is held up for a moment.
  static constexpr std::size_t kQueueCapacity = 65536;

  // The provider must outlive the driver and every handle it opened.
  explicit CaptureDriver(CaptureSourceProvider& provider,
                         std::size_t queue_capacity = kQueueCapacity)
      : provider_(provider), queue_capacity_(queue_capacity < 2 ? 2 : queue_capacity) {}

  // Member `member_index` of the device-interface class `interface_guid`,
  // opened for overlapped reads of the mouse `instance_id`; null when no such
  // interface is present. Our driver presents one member of
  // kCaptureInterfaceGuid while it is installed.
  std::unique_ptr<CaptureDeviceChannel> OpenInterface(std::string_view interface_guid,
                                                      int member_index,
                                                      std::string_view instance_id);

 private:
  CaptureSourceProvider& provider_;
  std::size_t queue_capacity_;
};

// What both capture starters call: the capture interface's member
// `member_index` (they use 0), for the mouse chosen in the device list (its
// instance ID). Null when the capture device is not present.
std::unique_ptr<CaptureDeviceChannel> OpenCaptureDevice(CaptureDriver& driver, int member_index,
                                                        std::string_view instance_id);

}  // namespace mqt
