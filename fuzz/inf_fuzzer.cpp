// A filter INF file as the filter installation reads and edits it. Whatever
// the bytes: an encoding that cannot be kept is refused with its reason;
// otherwise the text is written back byte for byte, and after a model line
// is inserted it reads back as its old lines with the new one among them.
// The model lookups run over it too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/inf_models.h"
#include "base/inf_text.h"
#include "devices/inf_edit.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mqt::fuzz::Require;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = mqt::DecodeInfText(bytes);
  if (const std::string* why = std::get_if<std::string>(&decoded)) {
    Require(!why->empty(), "a refusal says why");
    return 0;
  }
  mqt::InfText& text = std::get<mqt::InfText>(decoded);
  Require(text.lines.size() == text.ends.size(), "every line has its end");
  Require(mqt::EncodeInfText(text) == bytes, "read and written back unchanged");

  const std::string id = "HID\\VID_F0A1&PID_0001";
  mqt::HasInfSignature(text.lines);
  mqt::FindInfModel(text.lines, id);

  // Where the filter takes its line, and anywhere else the file reaches.
  const std::size_t index =
      size == 0 ? 0 : static_cast<std::size_t>(data[0]) % (text.lines.size() + 1);
  for (const std::size_t at : {std::min(mqt::kUsbModelLineIndex, text.lines.size()), index}) {
    mqt::InfText edited = text;
    const std::string line = mqt::UsbModelLine(id);
    std::vector<std::string> expected = edited.lines;
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), line);
    Require(mqt::InsertInfLine(edited, at, line), "a line fits anywhere the file reaches");
    auto again = mqt::DecodeInfText(mqt::EncodeInfText(edited));
    Require(std::holds_alternative<mqt::InfText>(again), "an edited file reads back");
    Require(std::get<mqt::InfText>(again).lines == expected,
            "an edited file reads back as its lines with the new one");
    Require(mqt::FindInfModel(expected, id).has_value() ==
                mqt::FindInfModel(std::get<mqt::InfText>(again).lines, id).has_value(),
            "the model lookup sees what was written");
  }
  return 0;
}
