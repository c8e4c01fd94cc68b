/*
 * Defines the station's four logging categories and routes the core's log notes into them. Each
 * note's area picks a category and its level picks the Qt stream. The text goes in as UTF-8 and is
 * written without quotes.
 */
#include "platform/log_categories.h"

#include "base/log_note.h"

// Debug lines are off until QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcDevices, "mqt.devices", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDriver, "mqt.driver", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCapture, "mqt.capture", QtInfoMsg)
Q_LOGGING_CATEGORY(lcEvidence, "mqt.evidence", QtInfoMsg)

namespace mqt {
namespace {

const QLoggingCategory& CategoryOf(LogArea area) {
  switch (area) {
    case LogArea::kDevices:
      return lcDevices();
    case LogArea::kDriver:
      return lcDriver();
    case LogArea::kCapture:
      return lcCapture();
    case LogArea::kEvidence:
      // kEvidence, and any value outside the enum, falls through to the evidence category, so
      // every area maps to some category.
      break;
  }
  return lcEvidence();
}

void ToQtLogging(LogArea area, LogLevel level, std::string_view message) {
  const QLoggingCategory& category = CategoryOf(area);
  const QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  switch (level) {
    case LogLevel::kDebug:
      qCDebug(category).noquote() << text;
      break;
    case LogLevel::kInfo:
      qCInfo(category).noquote() << text;
      break;
    case LogLevel::kWarning:
      qCWarning(category).noquote() << text;
      break;
  }
}

}  // namespace

void RouteCoreNotesToQtLogging() { SetLogSink(ToQtLogging); }

}  // namespace mqt
