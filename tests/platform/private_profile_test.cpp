/*
 * Checks the profile reader against one small file per rule, then against files that must read as
 * empty without failing or blocking. ProfileSection::Read parses a stream for one named section
 * and Get looks a key up in it. ProfileSection::Load and ReadPrivateProfileString do the same from
 * a path. The fixture gives each file test its own temporary folder.
 */
#include "platform/private_profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace mqt {
namespace {

// One table row: rule names the case in a failure message, and expected is what Get returns for
// key in section, empty when the key is absent.
struct Case {
  const char* rule;
  std::string file;
  const char* section;
  const char* key;
  std::string expected;
};

TEST(PrivateProfile, ReadsTextsByThePrivateProfileRules) {
  // file is a std::string so that the last case can hold a NUL byte, where a plain literal would
  // end. The empty-text case shows that an empty first entry still beats a later one with the same
  // key.
  const Case cases[] = {
      {"plain entry", "[Form]\nKey=Text\n", "Form", "Key", "Text"},
      {"names ignore letter case", "[form]\nkEY=Text\n", "FORM", "Key", "Text"},
      {"blanks around names and text trimmed", "  [ Form ]  \n\t Key \t=  two  words \t\n", "Form",
       "Key", "two  words"},
      {"double quotes keep blanks", "[Form]\nKey=\"  Device : \"\n", "Form", "Key", "  Device : "},
      {"single quotes removed", "[Form]\nKey='x'\n", "Form", "Key", "x"},
      {"unpaired quote kept", "[Form]\nKey=\"x\n", "Form", "Key", "\"x"},
      {"first key wins", "[Form]\nKey=first\nKEY=second\n", "Form", "Key", "first"},
      {"only the first section of a name", "[Form]\nA=1\n[Other]\nB=0\n[Form]\nB=2\n", "Form", "B",
       ""},
      {"key of another section", "[Other]\nKey=x\n[Form]\n", "Form", "Key", ""},
      {"missing section", "[Other]\nKey=x\n", "Form", "Key", ""},
      {"missing key", "[Form]\nOther=x\n", "Form", "Key", ""},
      {"empty text", "[Form]\nKey=\nKey=late\n", "Form", "Key", ""},
      {"byte-order mark skipped", "\xEF\xBB\xBF[Form]\nKey=x\n", "Form", "Key", "x"},
      {"CR LF and CR line ends", "[Form]\r\nA=1\r\nB=2\rKey=3", "Form", "Key", "3"},
      {"text split at the first =", "[Form]\nPaintWeb=https://a.example.com/?q=1\n", "Form",
       "PaintWeb", "https://a.example.com/?q=1"},
      {"comment lines skipped", "[Form]\n;Key=x\nKey=y\n", "Form", "Key", "y"},
      {"entries before any section ignored", "Key=x\n[Form]\n", "Form", "Key", ""},
      {"header without ] is no section", "[Form\nKey=x\n", "Form", "Key", ""},
      {"caption keys with arrows and brackets",
       "[Form]\nMainForm->CoolBar1->Bands->Items[0]->Text=Device\n", "Form",
       "MainForm->CoolBar1->Bands->Items[0]->Text", "Device"},
      {"tab inside a text kept", "[Form]\nKey=&Record\tF9\n", "Form", "Key", "&Record\tF9"},
      {"every character kept", "[Form]\nKey=開始測試(F9) Запись\n", "Form", "Key",
       "開始測試(F9) Запись"},
      {"bytes that are not UTF-8 become U+FFFD", std::string("[Form]\nKey=a\xFF") + '\0' + "b\n",
       "Form", "Key",
       "a\xEF\xBF\xBD\xEF\xBF\xBD"
       "b"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.file);
    // Each case reads from a fresh stream, so no read state carries over between rows.
    EXPECT_EQ(ProfileSection::Read(in, c.section).Get(c.key), c.expected) << c.rule;
  }
}

// The quoted case has 2048 characters between its quotes and keeps 2047 of them with no quote
// left. So the quotes come off before the cut, and the one blank that is kept is not trimmed.
TEST(PrivateProfile, CutsTextsAfter2047Characters) {
  std::string cjk;
  // 測 takes three bytes in UTF-8, so 2047 of them are 6141 bytes.
  for (int i = 0; i < 3000; ++i) cjk += "測";
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {std::string(3000, 'a'), std::string(2047, 'a')},
      {std::string(2047, 'b'), std::string(2047, 'b')},
      {cjk, cjk.substr(0, 2047 * 3)},  // characters, not bytes
      {"\"" + std::string(2046, 'c') + "  \"", std::string(2046, 'c') + " "},
  };
  for (const auto& c : cases) {
    std::istringstream in("[Form]\nKey=" + c.text + "\n");
    EXPECT_EQ(ProfileSection::Read(in, "Form").Get("Key"), c.expected) << c.text.substr(0, 10);
  }
}

class PrivateProfileFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mqt-profile-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in pattern's own buffer, so pattern then holds the created
    // folder's path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(PrivateProfileFile, NeverFailsOnMissingBinaryOrHugeFiles) {
  // 3 MB of random bytes, one line of it far longer than any text, then a
  // proper section: the reader keeps going and finds it.
  const std::string binary = (dir_ / "binary.lng").string();
  {
    std::ofstream out(binary, std::ios::binary);
    std::mt19937 random(7);
    std::string noise(3 * 1024 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    // The 200000 x's run straight into the noise, so Before's text starts with them and is cut.
    // Seed 7 gives the same noise on every run.
    out << "[Form]\nBefore=" << std::string(200000, 'x') << noise << "\n[Form]\nKey=late\n";
  }
  // The second [Form] header is not the first section of that name, so Key stays empty.
  EXPECT_EQ(ProfileSection::Load(binary, "Form").Get("Key"), "");
  // size() counts bytes; it equals 2047 only because the first 2047 characters are all x.
  EXPECT_EQ(ProfileSection::Load(binary, "Form").Get("Before").size(), 2047u);

  const std::string huge_line = (dir_ / "huge_line.lng").string();
  {
    std::ofstream out(huge_line, std::ios::binary);
    out << std::string(5 * 1024 * 1024, 'y') << "\n[Form]\nKey=found\n";
  }
  // The 5 MB line comes before any header, so it is skipped, and the [Form] after it is the first
  // section of its name.
  EXPECT_EQ(ReadPrivateProfileString(huge_line, "Form", "Key"), "found");

  EXPECT_EQ(ReadPrivateProfileString((dir_ / "missing.lng").string(), "Form", "Key"), "");
  EXPECT_EQ(ReadPrivateProfileString(dir_.string(), "Form", "Key"), "");  // a folder
  EXPECT_EQ(ProfileSection().Get("Key"), "");
}

// A named pipe in place of the language file reads like a missing file, at
// once: the station must show its windows, not wait for a writer.
TEST_F(PrivateProfileFile, NamedPipeIsNeverWaitedOn) {
  const std::string pipe = (dir_ / "English.lng").string();
  // mkfifo makes a pipe with no writer, so a blocking open for reading would never return.
  // SIGALRM's default action ends the process, and alarm(0) cancels it once both reads are back.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  alarm(20);  // a reader that waits ends the test instead of hanging the suite
  EXPECT_EQ(ProfileSection::Load(pipe, "Form").Get("MsgOK"), "");
  EXPECT_EQ(ReadPrivateProfileString(pipe, "Form", "MsgOK"), "");
  alarm(0);
}

}  // namespace
}  // namespace mqt
