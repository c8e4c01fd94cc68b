// The results database from the main window: each finished test stored
// beside its evidence, the count of results waiting for the line's server,
// and View > Results.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QStringList>

#include "base/prompter.h"
#include "base/settings.h"
#include "display/zoomed_wave.h"
#include "evidence/evidence_format.h"
#include "results/postgres_database.h"
#include "results/result_record.h"
#include "shell/main_window.h"
#include "shell/results_window.h"
#include "shell/settings_table.h"
#include "shell/station_context.h"

namespace mqt {

namespace {

constexpr const char* kResultsCaption = "MainForm->mm_Results->Caption";
constexpr const char* kMsgResultsServerProblem = "MsgResultsServerProblem";

}  // namespace

// Adds View > Results and the hidden pending label. When no results database is configured, it
// returns after the label is made, so results_ and line_questions_ stay null. ShowResultsLabel can
// still use the label.
void TMainForm::BuildResults() {
  mm_Results = mm_View->addAction("Results...");
  mm_Results->setObjectName("mm_Results");
  connect(mm_Results, &QAction::triggered, this, [this] { mm_ResultsClick(); });
  // The menu item is enabled only when a database is configured. mm_ResultsClick still returns on
  // a null results_.
  mm_Results->setEnabled(!context_.results_database.empty());

  // Above the difference value, where the operator looks after every test.
  lb_ResultsPending = new QLabel(MainPanel);
  lb_ResultsPending->setObjectName("lb_ResultsPending");
  // The label takes lb_ReportsCombined's palette and fills its own background, so it paints opaque
  // over the plot beneath it.
  lb_ResultsPending->setPalette(lb_ReportsCombined->palette());
  lb_ResultsPending->setAutoFillBackground(true);
  lb_ResultsPending->hide();
  if (context_.results_database.empty()) return;

  // The sender reports from its own thread; the window shows it on its own.
  results_ = std::make_unique<StationResults>(
      context_.results_database,
      context_.connect_results_server ? context_.connect_results_server
                                      : [](const std::string& conninfo) {
                                          return std::unique_ptr<SqlDatabase>(
                                              PostgresDatabase::Connect(conninfo));
                                        },
      [this](const SenderStatus& status) {
        // The status is captured by value and queued, so ShowResultsStatus runs on the window's
        // thread with its own copy, after the sender's callback has returned.
        QMetaObject::invokeMethod(
            this, [this, status] { ShowResultsStatus(status); }, Qt::QueuedConnection);
      });
  // The line's server is asked whether a scanned serial was tested before.
  line_questions_ = std::make_unique<LineQuestions>(
      context_.connect_results_server
          ? context_.connect_results_server
          : [](const std::string& conninfo) {
              return std::unique_ptr<SqlDatabase>(PostgresDatabase::Connect(conninfo));
            });
  // The server setting is read now, again as each test starts (ShowBusy), and again when View >
  // Results opens.
  ReadResultsServer();
}

void TMainForm::ApplyResultsCaptions() {
  mm_Results->setText(QString::fromStdString(context_.Text(kResultsCaption)));
}

void TMainForm::ReadResultsServer() {
  // Does nothing without results_, which happens when no database is configured.
  if (results_) results_->SetServer(context_.settings->Read(kSettingResultsServer));
}

void TMainForm::ShowResultsStatus(const SenderStatus& status) {
  results_sent_ = status;
  ShowResultsLabel();
  // A box appears only when ToTell returns a cause. During a busy test the cause waits in
  // results_problem_to_tell_ for ShowBusy(false), and a later cause replaces an earlier one.
  if (const std::optional<std::string> cause = results_teller_.ToTell(status)) {
    if (station_ && station_->Busy()) {
      results_problem_to_tell_ = *cause;  // told when the test has ended
      return;
    }
    context_.prompter->MessageBox(context_.Text(kMsgResultsServerProblem) + "\n" + *cause,
                                  context_.application_title, MsgButtons::Ok, MsgIcon::Warning);
  }
}

void TMainForm::ShowResultsFile(const QString& problem, qint64 added) {
  results_file_problem_ = problem;
  results_file_added_ = added;
  ShowResultsLabel();
}

void TMainForm::ShowResultsLabel() {
  QStringList lines;
  if (!results_file_problem_.isEmpty())
    lines << QString::fromStdString(context_.Text("ResultsFileBehind")).arg(results_file_problem_);
  if (results_file_added_ > 0)
    lines << QString::fromStdString(context_.Text("ResultsFileAdded")).arg(results_file_added_);
  // Waiting and the other states besides Off use different keys; Off adds no line. For example,
  // Waiting with 3 pending fills "ResultsPendingAway" with 3.
  if (results_sent_.state == SendState::Waiting)
    lines << QString::fromStdString(context_.Text("ResultsPendingAway")).arg(results_sent_.pending);
  else if (results_sent_.state != SendState::Off)
    lines << QString::fromStdString(context_.Text("ResultsPending")).arg(results_sent_.pending);
  if (results_sent_.refused > 0)
    lines << QString::fromStdString(context_.Text("ResultsRefused"))
                 .arg(results_sent_.refused)
                 .arg(QString::fromStdString(results_sent_.refused_cause));
  // With no file problem, nothing added, sender Off and nothing refused, the label is hidden.
  if (lines.isEmpty()) {
    lb_ResultsPending->hide();
    return;
  }
  const PanelPosition caption = DifferenceCaptionPosition(context_.screen_width);
  lb_ResultsPending->setText(lines.join('\n'));
  // Sizing comes before moving, so height() counts every joined line. For example, caption top 300
  // and height 30 place the label at 266.
  lb_ResultsPending->adjustSize();
  lb_ResultsPending->move(caption.left, caption.top - lb_ResultsPending->height() - 4);
  lb_ResultsPending->show();
  // Raised so the plot drawn later does not cover it.
  lb_ResultsPending->raise();
}

void TMainForm::mm_ResultsClick() {
  if (!results_) return;
  ReadResultsServer();
  // Shows the server's conninfo through ConninfoForDisplay, or the database when no server is set.
  const std::string source =
      results_->Server().empty() ? results_->Database() : ConninfoForDisplay(results_->Server());
  // Without a local_time source the default LocalDateTime is used, and the first ten characters of
  // its text are passed.
  const LocalDateTime now = context_.local_time ? context_.local_time() : LocalDateTime{};
  auto* form = new TResultsForm(context_.Form(), results_->ReadingOpener(), source,
                                DateTimeText(now).substr(0, 10), this);
  // Each click opens a new form, which frees itself when closed.
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
  // Runs the form's Show button handler immediately, before the operator does anything.
  form->bt_ShowClick();
}

}  // namespace mqt
