// The real message boxes: a box asked for without a caption carries the
// application's title, as every other box of the station does.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "shell/dialog_prompter.h"

using namespace mqt;

class DialogPrompterTest : public QObject {
  Q_OBJECT
 private slots:
  void BoxTitle_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::newRow("no caption: the application title") << ""
                                                       << "Optical Mouse Quality Test";
    QTest::newRow("own caption kept") << "Message"
                                      << "Message";
  }
  void BoxTitle() {
    QFETCH(QString, caption);
    QFETCH(QString, title);
    std::string application_title = "Mouse Test";
    DialogPrompter prompter;
    prompter.SetApplicationTitle([&application_title] { return application_title; });
    // The splash window renames the application after the prompter was made.
    application_title = "Optical Mouse Quality Test";

    QString shown;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
      }
    });
    poll.start(10);
    const MsgResult answer =
        prompter.MessageBox("Install ok", caption.toStdString(), MsgButtons::Ok, MsgIcon::None);
    QCOMPARE(answer, MsgResult::Ok);
    QCOMPARE(shown, title);
  }
};

QTEST_MAIN(DialogPrompterTest)
#include "dialog_prompter_test.moc"
