/*
 * Turns Markdown help files into A4 PDF documents. WriteDocuments visits each language folder of
 * the source tree and passes every .md file to WriteDocument. WriteDocument loads the Markdown
 * into a QTextDocument and registers the four wave: pictures drawn by WavePicture. It then runs
 * Style over the blocks and StyleTables over the top-level tables, and paints the result page by
 * page through a QPdfWriter. The document is laid out in points on a page the size of the writer's
 * paint rectangle, and the painter is scaled by resolution/72 to reach device pixels. Each page
 * also gets a footer with the first block's text and the page count.
 */
#include "documents.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QTextTable>
#include <QUrl>

#include "art.h"
#include "waves.h"

namespace {

// Picture height follows from this width in WriteDocument: 300 * 1500 / 1100 is about 409.09,
// passed to WavePicture as the int 409, a 1500 x 409 image.
constexpr qreal kPicturePixels = 1500;  // drawn width of a waveform picture

// The page is laid out in points, so pixel sizes here are point sizes.
QFont BodyFont(const QString& language) {
  // Languages art::IsChinese accepts get 11 instead of 10. Style also starts its headings from
  // this font and only overrides bold and pixel size.
  return art::Font(language, art::IsChinese(language) ? 11 : 10);
}

// Headings in the station's colours, pictures across the text width.
void Style(QTextDocument& doc, const QString& language, qreal text_width) {
  // Walks every block in document order, including the blocks inside table cells, so paragraphs in
  // tables get the same line height and margins.
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat bf = block.blockFormat();
    const int level = bf.headingLevel();
    QTextCursor cursor(block);
    // Markdown headings carry a heading level. Level 1 gets 20 px navy with no top margin; level 2
    // gets 14 px and level 3 or deeper 12 px, both teal, with a 14 top margin.
    if (level > 0) {
      // Selecting the whole block lets mergeCharFormat apply the heading font and colour to every
      // fragment in it.
      cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      QTextCharFormat cf;
      QFont font = BodyFont(language);
      font.setBold(true);
      font.setPixelSize(level == 1 ? 20 : level == 2 ? 14 : 12);
      cf.setFont(font);
      cf.setForeground(level == 1 ? art::kNavy : art::kTeal);
      cursor.mergeCharFormat(cf);
      bf.setTopMargin(level == 1 ? 0 : 14);
      bf.setBottomMargin(level == 1 ? 10 : 5);
      cursor.setBlockFormat(bf);
    } else {
      // A block holding an image keeps 100% line height so the picture gets no extra leading. Text
      // lines get 145% for Chinese and 130% otherwise.
      bool picture = false;
      for (auto it = block.begin(); !it.atEnd(); ++it)
        picture |= it.fragment().charFormat().isImageFormat();
      bf.setLineHeight(picture                    ? 100
                       : art::IsChinese(language) ? 145
                                                  : 130,
                       QTextBlockFormat::ProportionalHeight);
      bf.setTopMargin(0);
      // A list item followed by another item of the same list keeps only 2 below it, so the list
      // stays tight. The last item and ordinary paragraphs get 7.
      const bool inside_list = block.textList() != nullptr && block.next().isValid() &&
                               block.next().textList() == block.textList();
      bf.setBottomMargin(inside_list ? 2 : 7);
      cursor.setBlockFormat(bf);
    }
    // Second pass over the block: each image is stretched to text_width with its aspect ratio
    // kept. For example, a 1500 x 409 picture at width 540 becomes 540 x 540*409/1500, about
    // 147.2.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat image = fragment.charFormat().toImageFormat();
      const QImage picture =
          doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
      if (picture.isNull()) continue;
      image.setWidth(text_width);
      image.setHeight(text_width * picture.height() / picture.width());
      // A separate cursor selects exactly this fragment's characters, so setCharFormat replaces
      // only the image's format with the sized one.
      QTextCursor c(&doc);
      c.setPosition(fragment.position());
      c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      c.setCharFormat(image);
    }
  }
}

// Light rules and a shaded header row, as in the station's printed reports.
void StyleTables(QTextDocument& doc) {
  // Only tables that are direct children of the root frame are reached; a table nested inside
  // another frame keeps its Markdown styling.
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (table == nullptr) continue;
    QTextTableFormat format = table->format();
    format.setBorder(0.6);
    format.setBorderBrush(QColor(190, 200, 210));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    format.setTopMargin(6);
    format.setBottomMargin(8);
    // One header row, which QTextTable repeats at the top of each page when a table breaks across
    // pages.
    format.setHeaderRowCount(1);
    table->setFormat(format);
    // Only the cells of row 0 are shaded and made bold.
    for (int column = 0; column < table->columns(); ++column) {
      QTextTableCell cell = table->cellAt(0, column);
      QTextCharFormat header = cell.format();
      header.setBackground(QColor(230, 237, 243));
      header.setFontWeight(QFont::Bold);
      cell.setFormat(header);
    }
  }
}

