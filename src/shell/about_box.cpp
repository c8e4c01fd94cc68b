#include "shell/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "base/shell_opener.h"
#include "shell/form_controls.h"

namespace mqt {

namespace {

// Extra width for the longer product names of these languages.
int ExtraWidth(const std::string& language) {
  // Languages are matched by their exact strings as written here; any other name gets no extra
  // width.
  if (language == "German") return 15;
  if (language == "Russia") return 140;
  return 0;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

TAboutBox::TAboutBox(const FormContext& context, ShellOpener& shell, QWidget* parent)
    : QDialog(parent), shell_(shell) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // For "German" the dialog becomes 370 pixels wide and the panel 362, keeping the 4-pixel margin
  // on each side.
  const int extra = ExtraWidth(context.language);
  setFixedSize(355 + extra, 179);

  Panel1 = NewControl<QFrame>("Panel1", this);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setGeometry(4, 4, 347 + extra, 171);

  // Each heading just above its value, inside the panel's bevel.
  ProductName = MakeLabel(this, "ProductName", "Product Name", 16, 10);
  Version = MakeLabel(this, "Version", "Version", 16, 50);
  Copyright = MakeLabel(this, "Copyright", "Copyright", 16, 90);
  Comments = MakeLabel(this, "Comments", "Comments", 16, 130);

  lb_ProductName = MakeLabel(this, "lb_ProductName", context.Text("FirstForm->Caption"), 32, 24);
  // A fixed size rather than adjustSize, so a long bold name wraps or clips inside the panel
  // instead of growing past it.
  lb_ProductName->setFixedSize(313 + extra, 25);
  QFont name_font = lb_ProductName->font();
  name_font.setBold(true);
  lb_ProductName->setFont(name_font);

  lb_Version = MakeLabel(this, "lb_Version", context.Text("Version"), 37, 64);
  lb_CopyRight = MakeLabel(this, "lb_CopyRight", context.Text("CopyRight"), 37, 104);

  // Kept as a member because the click handler opens this same text later.
  web_ = context.Text("PaintWeb");
  lb_Web = MakeLabel(this, "lb_Web", web_, 32, 144);
  lb_Web->setFixedSize(257, 13);
  lb_Web->setCursor(Qt::PointingHandCursor);
  QFont web_font = lb_Web->font();
  web_font.setUnderline(true);
  lb_Web->setFont(web_font);
  QPalette web_palette = lb_Web->palette();
  web_palette.setColor(QPalette::WindowText, Qt::blue);
  lb_Web->setPalette(web_palette);
  // A QLabel has no clicked signal, so the dialog watches the label's mouse events itself.
  lb_Web->installEventFilter(this);

  OKButton = NewControl<QPushButton>("OKButton", "OK", this);
  OKButton->setGeometry(247, 108, 75, 25);
  // Enter anywhere in the dialog presses OK.
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::OKButtonClick() { accept(); }

void TAboutBox::lb_WebClick() { shell_.Open(web_.toStdString()); }

// Only a left-button release on the web label counts; returning true consumes it, and all other
// events go to the base filter.
bool TAboutBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lb_Web && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    lb_WebClick();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace mqt
