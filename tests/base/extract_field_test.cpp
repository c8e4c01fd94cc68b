/*
 * Checks ExtractField, which returns the n-th separator-delimited field with surrounding blanks
 * and control bytes trimmed, and the entry helpers built on it: ChosenMouseOf, which splits a
 * listed entry into instance id, hardware id and description, and FindListedEntry, which looks an
 * entry up in a list.
 */
#include "base/extract_field.h"

#include <gtest/gtest.h>

#include "base/device_entry.h"

namespace mqt {
namespace {

struct FieldCase {
  std::string text;
  char separator;
  int n;
  std::string expected;
};

TEST(ExtractField, SplitsAtSeparatorAndTrims) {
  // A field past the last separator, or a negative n, gives an empty text rather than a failure;
  // inner blanks and non-ASCII letters are kept, and "a::b" shows that an empty field between two
  // separators still counts as a field.
  const FieldCase cases[] = {
      {"a:b", ':', 0, "a"},
      {"a:b", ':', 1, "b"},
      {"a:b", ':', 2, ""},
      {" a :", ':', 0, "a"},
      {" a :", ':', 1, ""},
      {"", ':', 0, ""},
      {"", ':', 1, ""},
      {"", ':', 5, ""},
      {"no separator", ':', 0, "no separator"},
      {"no separator", ':', 1, ""},
      {"a::b", ':', 1, ""},
      {"a::b", ':', 2, "b"},
      {"\t id \r\n: desc with  inner  blanks \x01", ':', 0, "id"},
      {"\t id \r\n: desc with  inner  blanks \x01", ':', 1, "desc with  inner  blanks"},
      {"HID\\VID_F0A1&PID_C077  :  USB Mouse: extra", ':', 1, "USB Mouse"},
      {"HID\\VID_F0A1&PID_C077\\7&1A2B&0&0000", '\\', 0, "HID"},
      {"HID\\VID_F0A1&PID_C077\\7&1A2B&0&0000", '\\', 1, "VID_F0A1&PID_C077"},
      {"HID\\VID_F0A1&PID_C077\\7&1A2B&0&0000", '\\', 2, "7&1A2B&0&0000"},
      {"a:b", ':', -1, ""},
      {"Mäus : Gerät", ':', 1, "Gerät"},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(ExtractField(c.text, c.separator, c.n), c.expected)
        << "text \"" << c.text << "\" separator " << c.separator << " field " << c.n;
  }
}

TEST(DeviceEntry, ChosenMouseIdsFromEntryText) {
  struct Case {
    std::string entry;
    ChosenMouse expected;
  };
  // The hardware id is the first two '\'-fields joined again with '\', so for "HID" it is "HID"
  // plus '\' plus an empty second field, and for an empty entry only the '\' is left.
  const Case cases[] = {
      {"HID\\VID_F0A1&PID_C077\\7&1A2B&0&0000  :  USB Optical Mouse",
       {"HID\\VID_F0A1&PID_C077\\7&1A2B&0&0000", "HID\\VID_F0A1&PID_C077", "USB Optical Mouse"}},
      {"HID\\VID_0000&PID_0001\\SIMULATED  :  USB_MOUSE_Quality_Test",
       {"HID\\VID_0000&PID_0001\\SIMULATED", "HID\\VID_0000&PID_0001", "USB_MOUSE_Quality_Test"}},
      // A typed text without description or instance part still gives the '\' joint.
      {"HID", {"HID", "HID\\", ""}},
      {"", {"", "\\", ""}},
  };
  for (const Case& c : cases) {
    const ChosenMouse mouse = ChosenMouseOf(c.entry);
    EXPECT_EQ(mouse.instance_id, c.expected.instance_id) << c.entry;
    EXPECT_EQ(mouse.hardware_id, c.expected.hardware_id) << c.entry;
    EXPECT_EQ(mouse.description, c.expected.description) << c.entry;
  }
}

TEST(DeviceEntry, ListedEntryMatchesIgnoringLetterCase) {
  const std::vector<std::string> items = {"HID\\VID_0000&PID_0001\\SIMULATED  :  Simulated mouse",
                                          "HID\\VID_F0A1&PID_C077\\1  :  USB Mouse"};
  EXPECT_EQ(FindListedEntry("hid\\vid_f0a1&pid_c077\\1  :  usb mouse", items), 1u);
  EXPECT_EQ(FindListedEntry(items[0], items), 0u);
  // Only letter case is ignored: the same entry with single blanks around the colon is not found,
  // and no match gives a false result rather than an index.
  EXPECT_FALSE(FindListedEntry("HID\\VID_F0A1&PID_C077\\1 : USB Mouse", items));
  EXPECT_FALSE(FindListedEntry("", items));
  EXPECT_FALSE(FindListedEntry("anything", {}));
}

}  // namespace
}  // namespace mqt
