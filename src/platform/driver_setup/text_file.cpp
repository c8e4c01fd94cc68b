/*
 * Reads the device steps' text files under a size cap and splits them into lines. A failure is
 * reported as "<path>: <reason>".
 */
#include "platform/driver_setup/text_file.h"

#include "base/file_store.h"
#include "base/printable_text.h"

namespace mqt {
namespace {

// Always returns false so a caller can return its result directly. When `error` is null, nothing
// is written.
bool Failed(const std::filesystem::path& path, const std::string& reason, std::string* error) {
  if (error != nullptr) *error = PrintableText(path.string()) + ": " + reason;
  return false;
}

}  // namespace

FileRead ReadTextFile(const std::filesystem::path& path) {
  return ReadRegularFile(path.string(), kMaxTextFileBytes);
}

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& path,
                                                      std::string* error) {
  const FileRead file = ReadTextFile(path);
  if (!file.ok()) {
    // Failed's result is dropped here, because this path returns nullopt rather than false.
    Failed(path, file.reason, error);
    return std::nullopt;
  }
  return TextLines(file.bytes);
}

}  // namespace mqt
