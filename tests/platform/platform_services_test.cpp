/*
 * Covers the host services that stand in for the Windows ones: starting and watching programs
 * named by Windows-style command lines, mapping `.\` and drive paths into the program and data
 * folders, the single-instance lock file, free space, and turning shell-open text into URLs. Each
 * test gets a fresh temporary folder holding both roots. Program tests put small shell scripts
 * under `Tool/` that write their arguments to a file, which the test polls for because the runner
 * does not wait. ScopedEnv points the XDG variables at folders inside that temporary folder, so
 * the lock folder is chosen by the test.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/desktop_shell_opener.h"
#include "platform/free_space.h"
#include "platform/paths.h"
#include "platform/posix_program_runner.h"
#include "platform/single_instance.h"

namespace mqt {
namespace {

namespace fs = std::filesystem;

class PlatformServices : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mqt-services-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the string needs a writable buffer and afterwards
    // holds the created folder's name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Both roots end in a slash because the tests append names straight onto them.
    roots_ = {dir_.string() + "/program/", dir_.string() + "/data/"};
    fs::create_directories(roots_.program_folder + "Tool");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A tool that writes its arguments, one per line, to `out`.
  void MakeTool(const std::string& name, const std::string& out) {
    const std::string path = roots_.program_folder + "Tool/" + name;
    // The script writes to `out.part` and then renames it, so WaitForFile, which only waits for
    // `out` to exist, never reads a half-written file.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << out << ".part\"\nmv \"" << out
                        << ".part\" \"" << out << "\"\n";
    // Without the execute bit the runner could not start the script.
    fs::permissions(path, fs::perms::owner_all);
  }

  static std::string WaitForFile(const std::string& path) {
    // Polls for up to 500 × 10 ms, about 5 s; if the file never appears, the empty stream yields
    // "" and the comparison fails instead of hanging.
    for (int i = 0; i < 500 && !fs::exists(path); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  HostPathRoots roots_;
};

TEST_F(PlatformServices, ProgramRunnerStartsTheHostExecutableOfTheSameStem) {
  const std::string out = dir_.string() + "/args.txt";
  MakeTool("GetList", out);
  PosixProgramRunner runner(roots_);

  // The Windows `.bat` name maps to the script `GetList` of the same stem, and the quoted argument
  // with a space reaches it as one argument, backslashes intact.
  const std::string program = ExpandPath(".\\Tool\\GetList.bat", roots_.program_folder);
  EXPECT_TRUE(runner.Start("\"" + program + "\" -r \"c:\\a b.inf\"", true));
  EXPECT_EQ(WaitForFile(out), "-r\nc:\\a b.inf\n");

  fs::remove(out);
  EXPECT_TRUE(runner.Start(".\\tool\\getlist.exe", false));  // letter case ignored
  // With no arguments, `printf '%s\n'` still prints its format once, so the file holds a single
  // newline.
  EXPECT_EQ(WaitForFile(out), "\n");

  EXPECT_FALSE(runner.Start(".\\Tool\\Missing.bat", true));
  EXPECT_FALSE(runner.Start("", true));
  EXPECT_FALSE(runner.Start(".\\Tool", true));  // a folder is no program
}

// A watched program tells how it ended, without the caller ever blocking.
TEST_F(PlatformServices, WatchedProgramTellsItsExitCode) {
  PosixProgramRunner runner(roots_);
  const struct {
    const char* script;
    int exit_code;
  } cases[] = {{"exit 0", 0}, {"exit 2", 2}, {"kill -9 $$", -1}};
  for (const auto& c : cases) {
    const std::string path = roots_.program_folder + "Tool/devcon";
    // The 0.2 s sleep makes sure the first ExitCode call finds the program still running.
    std::ofstream(path) << "#!/bin/sh\nsleep 0.2\n" << c.script << "\n";
    fs::permissions(path, fs::perms::owner_all);
    const auto program = runner.StartWatched(".\\Tool\\devcon.exe", false);
    ASSERT_NE(program, nullptr) << c.script;
    EXPECT_EQ(program->ExitCode(), std::nullopt) << "still running: " << c.script;
    std::optional<int> code;
    for (int i = 0; i < 500 && !code; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      code = program->ExitCode();
    }
    EXPECT_EQ(code, c.exit_code) << c.script;
    // A second query returns the same code, so the result is kept once it has been collected.
    EXPECT_EQ(program->ExitCode(), c.exit_code) << "asked again";
  }
  EXPECT_EQ(runner.StartWatched(".\\Tool\\Missing.exe", false), nullptr);
}

TEST_F(PlatformServices, ResolveHostPathCreatesTheDriveAndFindsNamesInAnyCase) {
  // The drive letter maps to `drive_c` under the data root, and resolving the path creates that
  // folder.
  EXPECT_EQ(ResolveHostPath("c:\\DevList.txt", roots_),
            roots_.drives_folder + "drive_c/DevList.txt");
  EXPECT_TRUE(fs::is_directory(roots_.drives_folder + "drive_c"));

  fs::create_directories(roots_.program_folder + "Lng");
  std::ofstream(roots_.program_folder + "Lng/English.lng") << "[Form]\n";
  const struct {
    const char* path;
    std::string expected;
  } cases[] = {
      {".\\Lng\\English.lng", roots_.program_folder + "Lng/English.lng"},
      {".\\lng\\english.LNG", roots_.program_folder + "Lng/English.lng"},
      {".\\LNG\\ English.lng", roots_.program_folder + "Lng/ English.lng"},  // no such file
      {".\\res\\English\\Main.bmp", roots_.program_folder + "res/English/Main.bmp"},
  };
  // Existing names are matched whatever their case and come back in the case found on disk; a name
  // with no match, such as " English.lng" with its leading space, or the whole `res` branch, is
  // kept as written.
  for (const auto& c : cases) EXPECT_EQ(ResolveHostPath(c.path, roots_), c.expected) << c.path;
}

TEST_F(PlatformServices, SingleInstanceRefusesASecondCopyUntilTheFirstEnds) {
  const std::string folder = dir_.string() + "/";
  {
    SingleInstance first("Station Test Mutex", folder);
    EXPECT_EQ(first.state(), SingleInstance::State::Acquired);
    SingleInstance second("Station Test Mutex", folder);
    EXPECT_TRUE(second.already_exists());
    // Locks are per name, so a different name is acquired while the first is held.
    SingleInstance other("Another Mutex", folder);
    EXPECT_EQ(other.state(), SingleInstance::State::Acquired);
  }
  // A copy that dies without cleaning up leaves no lock behind.
  const pid_t child = fork();
  // The child takes the lock and kills itself with SIGKILL, so no destructor runs; the parent
  // acquiring the lock afterwards shows that the lock ends with the process.
  if (child == 0) {
    SingleInstance held("Station Test Mutex", folder);
    // `_exit` keeps the child from running the test framework's exit code, and the parent's
    // WIFSIGNALED check then fails.
    if (held.state() != SingleInstance::State::Acquired) _exit(2);
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  SingleInstance after("Station Test Mutex", folder);
  EXPECT_EQ(after.state(), SingleInstance::State::Acquired);

  const SingleInstance missing("x", dir_.string() + "/missing/");
  EXPECT_EQ(missing.state(), SingleInstance::State::Unavailable);
  // The error names the lock file path followed by the system's reason.
  EXPECT_EQ(missing.error(), dir_.string() + "/missing/x.lock: No such file or directory");

  // A link put where the lock file belongs is not followed.
  fs::create_symlink(dir_ / "elsewhere", dir_ / "Linked.lock");
  const SingleInstance linked("Linked", folder);
  EXPECT_EQ(linked.state(), SingleInstance::State::Unavailable);
  EXPECT_EQ(linked.error(), folder + "Linked.lock: is a symbolic link");
  // The link's target was never created, so the link was not followed.
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

// Sets an environment variable for the life of the object (nullptr: unset)
// and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // `old_` stays empty when the variable was unset, so the destructor unsets it again rather
    // than setting it to "".
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
  void Set(const char* value) {
    if (value != nullptr) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; every caller here passes a
  // literal.
  const char* name_;
  std::optional<std::string> old_;
};

// Two copies on one profile see each other whatever their session's runtime
// folder says: the lock lies beside the settings. A copy started with the
// runtime folder set and one without it, a missing one, a shared one or
// another private one are refused alike.
TEST_F(PlatformServices, SingleInstanceLockLiesBesideTheSettingsWhateverTheRuntimeFolder) {
  const std::string config = dir_.string() + "/config";
  const std::string expected = config + "/mouse-quality-test/";
  const ScopedEnv config_home("XDG_CONFIG_HOME", config.c_str());
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  fs::create_directories(dir_ / "run-a");
  fs::create_directories(dir_ / "run-b");
  fs::create_directories(dir_ / "shared");
  // Mode 0777 makes the folder writable by others, which the lock code must refuse as a runtime
  // folder.
  fs::permissions(dir_ / "shared", fs::perms::all);  // like /tmp, minus the sticky bit
  const std::string run_a = (dir_ / "run-a").string();
  const std::string run_b = (dir_ / "run-b").string();
  const std::string shared = (dir_ / "shared").string();
  const struct {
    const char* what;
    const char* first;  // the first copy's runtime folder; nullptr: unset
    const char* second;
  } cases[] = {
      {"one set, one unset", run_a.c_str(), nullptr},
      {"one unset, one set", nullptr, run_a.c_str()},
      {"a second login session", run_a.c_str(), run_b.c_str()},
      {"one missing", run_a.c_str(), "/nonexistent/run/user/4242"},
      {"one not absolute", "run/user", run_a.c_str()},
      {"one others may write to", shared.c_str(), run_a.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed on each case, so the first copy always creates the lock folder afresh.
    fs::remove_all(config);
    runtime.Set(c.first);
    const SingleInstance first("Station Test Mutex");
    ASSERT_EQ(first.state(), SingleInstance::State::Acquired) << first.error();
    // The space in the mutex name becomes an underscore in the lock file's name.
    EXPECT_EQ(first.lock_path(), expected + "Station_Test_Mutex.lock");
    runtime.Set(c.second);
    EXPECT_EQ(SingleInstanceLockFolder(), expected);
    const SingleInstance second("Station Test Mutex");
    EXPECT_TRUE(second.already_exists()) << second.error();
    // The lock folder is created readable, writable and searchable by its owner only.
    EXPECT_EQ(fs::status(expected).permissions() & fs::perms::all, fs::perms::owner_all);
  }
}

// Where no lock can be had the reason is there for the operator; nothing is
// followed or taken over.
TEST_F(PlatformServices, SingleInstanceSaysWhyNoLockCanBeTaken) {
  const std::string config = dir_.string() + "/config";
  const std::string folder = config + "/mouse-quality-test";
  const ScopedEnv config_home("XDG_CONFIG_HOME", config.c_str());
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::string error;
  } cases[] = {
      {"a file where the folder belongs",
       [&] {
         fs::create_directories(config);
         std::ofstream(folder) << "x";
       },
       folder + ": is not a folder"},
      {"a link where the lock file belongs",
       [&] {
         fs::create_directories(folder);
         fs::create_symlink(dir_ / "elsewhere", folder + "/Station_Test_Mutex.lock");
       },
       folder + "/Station_Test_Mutex.lock: is a symbolic link"},
      {"a folder where the lock file belongs",
       [&] { fs::create_directories(folder + "/Station_Test_Mutex.lock"); },
       folder + "/Station_Test_Mutex.lock: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(config);
    c.prepare();
    const SingleInstance instance("Station Test Mutex");
    EXPECT_EQ(instance.state(), SingleInstance::State::Unavailable);
    EXPECT_EQ(instance.error(), c.error);
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
  }
}

// A folder not made yet is asked of the file system it would be made on.
TEST_F(PlatformServices, AvailableBytesOfAFolderNotYetMade) {
  const auto here = AvailableBytes(dir_.string());
  ASSERT_TRUE(here.has_value());
  const auto later = AvailableBytes(dir_.string() + "/data/mouse-quality-test/drive_c");
  ASSERT_TRUE(later.has_value());
  // A 64 MiB margin allows for other processes writing between the two calls.
  EXPECT_NEAR(static_cast<double>(*later), static_cast<double>(*here), 64.0 * 1024 * 1024);
  // Asking about the folder does not create it or any of its parents.
  EXPECT_FALSE(fs::exists(dir_ / "data"));
}

TEST_F(PlatformServices, ShellOpenTurnsAddressesAndDocumentsIntoUrls) {
  const struct {
    const char* text;
    QUrl expected;
  } cases[] = {
      {"https://mouse-quality.example.com", QUrl("https://mouse-quality.example.com")},
      {"www.example.com/x", QUrl("https://www.example.com/x")},
      {"mailto:lab@example.com", QUrl("mailto:lab@example.com")},
      {".\\EnglishMenual.pdf",
       QUrl::fromLocalFile(QString::fromStdString(roots_.program_folder + "EnglishMenual.pdf"))},
      {"c:\\MouseData.txt",
       QUrl::fromLocalFile(QString::fromStdString(roots_.drives_folder + "drive_c/MouseData.txt"))},
      {"", QUrl()},
  };
  for (const auto& c : cases) EXPECT_EQ(ShellOpenUrl(c.text, roots_), c.expected) << c.text;
}

}  // namespace
}  // namespace mqt
