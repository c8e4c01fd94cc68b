/*
 * Tests the station's driver warning, zoom hint and about box against fake settings, prompter and
 * shell opener. Every form is built from a FormContext made by Context, and texts come back as
 * their key in angle brackets, so each label can be checked against the key it should use. The
 * tests cover texts, which picture is loaded, placement on the screen, when a "don't show again"
 * choice is written to settings, and how wide the about box grows for each language.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "shell/about_box.h"
#include "shell/driver_warning.h"
#include "shell/zoom_hint.h"
#include "support/fake_program_runner.h"
#include "support/fake_prompter.h"
#include "support/fake_settings.h"
#include "support/fake_shell_opener.h"
#include "support/key_text.h"

using namespace mqt;
using namespace mqt::testing;

namespace {

// When a list is given, every picture path a form asks for is appended to it, so a test can check
// which bitmap was chosen. Any path yields the same plain 40x30 pixmap.
FormContext Context(const std::string& language, QStringList* loaded = nullptr) {
  FormContext context;
  context.text = KeyText;
  context.language = language;
  context.res_folder = "/opt/station/res";
  // A fixed screen lets centring be computed. For example, a form 300 wide sits at x (1280 - 300)
  // / 2 = 490.
  context.screen_size = [] { return QSize(1280, 1024); };
  context.load_picture = [loaded](const QString& path) {
    if (loaded != nullptr) *loaded << path;
    QPixmap p(40, 30);
    p.fill(Qt::darkCyan);
    return p;
  };
  return context;
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void AlarmTakesItsTextsAndPicture() {
    FakeSettings settings;
    FakePrompter prompter;
    QStringList loaded;
    TAlarmForm form(Context("German", &loaded), settings, prompter);
    QCOMPARE(form.windowTitle(), QString("<AlarmForm->Caption>"));
    QCOMPARE(form.lb_Alarm->text(), QString("<MsgCertainDriver>"));
    QCOMPARE(form.cb_NoPolling->text(), QString("<MsgNoPolling>"));
    QCOMPARE(form.bt_OK->text(), QString("<MsgOK>"));
    // The picture path is the resource folder, then the language, then "com.bmp".
    QCOMPARE(loaded, QStringList{"/opt/station/res/Germancom.bmp"});
    QVERIFY(!form.cb_NoPolling->isChecked());
    QCOMPARE(form.pos(), QPoint((1280 - form.width()) / 2, (1024 - form.height()) / 2));
  }

  // Only OK with the box ticked stores the choice; the close button never.
  void SwitchingOffStoresOnlyOnOkWithTheBoxTicked_data() {
    QTest::addColumn<bool>("zoom_hint");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("by_ok");
    QTest::addColumn<bool>("stored");
    // Six rows, the same three cases for each of the two dialogs.
    for (bool zoom : {false, true}) {
      const char* d = zoom ? "zoom hint" : "driver warning";
      QTest::addRow("%s: ticked + OK", d) << zoom << true << true << true;
      QTest::addRow("%s: unticked + OK", d) << zoom << false << true << false;
      QTest::addRow("%s: ticked + close button", d) << zoom << true << false << false;
    }
  }
  void SwitchingOffStoresOnlyOnOkWithTheBoxTicked() {
    QFETCH(bool, zoom_hint);
    QFETCH(bool, ticked);
    QFETCH(bool, by_ok);
    QFETCH(bool, stored);
    FakeSettings settings;
    FakePrompter prompter;
    std::unique_ptr<QDialog> form;
    QCheckBox* box = nullptr;
    QPushButton* ok = nullptr;
    if (zoom_hint) {
      auto* f = new TEnlargeForm(Context("English"), settings, prompter);
      box = f->cb_NoHint;
      ok = f->bt_OK;
      form.reset(f);
      // The zoom hint is shown only through ShowUnlessSwitchedOff, given the plot's top and
      // height. The warning is simply shown.
      f->ShowUnlessSwitchedOff(100, 600);
    } else {
      auto* f = new TAlarmForm(Context("English"), settings, prompter);
      box = f->cb_NoPolling;
      ok = f->bt_OK;
      form.reset(f);
      f->show();
    }
    QVERIFY(form->isVisible());
    box->setChecked(ticked);
    if (by_ok) {
      QTest::mouseClick(ok, Qt::LeftButton);
    } else {
      // close() returning true means the close was accepted. This path must leave settings
      // untouched even with the box ticked.
      QVERIFY(form->close());
    }
    QVERIFY(!form->isVisible());
    const std::string name = zoom_hint ? "NoHint" : "NoPolling";
    if (stored) {
      QCOMPARE(settings.writes.size(), 1u);
      QCOMPARE(settings.writes[0].first, name);
      QCOMPARE(settings.writes[0].second, std::string("1"));
    } else {
      QVERIFY(settings.writes.empty());
    }
  }

  void SettingThatCannotBeWrittenKeepsTheDialogOpen() {
    FakeSettings settings;
    // With writes failing, OK reports one error and the form stays open. The test hides it itself.
    settings.fail_writes = true;
    FakePrompter prompter;
    TAlarmForm form(Context("English"), settings, prompter);
    form.show();
    form.cb_NoPolling->setChecked(true);
    QTest::mouseClick(form.bt_OK, Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(prompter.messages.size(), 1u);
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Error);
    form.hide();
  }

  void AlarmShownUnlessNoPollingIsExactlyOne_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("shown");
    QTest::newRow("absent") << "" << true;
    QTest::newRow("1") << "1" << false;
    // Only the exact value "1" switches the warning off. A trailing blank or "0" still shows it.
    QTest::newRow("1 with a blank") << "1 " << true;
    QTest::newRow("0") << "0" << true;
  }
  void AlarmShownUnlessNoPollingIsExactlyOne() {
    QFETCH(QString, value);
    QFETCH(bool, shown);
    FakeSettings settings;
    if (!value.isEmpty()) settings.values["NoPolling"] = value.toStdString();
    FakePrompter prompter;
    TAlarmForm form(Context("English"), settings, prompter);
    bool seen = false;
    bool ok_focused = false;
    // The timer is posted before the call. When the form is shown, it fires during the call's own
    // event loop, records visibility and focus, and closes the form so the call can return.
    QTimer::singleShot(0, &form, [&] {
      seen = form.isVisible();
      ok_focused = form.focusWidget() == form.bt_OK;
      form.close();
    });
    QCOMPARE(form.ShowUnlessSwitchedOff(), shown);
    // When nothing was shown, no loop ran. Processing events here lets the timer fire on the
    // hidden form, so both flags stay false.
    if (!shown) QCoreApplication::processEvents();
    QCOMPARE(seen, shown);
    QCOMPARE(ok_focused, shown);
  }

  void ZoomHintSharesTheTitleAndSitsAboveThePlotBottom() {
    FakeSettings settings;
    FakePrompter prompter;
    QStringList loaded;
    TEnlargeForm hint(Context("Russia", &loaded), settings, prompter);
    TAlarmForm alarm(Context("Russia"), settings, prompter);
    QCOMPARE(hint.windowTitle(), alarm.windowTitle());
    QCOMPARE(hint.cb_NoHint->text(), QString("<MsgNoHint>"));
    QCOMPARE(hint.bt_OK->text(), QString("<MsgClose>"));
    QCOMPARE(loaded, QStringList{"/opt/station/res/RussiaEnlarge.bmp"});
    QVERIFY(hint.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(hint.x(), (1280 - hint.width()) / 2);

    // Returns true when shown. Unlike the warning, the hint is not modal.
    QVERIFY(hint.ShowUnlessSwitchedOff(90, 700));
    QVERIFY(!hint.isModal());
    // The frame ends 3 pixels above the plot's bottom: 90 + 700 - 3 = 787.
    QCOMPARE(hint.frameGeometry().bottom() + 1, 90 + 700 - 3);
    QCOMPARE(hint.x(), (1280 - hint.width()) / 2);

    // The box keeps its state between showings.
    hint.cb_NoHint->setChecked(true);
    hint.close();
    QVERIFY(hint.ShowUnlessSwitchedOff(90, 700));
    QVERIFY(hint.cb_NoHint->isChecked());
    QTest::mouseClick(hint.bt_OK, Qt::LeftButton);
    // OK with the box ticked stored NoHint, so the hint no longer shows.
    QVERIFY(!hint.ShowUnlessSwitchedOff(90, 700));
    QVERIFY(!hint.isVisible());
  }

  void AboutBoxWidensForLongerNames_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("extra");
    QTest::newRow("English") << "English" << 0;
    QTest::newRow("German") << "German" << 15;
    // For example, Russia gives a 495-wide box with a 453-wide product-name label.
    QTest::newRow("Russia") << "Russia" << 140;
    QTest::newRow("ChineseT") << "ChineseT" << 0;
  }
  void AboutBoxWidensForLongerNames() {
    QFETCH(QString, language);
    QFETCH(int, extra);
    FakeShellOpener shell;
    TAboutBox about(Context(language.toStdString()), shell);
    QCOMPARE(about.width(), 355 + extra);
    QCOMPARE(about.lb_ProductName->width(), 313 + extra);
  }

  void AboutBoxTextsAndWebLink() {
    FakeShellOpener shell;
    TAboutBox about(Context("English"), shell);
    QCOMPARE(about.lb_ProductName->text(), QString("<FirstForm->Caption>"));
    QCOMPARE(about.lb_Version->text(), QString("<Version>"));
    QCOMPARE(about.lb_CopyRight->text(), QString("<CopyRight>"));
    QCOMPARE(about.lb_Web->text(), QString("<PaintWeb>"));
    QTest::mouseClick(about.lb_Web, Qt::LeftButton);
    // Clicking the web label hands the label's own text to the shell opener.
    QCOMPARE(shell.opened, std::vector<std::string>{"<PaintWeb>"});

    // Return triggers the default button, so exec() ends with Accepted instead of blocking.
    QTimer::singleShot(0, &about, [&] { QTest::keyClick(&about, Qt::Key_Return); });
    QCOMPARE(about.exec(), int(QDialog::Accepted));
  }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
