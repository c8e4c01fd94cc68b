/*
 * Implements the driver set-up library against the state store. Installing and binding first check
 * the INF with ModelFromInf, then record an entry through Replace inside one
 * DriverSetupStore::Update; removing erases entries by hardware ID prefix inside an Update in the
 * same way. Each of these operations clears last_error_ first, lets ModelFromInf and Update fill
 * it, and reports through NoteStep, which appends last_error_ to failures. Present mice come from
 * the given source, so any list can stand in for enumeration.
 */
#include "platform/driver_setup/host_driver_setup.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "base/device_entry.h"
#include "base/inf_models.h"
#include "base/inf_text.h"
#include "base/printable_text.h"
#include "platform/driver_setup/text_file.h"
#include "platform/log_categories.h"
#include "platform/paths.h"

namespace mqt {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

// Equal sizes plus a full prefix match means equal texts.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

// The model of a readable driver INF that names the hardware ID; otherwise
// nullopt with why in `error`.
std::optional<InfModel> ModelFromInf(const std::string& inf_path, std::string_view hardware_id,
                                     std::string& error) {
  // Checks in order a readable file, a decodable encoding, a driver signature and a model line
  // naming the ID; the first failure sets `error` with the file's printable path and returns
  // nullopt.
  const std::string shown = PrintableText(inf_path);
  const FileRead file = ReadTextFile(std::filesystem::path(ResolveHostPath(inf_path)));
  if (!file.ok()) {
    error = shown + ": " + file.reason;
    return std::nullopt;
  }
  const auto decoded = DecodeInfText(file.bytes);
  if (const auto* why = std::get_if<std::string>(&decoded)) {
    error = shown + ": an encoding this station cannot read (" + *why + ")";
    return std::nullopt;
  }
  const std::vector<std::string>& lines = std::get<InfText>(decoded).lines;
  if (!HasInfSignature(lines)) {
    error = shown + ": not a driver INF file";
    return std::nullopt;
  }
  std::optional<InfModel> model = FindInfModel(lines, hardware_id);
  if (!model) error = shown + ": no model line names " + PrintableText(hardware_id);
  return model;
}

// Erasing every case-insensitive match before appending keeps one entry per hardware ID; a
// re-installed ID moves to the end of its list.
void Replace(std::vector<InstalledDriver>& list, InstalledDriver entry) {
  std::erase_if(list, [&](const InstalledDriver& old) {
    return EqualsIgnoringCase(old.hardware_id, entry.hardware_id);
  });
  list.push_back(std::move(entry));
}

}  // namespace

HostDriverSetup::HostDriverSetup(DriverSetupStore store, PresentMiceSource present_mice)
    : store_(std::move(store)), present_mice_(std::move(present_mice)) {}

HostDriverSetup HostDriverSetup::ForThisUser() {
  return HostDriverSetup(DriverSetupStore::ForThisUser(), [] { return EnumeratePresentMice(); });
}

std::int32_t HostDriverSetup::IsExistDriver(const std::string& hardware_id) {
  // The store is loaded afresh on each call, so a device installed by another tool is seen at
  // once.
  if (store_.Load().DeviceOf(hardware_id) != nullptr) return 1;
  const std::vector<PresentMouse> mice = present_mice_();
  const bool present = std::any_of(mice.begin(), mice.end(), [&](const PresentMouse& mouse) {
    return EqualsIgnoringCase(HardwareIdOf(mouse.instance_id), hardware_id);
  });
  return present ? 1 : 0;
}

std::int32_t HostDriverSetup::InstallDriver(const std::string& hardware_id,
                                            const std::string& inf_path,
                                            std::int32_t& need_restart) {
  // Reset before any check, so every failure path reports 0 for the restart flag.
  need_restart = 0;
  last_error_.clear();
  const std::optional<InfModel> model = ModelFromInf(inf_path, hardware_id, last_error_);
  // When ModelFromInf fails, the && skips Update and last_error_ keeps the INF's reason.
  const bool stored =
      model && store_.Update(
                   [&](DriverSetupState& state) {
                     Replace(state.devices, {hardware_id, model->description, inf_path});
                   },
                   &last_error_);
  const std::string driver = "capture driver " + PrintableText(hardware_id);
  NoteStep(stored, driver + " installed from " + PrintableText(inf_path),
           driver + " not installed");
  if (!stored) return 0;
  need_restart = model->needs_restart ? 1 : 0;
  return 1;
}

std::int32_t HostDriverSetup::cmdUpdate(const std::string& inf_path,
                                        const std::string& hardware_id) {
  last_error_.clear();
  const std::optional<InfModel> model = ModelFromInf(inf_path, hardware_id, last_error_);
  bool stored = false;
  if (model) {
    // Presence is checked only after the INF names the ID, so an unreadable INF is reported ahead
    // of a missing mouse.
    const std::vector<PresentMouse> mice = present_mice_();
    const bool present = std::any_of(mice.begin(), mice.end(), [&](const PresentMouse& mouse) {
      return EqualsIgnoringCase(HardwareIdOf(mouse.instance_id), hardware_id);
    });
    if (!present) last_error_ = "no mouse " + PrintableText(hardware_id) + " is attached";
    stored = present && store_.Update(
                            [&](DriverSetupState& state) {
                              Replace(state.filters, {hardware_id, model->description, inf_path});
                            },
                            &last_error_);
  }
  const std::string mouse = PrintableText(hardware_id);
  NoteStep(stored, "capture filter bound to " + mouse + " from " + PrintableText(inf_path),
           "capture filter not bound to " + mouse);
  return stored ? kCmdUpdateOk : kCmdUpdateFailed;
}

std::int32_t HostDriverSetup::RemoveDriver(const std::string& hardware_id, std::int32_t /*flags*/,
                                           std::int32_t& need_restart) {
  need_restart = 0;
  last_error_.clear();
  // An empty prefix would match every entry and empty both lists.
  if (hardware_id.empty()) return 0;
  std::size_t removed = 0;
  const bool stored = store_.Update(
      [&](DriverSetupState& state) {
        auto matches = [&](const InstalledDriver& entry) {
          // This is prefix matching: "HID\VID_0000&PID_" matches every recording and the simulated
          // mouse, removing them all in one call.
          return StartsWithIgnoringCase(entry.hardware_id, hardware_id);
        };
        removed = std::erase_if(state.filters, matches) + std::erase_if(state.devices, matches);
      },
      &last_error_);
  // Nothing is logged when the write succeeded but no entry matched, although the file is still
  // rewritten.
  if (!stored || removed > 0) {
    const std::string mouse = PrintableText(hardware_id);
    NoteStep(stored, "capture filter removed from " + mouse,
             "capture filter not removed from " + mouse);
  }
  return stored && removed > 0 ? 1 : 0;
}

void HostDriverSetup::NoteStep(bool done, const std::string& done_text,
                               const std::string& failed_text) const {
  if (done) {
    qCInfo(lcDriver).noquote() << QString::fromStdString(done_text);
  } else {
    // The failure text carries last_error_, so it must already hold the reason when this runs.
    qCWarning(lcDriver).noquote() << QString::fromStdString(failed_text + ": " + last_error_);
  }
}

std::int32_t HostDriverSetup::Reflash() { return 1; }

}  // namespace mqt
