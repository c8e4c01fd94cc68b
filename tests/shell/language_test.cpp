/*
 * Tests how the station picks and reads its language. Startup settings give a language name, which
 * is turned into a Windows-style file path. OpenLanguageFile loads a file's section into the texts
 * LanguageLookup answers from, and returns a reason when the file gives none. ChooseLanguageFile
 * falls back to English and builds the operator's notice. Settings messages are built from a
 * file's texts, and the shipped files are checked for every key. Each OpenLanguageFile call
 * replaces what LanguageLookup answers, failed opens included, so lookups in a test depend on the
 * last file opened.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/active_language.h"
#include "shell/language_choice.h"
#include "shell/language_file.h"
#include "shell/language_keys.h"
#include "shell/settings_table.h"
#include "support/fake_settings.h"

namespace mqt {
namespace {

using testing::FakeSettings;

// Values are taken nearly raw. Language falls back to English only when blank (spaces or tabs);
// otherwise it is kept with its spaces and case, as " English" and "english" show. RealDisplay is
// false only for exactly "0", so "0 " still reads as true. User is kept verbatim. The path wraps
// the name unchanged in .\Lng\<name>.lng.
TEST(ActiveLanguage, ChosenFromTheSettingsAsTheMainWindowReadsThem) {
  const struct {
    std::map<std::string, std::string, std::less<>> values;
    std::string language;
    bool realtime_display;
    std::string operator_mode;
    std::string file;
  } cases[] = {
      {{}, "English", true, "", ".\\Lng\\English.lng"},
      {{{"Language", "   "}}, "English", true, "", ".\\Lng\\English.lng"},
      {{{"Language", " \t "}}, "English", true, "", ".\\Lng\\English.lng"},
      {{{"Language", "German"}, {"RealDisplay", "0"}}, "German", false, "", ".\\Lng\\German.lng"},
      {{{"Language", " English"}, {"RealDisplay", "1"}},
       " English",
       true,
       "",
       ".\\Lng\\ English.lng"},
      {{{"Language", "english"}, {"RealDisplay", "0 "}},
       "english",
       true,
       "",
       ".\\Lng\\english.lng"},
      {{{"Language", "Klingon"}, {"User", "Expert"}},
       "Klingon",
       true,
       "Expert",
       ".\\Lng\\Klingon.lng"},
      {{{"User", " Expert"}, {"RealDisplay", ""}},
       "English",
       true,
       " Expert",
       ".\\Lng\\English.lng"},
  };
  for (const auto& c : cases) {
    FakeSettings settings(c.values);
    const StartupSettings read = ReadStartupSettings(settings);
    EXPECT_EQ(read.active_language, c.language);
    EXPECT_EQ(read.realtime_display, c.realtime_display) << c.language;
    EXPECT_EQ(read.operator_mode, c.operator_mode) << c.language;
    EXPECT_EQ(LanguageFileWindowsPath(read.active_language), c.file);
  }
  // Only the exact text "1" switches a dialog off; a trailing space or an empty value does not.
  EXPECT_TRUE(DialogSwitchedOff("1"));
  EXPECT_FALSE(DialogSwitchedOff("1 "));
  EXPECT_FALSE(DialogSwitchedOff(""));
}

TEST(LanguageFile, LookupGivesEmptyTextForAnythingMissing) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mqt-lng-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in the string's own buffer, so pattern then names the directory it
  // created.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string path = pattern + "/Test.lng";
  std::ofstream(path) << "[Form]\nMsgOK=OK\nMsgClose=\n[Other]\nVersion=2\n";

  // MsgOK is found under [Form] but Version under [Other] is not, so the lookup reads only the
  // section passed here. An empty value reads the same as a missing key.
  OpenLanguageFile(path, kLanguageSection);
  EXPECT_EQ(LanguageLookup("MsgOK"), "OK");
  EXPECT_EQ(LanguageLookup("MsgClose"), "");  // empty text, same as missing
  EXPECT_EQ(LanguageLookup("Version"), "");   // another section
  EXPECT_EQ(LanguageLookup("PaintWeb"), "");

  // Opening a file that does not exist replaces the earlier texts: MsgOK goes from "OK" to "". A
  // LanguageFile asked for a section the file lacks also gives empty text.
  OpenLanguageFile(pattern + "/Missing.lng", kLanguageSection);
  EXPECT_EQ(LanguageLookup("MsgOK"), "");
  EXPECT_EQ(LanguageFile(path, "Missing").Lookup("MsgOK"), "");
  std::filesystem::remove_all(pattern);
}

// A file that gives no texts says why, after the file's name; one that gives
// texts says nothing, whatever its encoding.
TEST(LanguageFile, SaysWhyAFileGivesNoTexts) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mqt-lng-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string path = pattern + "/German.lng";
  const auto put = [&](const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  };
  // The UTF-16 and picture byte strings give their lengths (34, 30) explicitly, because embedded
  // NULs would otherwise end the literal early. The too-large case writes kMaxBytes of padding
  // after a valid header, so it is over the limit even though its texts are readable.
  const struct {
    const char* what;
    std::function<void()> make;
    std::string problem;  // "" when it gives texts
    std::string ok_text;  // the text of MsgOK then
  } cases[] = {
      {"UTF-8", [&] { put("[Form]\nMsgOK=Gut\n"); }, "", "Gut"},
      {"UTF-8 with CR LF and a BOM", [&] { put("\xEF\xBB\xBF[Form]\r\nMsgOK=Gut\r\n"); }, "",
       "Gut"},
      {"UTF-16 LE with its mark",
       [&] { put(std::string("\xFF\xFE[\0F\0o\0r\0m\0]\0\n\0M\0s\0g\0O\0K\0=\0G\0u\0t\0", 34)); },
       "", "Gut"},
      {"missing", [] {}, "No such file or directory", ""},
      {"a folder", [&] { std::filesystem::create_directory(path); }, "is a directory", ""},
      {"a named pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       "is a named pipe, not a file", ""},
      {"empty", [&] { put(""); }, "has no [Form] section", ""},
      {"another section only", [&] { put("[Other]\nMsgOK=Gut\n"); }, "has no [Form] section", ""},
      {"a picture", [&] { put(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR[Form]\nMsgOK=x", 30)); },
       "is a binary file, not a language file", ""},
      {"UTF-16 broken after its mark", [&] { put(std::string("\xFF\xFE\x00\xD8", 4)); },
       "cannot be read: ", ""},
      {"too large",
       [&] { put("[Form]\nMsgOK=Gut\n;" + std::string(LanguageFile::kMaxBytes, 'x')); },
       "is larger than 4 MiB, not a language file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no file at the path: the earlier folder or named pipe must go first,
    // since writing would fail on a folder and block on a pipe.
    std::filesystem::remove_all(path);
    c.make();
    const std::string told = OpenLanguageFile(path, kLanguageSection);
    if (c.problem.empty()) {
      EXPECT_EQ(told, "");
    } else {
      // Only the prefix "<path>: <problem>" is compared, because some reasons carry more after it;
      // the UTF-16 case ends its expected text at "cannot be read: ".
      EXPECT_EQ(told.substr(0, path.size() + 2 + c.problem.size()), path + ": " + c.problem);
    }
    // Every failing case expects MsgOK to be empty, even right after a case that loaded "Gut". So
    // a failed open must clear the texts, not keep the previous file's.
    EXPECT_EQ(LanguageLookup("MsgOK"), c.ok_text);
  }
  std::filesystem::remove_all(pattern);
}

// The language of the setting when its file gives texts; otherwise English,
// with the operator told in English what was wrong: the file, or the setting
// when it names no language of the station.
TEST(LanguageChoice, FallsBackToEnglishAndSaysWhy) {
  // The fake opener records each language tried and returns its problem, or empty for success. Per
  // the cases, English is tried second only when the setting's own file fails and the setting is
  // not English. The setting is called wrong only when it names none of the five station
  // languages, compared case-sensitively: "French" with a working file passes silently, while
  // "english" is wrong.
  const struct {
    const char* what;
    std::string setting;
    std::map<std::string, std::string> problems;  // by language; others give texts
    std::string language;
    std::vector<std::string> opened;
    std::string notice;
  } cases[] = {
      {"German whose file gives texts", "German", {}, "German", {"German"}, ""},
      {"a language of the site's own with a file", "French", {}, "French", {"French"}, ""},
      {"German whose file is missing",
       "German",
       {{"German", "/st/Lng/German.lng: No such file or directory"}},
       "English",
       {"German", "English"},
       "The language file cannot be used: /st/Lng/German.lng: No such file or directory.\n"
       "The station shows its texts in English."},
      {"Russian whose file is binary",
       "Russia",
       {{"Russia", "/st/Lng/Russia.lng: is a binary file, not a language file"}},
       "English",
       {"Russia", "English"},
       "The language file cannot be used: /st/Lng/Russia.lng: is a binary file, not a language "
       "file.\nThe station shows its texts in English."},
      {"a name that is no language",
       "Klingon",
       {{"Klingon", "/st/Lng/Klingon.lng: No such file or directory"}},
       "English",
       {"Klingon", "English"},
       "The setting \"Language\" (Software\\Tessarin) is wrong: \"Klingon\" is none of the "
       "station's languages (English, ChineseS, ChineseT, German, Russia) and its language file "
       "cannot be used: /st/Lng/Klingon.lng: No such file or directory.\n"
       "The station shows its texts in English."},
      {"English written in lower case, on a file system that minds the case",
       "english",
       {{"english", "/st/Lng/english.lng: No such file or directory"}},
       "English",
       {"english", "English"},
       "The setting \"Language\" (Software\\Tessarin) is wrong: \"english\" is none of the "
       "station's languages (English, ChineseS, ChineseT, German, Russia) and its language file "
       "cannot be used: /st/Lng/english.lng: No such file or directory.\n"
       "The station shows its texts in English."},
      {"English whose file is missing",
       "English",
       {{"English", "/st/Lng/English.lng: Permission denied"}},
       "English",
       {"English"},
       "The language file cannot be used: /st/Lng/English.lng: Permission denied.\n"
       "The station has no texts to show."},
      {"German and English both missing",
       "German",
       {{"German", "/st/Lng/German.lng: is a directory"},
        {"English", "/st/Lng/English.lng: has no [Form] section"}},
       "English",
       {"German", "English"},
       "The language file cannot be used: /st/Lng/German.lng: is a directory.\n"
       "The English language file cannot be used either: /st/Lng/English.lng: has no [Form] "
       "section.\nThe station has no texts to show."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> opened;
    const LanguageChoice choice = ChooseLanguageFile(c.setting, [&](const std::string& language) {
      opened.push_back(language);
      const auto it = c.problems.find(language);
      return it == c.problems.end() ? std::string() : it->second;
    });
    EXPECT_EQ(choice.language, c.language);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(choice.notice, c.notice);
  }
}

// A settings file not read whole, and a setting that could not be stored, are
// told in the operator's language; only the file and the system's reason
// stay as they are.
TEST(SettingsMessages, ComeInTheOperatorsLanguage) {
  // Three kinds of read problem: specific lines not understood (3 and 7), twelve such lines, or no
  // lines but a system reason for not reading the file at all.
  const SettingsReadProblem odd{"/home/op/Tessarin.conf", {3, 7}, ""};
  std::vector<std::size_t> many;
  for (std::size_t n = 1; n <= 12; ++n) many.push_back(n);
  const SettingsReadProblem lots{"/home/op/Tessarin.conf", many, ""};
  const SettingsReadProblem unreadable{"/home/op/Tessarin.conf", {}, "Permission denied"};
  const SettingsWriteError not_saved("NoHint", "/home/op/Tessarin.conf: No space left on device");
  // The German and Russian texts list ten line numbers and then "...", while the Chinese check
  // only requires "1, 2, 3" to appear. The file name and the system reasons stay untranslated in
  // every language.
  const struct {
    const char* language;
    std::string odd;
    std::string lots;
    std::string unreadable;
    std::string not_saved;
  } cases[] = {
      {"German",
       "Ein Teil der Einstellungsdatei des Prüfplatzes konnte nicht gelesen werden; dafür gelten "
       "die Standardwerte. In der Datei wurde nichts geändert oder gelöscht:\n"
       "/home/op/Tessarin.conf\nNicht verstandene Zeilen (unverändert beibehalten): 3, 7",
       "Nicht verstandene Zeilen (unverändert beibehalten): 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ...",
       "/home/op/Tessarin.conf\nPermission denied",
       "Die Einstellung \"NoHint\" konnte nicht gespeichert werden. Ursache:\n"
       "/home/op/Tessarin.conf: No space left on device"},
      {"Russia", "Непонятые строки (оставлены без изменений): 3, 7",
       "Непонятые строки (оставлены без изменений): 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ...",
       "/home/op/Tessarin.conf\nPermission denied",
       "Не удалось сохранить настройку \"NoHint\". Причина:\n"
       "/home/op/Tessarin.conf: No space left on device"},
      {"ChineseS", "无法识别的行（保持原样）： 3, 7", "无法识别的行（保持原样）： 1, 2, 3",
       "/home/op/Tessarin.conf\nPermission denied",
       "无法保存设置 \"NoHint\"。原因：\n/home/op/Tessarin.conf: No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Reads the language files built beside the program under MQT_BIN_DIR, the same files the last
    // test checks for completeness.
    const LanguageFile file(std::string(MQT_BIN_DIR) + "/Lng/" + c.language + ".lng",
                            kLanguageSection);
    const TextLookup text = [&](std::string_view key) { return file.Lookup(key); };
    EXPECT_TRUE(SettingsProblemMessage(text, odd).ends_with(c.odd))
        << SettingsProblemMessage(text, odd);
    EXPECT_NE(SettingsProblemMessage(text, lots).find(c.lots), std::string::npos);
    EXPECT_TRUE(SettingsProblemMessage(text, unreadable).ends_with(c.unreadable));
    EXPECT_EQ(SettingNotSavedMessage(text, not_saved), c.not_saved);
    // An empty problem yields no message at all, in every language.
    EXPECT_EQ(SettingsProblemMessage(text, {}), "");
  }
}

// What ships beside the program: every language holds every key with a text.
TEST(LanguageFiles, EveryLanguageHoldsEveryKeyWithAText) {
  // The five station languages, the same list the fallback notice names.
  for (const char* language : {"English", "ChineseT", "ChineseS", "German", "Russia"}) {
    const std::string path = std::string(MQT_BIN_DIR) + "/Lng/" + language + ".lng";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const LanguageFile file(path, kLanguageSection);
    for (const std::string_view key : kLanguageKeys) {
      const std::string text = file.Lookup(key);
      EXPECT_FALSE(text.empty()) << language << ": " << key;
      // U+FFFD means the file was not saved as UTF-8.
      EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << language << ": " << key;
    }
  }
}

}  // namespace
}  // namespace mqt
