/*
 * Tests the INF editing helpers: inserting a model line at an index, building the two filters'
 * model lines, finding the model line that binds a hardware id, and recognising a driver
 * signature. The second half round-trips raw file bytes. DecodeInfText turns bytes into an
 * InfText, EncodeInfText must give the same bytes back, and InsertInfLine adds a line, so the
 * byte-order mark, encoding and line ends must all survive an edit. Expected UTF-16 bytes come
 * from a local encoder rather than from the decoder under test.
 */
#include <gtest/gtest.h>

#include "base/inf_models.h"
#include "base/inf_text.h"
#include "devices/inf_edit.h"

namespace mqt {
namespace {

using Lines = std::vector<std::string>;

Lines NumberedLines(std::size_t count) {
  Lines lines;
  for (std::size_t i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST(InsertModelLine, InsertsAtTheIndexOrRefusesATooShortFile) {
  struct Case {
    std::size_t file_lines;
    std::size_t index;
    bool inserted;
  };
  // The index may equal the line count, which appends, but may not exceed it: 32 lines at index 32
  // inserts, 31 lines refuses, and {0, 0} appends to an empty file.
  const Case cases[] = {{40, 32, true}, {32, 32, true},  {31, 32, false}, {0, 32, false},
                        {27, 27, true}, {26, 27, false}, {0, 0, true}};
  for (const Case& c : cases) {
    const auto edited = InsertModelLine(NumberedLines(c.file_lines), c.index, "model");
    ASSERT_EQ(edited.has_value(), c.inserted) << c.file_lines << " lines, index " << c.index;
    if (!edited) continue;
    ASSERT_EQ(edited->size(), c.file_lines + 1);
    EXPECT_EQ((*edited)[c.index], "model");
    if (c.index < c.file_lines) {
      EXPECT_EQ((*edited)[c.index + 1], "line " + std::to_string(c.index + 1));
    }
  }
}

// The USB line names MouseMonitor.DeviceDesc and USBHID_Mouse_Inst, the PS/2 line DDK_Ex and
// moufiltr, and the id is copied in unchanged.
TEST(InsertModelLine, ModelLinesOfBothFilters) {
  EXPECT_EQ(UsbModelLine("HID\\VID_F0A1&PID_C077"),
            "%MouseMonitor.DeviceDesc%=USBHID_Mouse_Inst, HID\\VID_F0A1&PID_C077");
  EXPECT_EQ(Ps2ModelLine("HIDX\\VID_F0A1&PID_C077"),
            "%DDK_Ex% = moufiltr, HIDX\\VID_F0A1&PID_C077");
}

// A small INF with the shapes model lines take.
const Lines kInf = {
    "; test INF",
    "[Version]",
    "Signature = \"$Windows NT$\"  ; signature",
    "[Manufacturer]",
    "%Mfg% = Models, NTamd64",
    "[Models]",
    "%Plain.Desc% = Plain_Inst, HID\\VID_1111&PID_0001",
    "%Plain.Desc% = Plain_Inst, HID\\VID_1111&PID_0009 ; HID\\VID_1111&PID_0002 in a comment",
    "\"Literal; description\" = Plain_Inst, HID\\VID_1111&PID_0003",
    "%Plain.Desc% = Plain_Inst, \\",
    "    HID\\VID_1111&PID_0004",
    "%Compat.Desc% = Plain_Inst, HID\\VID_1111&PID_0005, HID\\VID_1111&PID_0006",
    "[Models.NTamd64]",
    "%Restart.Desc% = Restart_Inst, HID\\VID_2222&PID_0001",
    "[Other_Section]",
    "%Plain.Desc% = Plain_Inst, HID\\VID_3333&PID_0001",
    "[Restart_Inst.NT]",
    "CopyFiles = x",
    "Reboot",
    "[Strings]",
    "Mfg = \"Maker\"",
    "Plain.Desc = \"Plain mouse\"",
    "Compat.Desc = \"Compatible mouse\"",
    "Restart.Desc = \"Restarting mouse\"",
};

TEST(FindInfModel, BindsOnlyIdsThatModelLinesName) {
  struct Case {
    const char* id;
    bool found;
    const char* description;
    const char* install;
    bool restart;
  };
  // The ids are matched without regard to case. An id after ';' is a comment, a quoted description
  // may hold ';', and a trailing backslash continues the line. A second id on a line also binds.
  // The %key% descriptions resolve through [Strings]. Restart_Inst, whose .NT section holds
  // Reboot, is the only case expecting needs_restart. Ids under a section that [Manufacturer] does
  // not name bind nothing.
  const Case cases[] = {
      {"HID\\VID_1111&PID_0001", true, "Plain mouse", "Plain_Inst", false},
      {"hid\\vid_1111&pid_0001", true, "Plain mouse", "Plain_Inst", false},
      {"HID\\VID_1111&PID_0002", false, "", "", false},  // only in a comment
      {"HID\\VID_1111&PID_0003", true, "Literal; description", "Plain_Inst", false},
      {"HID\\VID_1111&PID_0004", true, "Plain mouse", "Plain_Inst", false},  // continued line
      {"HID\\VID_1111&PID_0006", true, "Compatible mouse", "Plain_Inst", false},
      {"HID\\VID_2222&PID_0001", true, "Restarting mouse", "Restart_Inst", true},
      {"HID\\VID_3333&PID_0001", false, "", "", false},  // not a models section
      {"HID\\VID_1111", false, "", "", false},
      {"", false, "", "", false},
  };
  for (const Case& c : cases) {
    const auto model = FindInfModel(kInf, c.id);
    ASSERT_EQ(model.has_value(), c.found) << c.id;
    if (!model) continue;
    EXPECT_EQ(model->description, c.description) << c.id;
    EXPECT_EQ(model->install_section, c.install) << c.id;
    EXPECT_EQ(model->needs_restart, c.restart) << c.id;
  }
}

TEST(FindInfModel, ModelLineOutsideTheModelsSectionBindsNothing) {
  // What a too short or rearranged INF would do with an inserted line.
  Lines inf = kInf;
  // Index 2 falls inside [Version], under no models section, so the line names an id that no
  // lookup may bind.
  inf.insert(inf.begin() + 2, "%Plain.Desc% = Plain_Inst, HID\\VID_4444&PID_0001");
  EXPECT_FALSE(FindInfModel(inf, "HID\\VID_4444&PID_0001"));
}

TEST(HasInfSignature, RecognisesDriverInfs) {
  EXPECT_TRUE(HasInfSignature(kInf));
  // Section and key names match without regard to case, and the value may be unquoted.
  EXPECT_TRUE(HasInfSignature({"[version]", "signature=$CHICAGO$"}));
  EXPECT_FALSE(HasInfSignature({"[Version]", "Signature = \"$Something$\""}));
  // A Signature key outside [Version] does not count.
  EXPECT_FALSE(HasInfSignature({"Signature = \"$Windows NT$\""}));
  EXPECT_FALSE(HasInfSignature({}));
}

}  // namespace
}  // namespace mqt

namespace mqt {
namespace {

// The bytes of `text` (ASCII or UTF-8) in UTF-16, little or big endian, with
// its byte-order mark: written out independently of the decoder under test.
std::string Utf16(std::string_view text, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  // Only lead bytes of two- or three-byte UTF-8 forms are decoded, so each character gives one
  // 16-bit unit. For example, "✓" (E2 9C 93) gives 0x2713, written 13 27 in little endian.
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    unsigned cp = b;
    std::size_t len = 1;
    if (b >= 0xE0) {
      cp = ((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
      len = 3;
    } else if (b >= 0xC0) {
      cp = ((b & 0x1F) << 6) | (text[i + 1] & 0x3F);
      len = 2;
    }
    // The code point splits into a high and a low byte, and the endian flag picks which goes
    // first.
    const char hi = static_cast<char>(cp >> 8);
    const char lo = static_cast<char>(cp & 0xFF);
    out += big_endian ? hi : lo;
    out += big_endian ? lo : hi;
    i += len;
  }
  return out;
}

// A model line goes in at its index; every other byte stays as it was, in the
// file's own encoding and line ends.
TEST(InfText, ModelLineKeepsTheFilesEncodingAndLineEnds) {
  const std::string before = "; Filter\n[Models]\n%Desc%=Inst, HID\\VID_0000&PID_0009\n[Strings]\n";
  const std::string after =
      "; Filter\n[Models]\n%MouseMonitor.DeviceDesc%=USBHID_Mouse_Inst, "
      "HID\\VID_0000&PID_0001\n%Desc%=Inst, HID\\VID_0000&PID_0009\n[Strings]\n";
  auto crlf = [](std::string text) {
    // Inserting '\r' pushes the '\n' to at + 1, so the search resumes at at + 2 to avoid finding
    // the same newline again.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
      text.insert(at, "\r");
    }
    return text;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string edited;
  };
  const Case cases[] = {
      {"UTF-8 with LF", before, after},
      {"UTF-8 with CR LF", crlf(before), crlf(after)},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + crlf(before), "\xEF\xBB\xBF" + crlf(after)},
      {"8-bit text (Latin-1 \xE9)", "; Filtre \xE9\n" + before.substr(9),
       "; Filtre \xE9\n" + after.substr(9)},
      {"UTF-16 LE with CR LF", Utf16(crlf(before), false), Utf16(crlf(after), false)},
      {"UTF-16 LE with LF", Utf16(before, false), Utf16(after, false)},
      {"UTF-16 BE with CR LF", Utf16(crlf(before), true), Utf16(crlf(after), true)},
      {"UTF-16 LE, text beyond ASCII", Utf16(crlf("; Fïlter ✓\n" + before.substr(9)), false),
       Utf16(crlf("; Fïlter ✓\n" + after.substr(9)), false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto decoded = DecodeInfText(c.bytes);
    ASSERT_TRUE(std::holds_alternative<InfText>(decoded)) << std::get<std::string>(decoded);
    InfText& text = std::get<InfText>(decoded);
    // Decoding must lose nothing before any edit is made.
    EXPECT_EQ(EncodeInfText(text), c.bytes) << "read and written back unchanged";
    EXPECT_EQ(text.lines[1], "[Models]");
    // Index 2 is just after "[Models]".
    ASSERT_TRUE(InsertInfLine(text, 2, UsbModelLine("HID\\VID_0000&PID_0001")));
    EXPECT_EQ(EncodeInfText(text), c.edited);
  }
}

TEST(InfText, LineAtTheEndOfAFileWithoutAFinalLineEnd) {
  // The last line has no line end. Index 2 equals the line count, so the line is appended after
  // the file's own CR LF, and the result still ends without a line end.
  auto decoded = DecodeInfText("[Models]\r\nlast");
  InfText& text = std::get<InfText>(decoded);
  ASSERT_TRUE(InsertInfLine(text, 2, "added"));
  EXPECT_EQ(EncodeInfText(text), "[Models]\r\nlast\r\nadded");
  // The file now has three lines, so index 4 lies beyond the end and is refused.
  EXPECT_FALSE(InsertInfLine(text, 4, "beyond")) << "the file does not reach that line";
}

// Read back after an insertion, a file gives its old lines with the new one
// among them, whatever mix of line ends it has.
TEST(InfText, InsertedLineNeverSwallowsABlankLine) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* what;
    std::string bytes;
    std::size_t index;
    std::string line;
    std::string written;
  } cases[] = {
      {"lone CR file, before a blank LF line", "[Models]\rx\n\n[Strings]\r", 2, "m",
       "[Models]\rx\nm\r\n\n[Strings]\r"},
      {"lone CR file, before a blank CR line", "[Models]\r\r[Strings]\r", 1, "m",
       "[Models]\rm\r\r[Strings]\r"},
      {"LF file, an empty line after a lone CR", "a\nb\rc\n", 2, "", "a\nb\r\r\nc\n"},
      {"lone CR file, appended", "[Models]\rlast\r", 2, "m", "[Models]\rlast\rm\r"},
      {"no final line end, an empty line appended", "[Models]\rlast", 2, "", "[Models]\rlast\r\r"},
      {"LF file before a blank line", "a\n\nb\n", 1, "m", "a\nm\n\nb\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto decoded = DecodeInfText(c.bytes);
    InfText& text = std::get<InfText>(decoded);
    // The expected lines come from the decoder itself, so the check is that reading the output
    // back gives exactly the old lines with the new one at the index. In the first case, writing
    // "m" with a bare CR before the following LF would read back as one CR LF, swallowing the
    // blank line, so "m" is written with CR LF instead.
    Lines expected = text.lines;
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(c.index), c.line);
    ASSERT_TRUE(InsertInfLine(text, c.index, c.line));
    const std::string written = EncodeInfText(text);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(std::get<InfText>(DecodeInfText(written)).lines, expected);
  }
}

TEST(InfText, EncodingThatCannotBeKeptIsRefused) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-32 LE", std::string("\xFF\xFE\0\0[\0\0\0", 8)},
      {"UTF-32 BE", std::string("\0\0\xFE\xFF\0\0\0[", 8)},
      {"UTF-16 without a byte-order mark", std::string("[\0M\0]\0", 6)},
      {"UTF-16 with an odd byte count", std::string("\xFF\xFE[\0M", 5)},
      {"UTF-16 with a lone surrogate", std::string("\xFF\xFE\x00\xD8[\0", 6)},
      {"UTF-8 mark before 8-bit text", "\xEF\xBB\xBF; caf\xE9\n"},
  };
  // Each of these must give the string alternative, the error message, because the text could not
  // be written back byte for byte. The cases are UTF-32, UTF-16 with no mark, with an odd byte
  // count or with a lone surrogate, and a UTF-8 mark before bytes that are not UTF-8.
  for (const auto& c : cases) {
    const auto decoded = DecodeInfText(c.bytes);
    EXPECT_TRUE(std::holds_alternative<std::string>(decoded)) << c.what;
  }
}

}  // namespace
}  // namespace mqt