// Returns false when the source cannot be opened or the painter cannot start on the writer. The
// PDF is written to target as a side effect of painting.
bool WriteDocument(const QString& source, const QString& target, const QString& language) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream(stderr) << "cannot read " << source << "\n";
    return false;
  }
  const QString markdown = QString::fromUtf8(in.readAll());

  QPdfWriter writer(target);
  // 300 dpi, which makes the painter scale below 300/72, about 4.17.
  writer.setResolution(300);
  // Margins in millimetres: 20 left, 16 top, 20 right, 18 bottom. The footer is drawn in the
  // bottom one.
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(20, 16, 20, 18), QPageLayout::Millimeter));
  writer.setCreator("Korvel Mouse Moving Quality Test");
  // completeBaseName drops only the last suffix, so out/EnglishHelp.pdf is titled EnglishHelp.
  writer.setTitle(QFileInfo(target).completeBaseName());

  QTextDocument doc;
  doc.setDefaultFont(BodyFont(language));
  doc.setMarkdown(markdown);
  // After the text: setting it clears the resources.
  for (const char* kind : {"good", "bad", "pause", "slow"}) {
    // Registers wave:good, wave:bad, wave:pause and wave:slow; the Markdown's image links must use
    // these names for Style to size them.
    doc.addResource(
        QTextDocument::ImageResource, QUrl(QString("wave:") + kind),
        WavePicture(kind, static_cast<int>(kPicturePixels), 300 * kPicturePixels / 1100));
  }

  // Lay the text out on the page in points, then scale to the writer.
  const QRectF page = writer.pageLayout().paintRectPoints();
  // Setting a page size makes the document paginate, so pageCount and each page's band of y
  // coordinates follow page.height().
  doc.setPageSize(page.size());
  doc.setDocumentMargin(0);
  // Images span 96% of the text width.
  Style(doc, language, page.width() * 0.96);
  StyleTables(doc);

  QPainter painter;
  if (!painter.begin(&writer)) {
    QTextStream(stderr) << "cannot write " << target << "\n";
    return false;
  }
  const qreal scale = writer.resolution() / 72.0;
  const int pages = doc.pageCount();
  const QFont footer = art::Font(language, 8);
  for (int n = 0; n < pages; ++n) {
    if (n > 0) writer.newPage();
    painter.save();
    painter.scale(scale, scale);
    // Page n is shifted up by n page heights and clipped to its own band. With page height h, page
    // 2 (n = 1) shows document y from h to 2h at painter y 0 to h.
    painter.translate(0, -n * page.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, n * page.height(), page.width(), page.height());
    painter.setClipRect(context.clip);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();

    painter.save();
    painter.scale(scale, scale);
    painter.setFont(footer);
    painter.setPen(QColor(120, 130, 140));
    // The footer rule sits 6 points below the text area, inside the bottom margin, in the same
    // point coordinates as the page.
    const qreal y = page.height() + 6;
    painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
    painter.drawText(QRectF(0, y + 3, page.width(), 14), Qt::AlignLeft | Qt::AlignTop,
                     "KORVEL  ·  " + doc.begin().text());
    painter.drawText(QRectF(0, y + 3, page.width(), 14), Qt::AlignRight | Qt::AlignTop,
                     QString("%1 / %2").arg(n + 1).arg(pages));
    painter.restore();
  }
  painter.end();
  return true;
}

}  // namespace

// Each subfolder of src_dir is taken as a language name. Output names join language and base name
// without a separator, so English/Help.md becomes out_dir/EnglishHelp.pdf. The result of mkpath is
// not checked.
bool WriteDocuments(const QString& src_dir, const QString& out_dir) {
  bool ok = true;
  QDir().mkpath(out_dir);
  const QDir src(src_dir);
  for (const QString& language : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QDir folder(src.filePath(language));
    for (const QString& file : folder.entryList({"*.md"}, QDir::Files, QDir::Name)) {
      const QString name = QFileInfo(file).completeBaseName();
      // &= keeps going after a failed file, so every document is attempted and the result is false
      // if any one failed.
      ok &=
          WriteDocument(folder.filePath(file), out_dir + "/" + language + name + ".pdf", language);
    }
  }
  return ok;
}
