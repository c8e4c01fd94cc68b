// A language file (a private-profile file, one section per form): whatever
// the bytes, every text read is UTF-8 and no longer than a text may be.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "fuzz_check.h"
#include "platform/private_profile.h"

namespace {

std::size_t CodePoints(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mqt::fuzz::Require;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* section : {"MainForm", "Message", "mainform"}) {
    std::istringstream in(text);
    const mqt::ProfileSection read = mqt::ProfileSection::Read(in, section);
    for (const char* key : {"Caption", "MsgScore", "lb_Score", "", "="}) {
      const std::string value = read.Get(key);
      Require(mqt::IsValidUtf8(value), "a text read is UTF-8", value);
      Require(CodePoints(value) <= mqt::kProfileTextMaxChars, "a text read is cut to its limit");
    }
  }
  return 0;
}
