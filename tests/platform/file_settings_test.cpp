#include "platform/file_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace mqt {
namespace {

namespace fs = std::filesystem;

class FileSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mqt-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    folder_ = dir_.string() + "/config/";
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Put(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  fs::path dir_;
  std::string folder_;
};

TEST_F(FileSettingsTest, ValuesRoundTripThroughTheFileUnderBothKeyNames) {
  const struct {
    const char* name;
    std::string value;
  } values[] = {
      {"Language", " English"},  // blanks are part of the value
      {"RealDisplay", "0"},
      {"User", ""},
      {"NoPolling", "1 "},
      {"Odd=Name\\#", "a=b\\c"},
      {"Lines", "one\ntwo\r\nthree"},
      {"Chinese", "繁體中文"},
  };
  {
    FileSettings writer(folder_, "\\Software\\Tessarin");
    for (const auto& v : values) writer.Write(v.name, v.value);
    writer.Write("RealDisplay", "1");  // replaced in place
  }
  FileSettings reader(folder_, "Software\\Tessarin");
  EXPECT_EQ(reader.path(), folder_ + "Software/Tessarin.conf");
  for (const auto& v : values) {
    EXPECT_EQ(reader.Read(v.name), std::string(v.name) == "RealDisplay" ? "1" : v.value) << v.name;
  }
  EXPECT_EQ(reader.Read("language"), "");  // names compare exactly
  EXPECT_EQ(reader.Read("Absent"), "");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ + "Software"), fs::directory_iterator()),
            1);
  // The line's connection string may hold a password: a file made here is
  // its owner's to read alone.
  EXPECT_EQ(fs::status(reader.path()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// A line the reader does not understand costs only that line: every other
// value still reads, the next write keeps the odd line byte for byte beside
// a numbered backup, and the operator is told once which lines they were.
TEST_F(FileSettingsTest, OddLinesAreKeptAndToldWhileTheRestIsRead) {
  const std::string path = SettingsFilePath(folder_, "Software\\Tessarin");
  const struct {
    const char* why;
    std::string odd;   // the line not understood, "" when every line is
    std::string note;  // a line that reads after all
    std::string note_value;
  } cases[] = {
      {"INI section header", "[Tessarin]", "User=Expert", "Expert"},
      {"stray word", "garbage line", "User=Expert", "Expert"},
      {"not UTF-8", "Note=Germ\xE4n", "User=Expert", "Expert"},
      {"NUL byte", std::string("Note=a\0b", 8), "User=Expert", "Expert"},
      {"backslash before a plain letter", "", "Note=C:\\temp", "C:\\temp"},
      {"backslash at the end", "", "Note=C:\\", "C:\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(folder_);
    // Two backups of earlier runs, which must stay as they are.
    Put(path + ".corrupt", "first backup\n");
    Put(path + ".corrupt.1", "second backup\n");
    const std::string text = "# set by the installer\r\nLanguage=German\r\n" +
                             (c.odd.empty() ? "" : c.odd + "\r\n") + c.note + "\r\nNoHint=0\r\n";
    Put(path, text);

    FileSettings settings(folder_, "Software\\Tessarin");
    EXPECT_EQ(settings.Read("Language"), "German");
    const std::string note_name = c.note.substr(0, c.note.find('='));
    EXPECT_EQ(settings.Read(note_name), c.note_value);
    const SettingsReadProblem problem = settings.TakeReadProblem();
    if (c.odd.empty()) {
      EXPECT_TRUE(problem.empty());
    } else {
      EXPECT_EQ(problem.file, path);
      EXPECT_EQ(problem.odd_lines, std::vector<std::size_t>{3});
      EXPECT_EQ(problem.reason, "");
    }
    EXPECT_TRUE(settings.TakeReadProblem().empty()) << "told once";

    settings.Write("NoHint", "1");
    settings.Write("RealDisplay", "0");
    EXPECT_EQ(settings.Read("NoHint"), "1");
    EXPECT_EQ(settings.Read("Language"), "German");
    std::string expected = text;
    expected.replace(expected.find("NoHint=0"), 8, "NoHint=1");
    EXPECT_EQ(Contents(path), expected + "RealDisplay=0\r\n") << "only the written value changed";
    EXPECT_EQ(Contents(path + ".corrupt"), "first backup\n");
    EXPECT_EQ(Contents(path + ".corrupt.1"), "second backup\n");
    if (c.odd.empty()) {
      EXPECT_FALSE(fs::exists(path + ".corrupt.2"));
    } else {
      EXPECT_EQ(Contents(path + ".corrupt.2"), text) << "one backup a run, before the first write";
      EXPECT_FALSE(fs::exists(path + ".corrupt.3"));
    }
  }
}

TEST_F(FileSettingsTest, FileThatCannotBeReadIsNeitherReadNorReplaced) {
  const std::string path = SettingsFilePath(folder_, "Software\\Tessarin");
  fs::create_directories(fs::path(path).parent_path());
  const struct {
    const char* why;
    std::function<void()> make;
    std::string told;  // part of the problem and of the write error
  } cases[] = {
      {"folder", [&] { fs::create_directories(path); }, "is a directory"},
      {"named pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       "is a named pipe, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(path);
    c.make();
    FileSettings settings(folder_, "Software\\Tessarin");
    EXPECT_EQ(settings.Read("Language"), "");  // at once: a pipe is never waited on
    const SettingsReadProblem problem = settings.TakeReadProblem();
    EXPECT_EQ(problem.file, path);
    EXPECT_EQ(problem.reason, c.told);
    std::string error;
    EXPECT_FALSE(settings.TryWrite("NoHint", "1", &error));
    EXPECT_EQ(error, path + ": " + c.told);
    try {
      settings.Write("NoHint", "1");
      ADD_FAILURE() << "no error";
    } catch (const SettingsWriteError& e) {
      EXPECT_EQ(e.name(), "NoHint");
      EXPECT_EQ(e.detail(), path + ": " + c.told);
      EXPECT_EQ(std::string(e.what()),
                "The setting \"NoHint\" could not be saved to " + path + ": " + c.told);
    }
    EXPECT_EQ(fs::status(path).type(),
              c.why == std::string("folder") ? fs::file_type::directory : fs::file_type::fifo);
  }

  // Far too large to be a settings file: moved aside whole before a write.
  fs::remove_all(path);
  const std::string big = "Language=German\n#" + std::string(1100 * 1024, 'x') + "\n";
  Put(path, big);
  FileSettings settings(folder_, "Software\\Tessarin");
  EXPECT_EQ(settings.Read("Language"), "");
  settings.Write("NoHint", "1");
  EXPECT_EQ(Contents(path + ".corrupt.1"), big);
  EXPECT_EQ(settings.Read("NoHint"), "1");

  // Hand-written files with comments, blanks around names and CR LF are fine.
  fs::remove_all(path);
  Put(path, "# set by the installer\r\n\r\n  Language =German\r\nUser=Expert\r\n");
  EXPECT_EQ(settings.Read("Language"), "German");
  EXPECT_EQ(settings.Read("User"), "Expert");
}

TEST_F(FileSettingsTest, FailedWriteIsReportedNotSwallowed) {
  Put(dir_.string() + "/blocker", "a file where the folder should be");
  FileSettings settings(dir_.string() + "/blocker/config/", "Software\\Tessarin");
  std::string error;
  EXPECT_FALSE(settings.TryWrite("NoHint", "1", &error));
  EXPECT_NE(error.find(settings.path()), std::string::npos) << error;

  try {
    settings.Write("NoPolling", "1");
    ADD_FAILURE() << "a failed write must raise SettingsWriteError";
  } catch (const SettingsWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("NoPolling"), std::string::npos) << e.what();
  }
  EXPECT_EQ(settings.Read("NoPolling"), "");
}

}  // namespace
}  // namespace mqt
