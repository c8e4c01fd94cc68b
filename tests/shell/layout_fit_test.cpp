// Every window of the station, built in each language with the shipped
// language files and pictures, on each screen the station supports: every
// text can be read whole, in the font it is drawn in.
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <sstream>

#include "analysis/grade_table.h"
#include "base/evemu_recording.h"
#include "capture/report_timing.h"
#include "platform/capture_driver/evdev_open.h"
#include "production/unit_judgement.h"
#include "shell/about_box.h"
#include "shell/driver_warning.h"
#include "shell/expert_console.h"
#include "shell/language_file.h"
#include "shell/main_window.h"
#include "shell/progress_banner.h"
#include "shell/report_timing_window.h"
#include "shell/splash_window.h"
#include "shell/station_fonts.h"
#include "shell/zoom_hint.h"
#include "support/layout_check.h"
#include "support/main_window_ui.h"
#include "support/station_fakes.h"
#include "support/usb_mouse_recording.h"

using namespace mqt;
using namespace mqt::testing;

namespace {

// Scores that reach each row of the grade table.
constexpr int kScores[] = {98, 92, 87, 82, 77, 72, 65, 40};

// ".\Lng\..." from the sources, everything else beside the built program.
std::string Expand(const std::string& path) {
  if (path.rfind(".\\", 0) != 0) return path;
  std::string rest = path.substr(2);
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  const std::string root = rest.rfind("Lng/", 0) == 0 ? MQT_ASSETS_DIR : MQT_BIN_DIR;
  return root + "/" + rest;
}

// The station's windows on fakes, in the real language and pictures.
struct Station : FakeStation {
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TFirstForm> first;
  std::unique_ptr<TAboutBox> about;
  std::unique_ptr<TProgressForm> banner;
  std::unique_ptr<TAlarmForm> alarm;
  std::unique_ptr<TExpert> expert;
  std::unique_ptr<TEnlargeForm> enlarge;

  Station(const QString& language, QSize screen) {
    settings.values["Language"] = language.toStdString();
    context.open_language_file = [](const std::string& path, const std::string& section) {
      return OpenLanguageFile(path, section);
    };
    context.lookup = [](const std::string& key) { return LanguageLookup(key); };
    context.expand_path = Expand;
    context.res_folder = MQT_BIN_DIR "/res";
    context.load_picture = LoadPictureFile;
    context.screen_width = screen.width();
    context.screen_height = screen.height();

    main = std::make_unique<TMainForm>(context);
    first = std::make_unique<TFirstForm>(
        context.Form(),
        TFirstForm::Services{prompter, runner, [](std::string_view p) { return std::string(p); },
                             [] {}, [](const std::string&) {}});
    about = std::make_unique<TAboutBox>(context.Form(), shell);
    banner = std::make_unique<TProgressForm>(context);
    alarm = std::make_unique<TAlarmForm>(context.Form(), settings, prompter);
    expert = std::make_unique<TExpert>(context);
    context.windows.Expert = expert.get();
    enlarge = std::make_unique<TEnlargeForm>(context.Form(), settings, prompter);
  }
};

class Findings {
 public:
  Findings(QString language, QSize screen)
      : suffix_(QString(" [%1 %2x%3]").arg(language).arg(screen.width()).arg(screen.height())) {}

  void Add(const QString& window, const std::vector<LayoutFault>& faults) {
    const QString text = Describe(window + suffix_, faults);
    if (!text.isEmpty()) lines_ << text.split('\n');
    lines_.removeDuplicates();
  }
  // Shows `window`, lets it lay itself out, measures it.
  void Measure(QWidget& window) {
    window.show();
    QCoreApplication::processEvents();
    Add(window.objectName(), FindLayoutFaults(window));
  }
  // Lists every text that does not fit; true when there is none.
  bool Report() const {
    for (const QString& line : lines_) qWarning().noquote() << line;
    return lines_.isEmpty();
  }
  qsizetype Count() const { return lines_.size(); }

 private:
  QString suffix_;
  QStringList lines_;
};

}  // namespace

class LayoutFitTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { UseStationFonts(); }

  void EveryTextFits_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("screen");
    for (const char* language : {"English", "German", "Russia", "ChineseS", "ChineseT"}) {
      for (const QSize screen : {QSize(1280, 1024), QSize(1024, 768), QSize(800, 600)}) {
        QTest::addRow("%s %dx%d", language, screen.width(), screen.height())
            << QString(language) << screen;
      }
    }
  }
  void EveryTextFits() {
    QFETCH(QString, language);
    QFETCH(QSize, screen);
    Station station(language, screen);
    Findings findings(language, screen);

    // The main window maximised, as after a scored test: plot, web label and
    // report-rate panel, score and grade, and in turn every advice in the
    // font size its grade row gives.
    TMainForm& main = *station.main;
    main.resize(screen);
    main.show();
    QCoreApplication::processEvents();
    main.cb_WaveRangeChange();
    Ui(main).lb_Score->setText("98");
    for (const int score : kScores) {
      const GradeRow& row = GradeRowFor(score);
      Ui(main).lb_ScoreA->setText(
          QString::fromUtf8(row.grade_letters.data(), static_cast<int>(row.grade_letters.size())));
      QFont advice = Ui(main).lb_Suggest->font();
      advice.setPointSize(AdviceFontSize(row, language.toStdString()));
      Ui(main).lb_Suggest->setFont(advice);
      Ui(main).lb_Suggest->setText(
          QString::fromStdString(LanguageLookup(std::string(row.advice_key))));
      findings.Measure(main);
    }
    // A fast mouse's test adds its report rate under the difference value.
    main.ShowReportsCombined({true, 8000, 64000, 8000});
    findings.Measure(main);
    findings.Add("MainMenu", FindMenuFaults(*main.menuBar(), screen));

    findings.Measure(*station.first);
    findings.Measure(*station.about);
    findings.Measure(*station.alarm);
    findings.Measure(*station.enlarge);

    // The banner with the test's message, then the removal's with every
    // number of dots.
    TProgressForm& banner = *station.banner;
    banner.Message = LanguageLookup("Msgplay");
    banner.Animated = 0;
    banner.Timer1Timer();
    findings.Measure(banner);
    banner.Message = LanguageLookup("MsgRemoveMouDev");
    banner.Animated = 1;
    for (int tick = 0; tick < 4; ++tick) {
      banner.Timer1Timer();
      findings.Measure(banner);
    }

    TExpert& expert = *station.expert;
    for (int page = 0; page < expert.MainPage->count(); ++page) {
      expert.MainPage->setCurrentIndex(page);
      findings.Measure(expert);
    }

    // The report timing window, empty and with an 8000 Hz mouse's figures.
    TReportTimingForm timing(station.context.Form(), station.save_dialog, station.prompter,
                             "Station");
    findings.Measure(timing);
    std::istringstream events(testing::UsbMouseEvemu(8000, 1.0));
    EvemuRecordingReader reader(events, "usb-8000hz.events");
    ReportTimingMeter meter;
    for (RecordedReport report; reader.Next(report);) meter.Add(report);
    timing.ShowTiming(meter.Result(12345),
                      QString::fromStdString(LanguageLookup("RecordingShown")) +
                          " 2026-12-11_14-03-22_HID-VID_F0A1-PID_0007.events");
    findings.Measure(timing);
    QVERIFY(timing.height() <= 600);

    // Production mode: its tool bar and the verdict area, ready, and after a
    // retested unit that failed every limit at once.
    station.device_files.raw["/config/models.txt"] =
        "Kestrel K2: lowest-score=85 most-lost-reports=0 report-rate=125 rate-tolerance=10%\n";
    station.context.models_path = "/config/models.txt";
    station.context.read_file = [&station](const std::string& path) {
      return station.device_files.Read(path);
    };
    station.context.host_name = "line-3-station-07";
    station.prompter.input_answers = {std::string("Ana Ferreira (badge 0017)")};
    station.settings.values["Production"] = "1";
    main.StartProductionFromSettings();
    QVERIFY(main.Station().Production() != nullptr);
    findings.Measure(main);
    findings.Add("MainMenu production", FindMenuFaults(*main.menuBar(), screen));
    // Every verdict, as the box shows it: fitted to its width.
    for (const char* verdict : {"VerdictPass", "VerdictAborted", "VerdictError"}) {
      Ui(main).lb_Verdict->setText(QString::fromStdString(LanguageLookup(verdict)));
      FitTextToWidth(Ui(main).lb_Verdict, 40);
      findings.Measure(main);
    }
    Ui(main).lb_Verdict->setText(QString::fromStdString(LanguageLookup("VerdictFail")));
    FitTextToWidth(Ui(main).lb_Verdict, 40);
    Ui(main).lb_UnitSerial->setText("K2-000042");
    Ui(main).lb_UnitRetest->setText(QString::fromStdString(LanguageLookup("UnitRetest")));
    Ui(main).lb_UnitScore->setText(
        QString::fromStdString(FilledWords(LanguageLookup("UnitScore"), {"72", ""})));
    QStringList failed;
    failed << QString::fromStdString(FilledWords(LanguageLookup("LimitScore"), {"72", "85"}))
           << QString::fromStdString(FilledWords(LanguageLookup("LimitLostReports"), {"3", "0"}))
           << QString::fromStdString(FilledWords(LanguageLookup("LimitReportRate"),
                                                 {"118.2", "125", "5%", "118.8", "131.3"}));
    Ui(main).lb_FailedLimits->setText(QString::fromUtf8("\u2022 ") +
                                      failed.join(QString::fromUtf8("\n\u2022 ")));
    findings.Measure(main);

    QVERIFY2(findings.Report(),
             qPrintable(QString("%1 texts do not fit, listed above").arg(findings.Count())));
  }

  // Where the report rate comes from, shown in the empty report-rate list in
  // every language: it cannot be scrolled, so it must be read whole there.
  void RateSourceTextsFitTheEmptyList() {
    for (const char* language : {"English", "German", "Russia", "ChineseS", "ChineseT"}) {
      Station station(language, {1024, 768});
      TMainForm& main = *station.main;
      main.resize(1024, 768);
      main.show();
      QCoreApplication::processEvents();
      main.cb_WaveRangeChange();
      QPlainTextEdit& list = *Ui(main).mm_ReportRate;
      const int margin = static_cast<int>(list.document()->documentMargin());
      const QRect room = list.viewport()->rect().adjusted(margin, margin, -margin, 0);
      for (const char* key : {"RateSourceEvdev", "RateSourceXInput", "RateSourceNone"}) {
        const QString text = QString::fromStdString(LanguageLookup(key))
                                 .arg(key == std::string("RateSourceEvdev") ? "2" : kUdevRuleFile);
        QVERIFY2(!text.isEmpty(), key);
        const QRect needed =
            list.fontMetrics().boundingRect(room, Qt::AlignTop | Qt::TextWordWrap, text);
        QVERIFY2(room.contains(needed), qPrintable(QString("%1 %2 \"%3\" needs %4x%5, has %6x%7")
                                                       .arg(language, key, text)
                                                       .arg(needed.width())
                                                       .arg(needed.height())
                                                       .arg(room.width())
                                                       .arg(room.height())));
      }
    }
  }

  // The report-rate box as drawn: a frame the operator can see all round, and
  // the title set into its top edge, not flush left.
  void ReportRateBoxIsFramedWithItsTitleIndented() {
    Station station("English", {1024, 768});
    TMainForm& main = *station.main;
    main.resize(1024, 768);
    main.show();
    QCoreApplication::processEvents();
    main.cb_WaveRangeChange();
    const QImage box = Ui(main).gb_ReportRate->grab().toImage();
    const int middle = box.height() / 2;
    const int background = qGray(box.pixel(4, middle));
    for (const int x : {0, box.width() - 1}) {
      QVERIFY2(qGray(box.pixel(x, middle)) < background - 40,
               qPrintable(QString("no frame at x=%1").arg(x)));
    }
    // The title's first ink, above the frame's top edge.
    int title_left = box.width();
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < box.width(); ++x) {
        if (qGray(box.pixel(x, y)) < background - 80) title_left = std::min(title_left, x);
      }
    }
    QVERIFY2(title_left >= 8 && title_left < box.width(),
             qPrintable(QString("title starts at x=%1").arg(title_left)));
  }
};

QTEST_MAIN(LayoutFitTest)
#include "layout_fit_test.moc"
