// The worksheet laid out on pages: questions in two columns, a question with a
// wide picture across both, the answer keys after all the sheets.
#include "worksheet/Worksheet.h"
#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

// The places of the page, in millimetres.
constexpr qreal MarginMm = 15;
constexpr qreal FooterMm = 8;          // the page number's room at the foot of the body
constexpr qreal TitleGapMm = 2;        // between the title lines and the name line
constexpr qreal HeadGapMm = 5;         // between the head of a sheet and its first question
constexpr qreal ColumnGapMm = 8;
constexpr qreal NumberColumnMm = 8;    // "12." before the question text
constexpr qreal TextGapMm = 1.5;       // between the question text and its answers
// A picture beside the answers; a wide one stands above them.
constexpr qreal PictureMaxWidthMm = 38;
constexpr qreal PictureMaxHeightMm = 32;
constexpr qreal WidePictureMaxHeightMm = 30;
constexpr qreal WideAspect = 2;        // a picture this many times as wide as high is wide
constexpr qreal ShrunkInColumn = 0.75; // a wide picture shrunk more than this in a column takes the whole width
constexpr qreal PictureMinWidthMm = 24; // a picture beside the answers is shrunk for them down to this
constexpr qreal PictureGapMm = 3;      // between the picture and the answers
constexpr qreal BoxMm = 3.5;           // the square to mark an answer in
constexpr qreal LetterMm = 5.5;        // from the box to the letter
constexpr qreal AnswerTextMm = 11;     // from the box to the answer's text
constexpr qreal AnswerGapMm = 0.8;
constexpr qreal QuestionGapMm = 4.5;
constexpr qreal KeyColumnMm = 36;
constexpr int KeyRowsAtLeast = 6;      // a short key stands in one column, a longer one in even columns
constexpr qreal KeyGapMm = 8;          // between the keys of two sheets
constexpr qreal LineWidthMm = 0.25;
// Pictures are made for the screen: at its 96 pixels an inch a 480-pixel picture
// is 127 mm wide; it is shrunk to fit the room above, never enlarged.
constexpr qreal PictureDpi = 96;
constexpr qreal MmPerInch = 25.4;

constexpr qreal TextPoints = 12;
constexpr qreal TitlePoints = 16;
constexpr qreal VariantPoints = 13;
constexpr qreal NameLinePoints = 11;
constexpr qreal FooterPoints = 9;

// Printed worksheets use the faces of the scene: the question text in its serif
// face, headings in the sans one, each drawn in its stand-in of the font table.
QFont printFont(const char *family, qreal points, bool bold = false)
{
    QFont font(installedFamily(QLatin1String(family)));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

const QString NameLine = QStringLiteral("Имя и фамилия: ______________________________     Дата: ______________");

// Text as the layout takes it: a line break is a line separator.
QString layoutText(const QString &text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    s.replace(QLatin1Char('\n'), QChar::LineSeparator).replace(QLatin1Char('\r'), QChar::LineSeparator);
    return s;
}

// Text wrapped to a width, at word boundaries or, for a word wider than the
// width, anywhere; measured and drawn by the same lines.
class Wrapped
{
public:
    Wrapped(const QString &text, const QFont &font, QPaintDevice *device, qreal width,
             Qt::Alignment align = Qt::AlignLeft)
        : m_layout(layoutText(text), font, device)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setAlignment(align);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, m_height));
            m_height += line.height();
        }
        m_layout.endLayout();
        if (m_layout.lineCount() > 0)
            m_firstLineHeight = m_layout.lineAt(0).height();
    }
    qreal height() const { return m_height; }
    qreal firstLineHeight() const { return m_firstLineHeight; }
    void draw(QPainter &painter, QPointF at) const { m_layout.draw(&painter, at); }

private:
    QTextLayout m_layout;
    qreal m_height = 0;
    qreal m_firstLineHeight = 0;
};

// How a question's picture is printed: its size, whether it stands beside the
// answers or above them, and whether the question takes the whole width of the
// page for it.
struct PictureBox
{
    QSizeF size; // empty for none
    bool beside = false;
    bool wholeWidth = false;
};

// A question where it stands on its page.
struct PlacedQuestion
{
    int questionNo;
    QPointF at;
    qreal width;
};

// A part of a sheet's answer key on a page: lines from..from+count in rows of rows.
struct PlacedKey
{
    int sheet;
    int from;
    int count;
    int rows;
    qreal top;
};

struct Page
{
    int sheet = -1;                 // the sheet whose questions it holds; -1 for a page of keys
    bool head = false;              // the sheet's title and the name line at the top
    QList<PlacedQuestion> questions;
    QList<PlacedKey> keys;
};

class WorksheetPainter
{
public:
    WorksheetPainter(QPagedPaintDevice &device, const QList<Worksheet> &sheets, const WorksheetPictures &pictures)
        : m_device(device), m_sheets(sheets), m_pictures(pictures), m_dpi(device.logicalDpiY()),
          m_text(printFont("Times New Roman", TextPoints)), m_number(printFont("Times New Roman", TextPoints, true)),
          m_title(printFont("Arial", TitlePoints, true)), m_variant(printFont("Arial", VariantPoints, true)),
          m_nameLine(printFont("Arial", NameLinePoints)), m_footer(printFont("Arial", FooterPoints))
    {
        const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
        m_width = paint.width();
        m_columnWidth = (m_width - mm(ColumnGapMm)) / 2;
        m_bodyHeight = paint.height() - mm(FooterMm);
    }

    int paint(PageRange range);

private:
    qreal mm(qreal mm) const { return mm * m_dpi / MmPerInch; }
    qreal lineHeight() const { return QFontMetricsF(m_text, &m_device).height(); }
    PictureBox pictureBox(const QImage &picture, const QStringList &answers) const;
    const PictureBox &pictureOf(const WorksheetQuestion &question);
    qreal headHeight(const Worksheet &sheet, QPainter *painter = nullptr) const;
    // Lays question out at a width; draws it at at when painter is given. Gives its height.
    qreal layOutQuestion(const WorksheetQuestion &question, int questionNo, qreal width, QPainter *painter = nullptr,
                         QPointF at = QPointF()) const;
    void layOutSheet(int sheet, QList<Page> &pages);
    void layOutKeys(QList<Page> &pages) const;
    qreal keyLineHeight() const { return QFontMetricsF(m_text, &m_device).lineSpacing() * 1.3; }
    qreal keyHeadHeight(const Worksheet &sheet, QPainter *painter = nullptr, qreal top = 0) const;
    int keyColumns() const { return std::max(1, int(m_width / mm(KeyColumnMm))); }
    QString footerText(const QList<Page> &pages, int page) const;

    void drawQuestions(QPainter &painter, const Page &page) const;
    void drawKey(QPainter &painter, const PlacedKey &key) const;

    QPagedPaintDevice &m_device;
    const QList<Worksheet> &m_sheets;
    const WorksheetPictures &m_pictures;
    qreal m_dpi;
    QFont m_text, m_number, m_title, m_variant, m_nameLine, m_footer;
    qreal m_width = 0;
    qreal m_columnWidth = 0;
    qreal m_bodyHeight = 0;
    QHash<int, PictureBox> m_pictureBoxes; // by the question's source, read once in the layout
};

QSizeF fitted(QSizeF size, qreal width, qreal height)
{
    return size * std::min({qreal(1), width / size.width(), height / size.height()});
}

PictureBox WorksheetPainter::pictureBox(const QImage &picture, const QStringList &answers) const
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    const QSizeF natural(mm(picture.width() * MmPerInch / PictureDpi), mm(picture.height() * MmPerInch / PictureDpi));
    // The room the answers need beside a picture: their widest on one line.
    const QFontMetricsF metrics(m_text, &m_device);
    qreal answersWidth = 0;
    for (const QString &answer : answers)
        answersWidth = std::max(answersWidth, metrics.horizontalAdvance(layoutText(answer)));
    answersWidth += mm(PictureGapMm) + mm(AnswerTextMm) + mm(1); // a millimetre to spare: no word breaks at the edge
    const qreal columnText = m_columnWidth - mm(NumberColumnMm);
    if (natural.width() < WideAspect * natural.height()) {
        const qreal besideWidth = std::min(mm(PictureMaxWidthMm), columnText - answersWidth);
        if (besideWidth >= mm(PictureMinWidthMm))
            return {fitted(natural, besideWidth, mm(PictureMaxHeightMm)), true, false};
        return {fitted(natural, columnText, mm(PictureMaxHeightMm)), false, false};
    }
    const QSizeF inColumn = fitted(natural, columnText, mm(WidePictureMaxHeightMm));
    const QSizeF across = fitted(natural, m_width - mm(NumberColumnMm), mm(WidePictureMaxHeightMm));
    if (inColumn.width() < ShrunkInColumn * across.width())
        return {across, across.width() + answersWidth <= m_width - mm(NumberColumnMm), true};
    return {inColumn, false, false};
}

const PictureBox &WorksheetPainter::pictureOf(const WorksheetQuestion &question)
{
    auto found = m_pictureBoxes.constFind(question.source);
    if (found == m_pictureBoxes.constEnd()) {
        PictureBox box;
        if (question.hasPicture && m_pictures)
            box = pictureBox(m_pictures(question.source), question.answers); // read to learn its size, then let go
        found = m_pictureBoxes.insert(question.source, box);
    }
    return *found;
}

qreal WorksheetPainter::headHeight(const Worksheet &sheet, QPainter *painter) const
{
    const Wrapped title(sheet.title, m_title, &m_device, m_width, Qt::AlignHCenter);
    qreal top = 0;
    if (painter)
        title.draw(*painter, QPointF(0, top));
    top += title.height();
    if (!sheet.variant.isEmpty()) {
        const Wrapped variant(sheet.variant, m_variant, &m_device, m_width, Qt::AlignHCenter);
        if (painter)
            variant.draw(*painter, QPointF(0, top));
        top += variant.height();
    }
    top += mm(TitleGapMm);
    const Wrapped name(NameLine, m_nameLine, &m_device, m_width);
    if (painter)
        name.draw(*painter, QPointF(0, top));
    return top + name.height() + mm(HeadGapMm);
}

qreal WorksheetPainter::layOutQuestion(const WorksheetQuestion &question, int questionNo, qreal width,
                                       QPainter *painter, QPointF at) const
{
    const qreal textWidth = width - mm(NumberColumnMm);
    const Wrapped text(question.text, m_text, &m_device, textWidth);
    if (painter) {
        const Wrapped number(QStringLiteral("%1.").arg(questionNo + 1), m_number, &m_device, mm(NumberColumnMm));
        number.draw(*painter, at);
        text.draw(*painter, at + QPointF(mm(NumberColumnMm), 0));
    }
    qreal top = std::max(text.height(), lineHeight()) + mm(TextGapMm);
    const PictureBox picture = m_pictureBoxes.value(question.source);
    const QSizeF box = picture.size;
    qreal answersLeft = mm(NumberColumnMm);
    qreal bottom = top;
    if (!box.isEmpty()) {
        if (painter) {
            // The picture is read again here: only one is held at a time. It is
            // drawn in the box the layout gave it, whatever the second read brought.
            const QImage image = m_pictures ? m_pictures(question.source) : QImage();
            if (!image.isNull())
                painter->drawImage(QRectF(at + QPointF(answersLeft, top), box), image);
        }
        bottom = top + box.height();
        if (picture.beside)
            answersLeft += box.width() + mm(PictureGapMm);
        else
            top = bottom + mm(PictureGapMm);
    }

    const qreal answerWidth = width - answersLeft - mm(AnswerTextMm);
    qreal y = top;
    for (int place = 0; place < question.answers.size(); ++place) {
        const Wrapped answer(question.answers.at(place), m_text, &m_device, answerWidth);
        const Wrapped letter(answerLetter(place), m_text, &m_device, mm(AnswerTextMm - LetterMm));
        if (painter) {
            const qreal middle = y + std::max(letter.firstLineHeight(), answer.firstLineHeight()) / 2;
            painter->drawRect(QRectF(at + QPointF(answersLeft, middle - mm(BoxMm) / 2), QSizeF(mm(BoxMm), mm(BoxMm))));
            letter.draw(*painter, at + QPointF(answersLeft + mm(LetterMm), y));
            answer.draw(*painter, at + QPointF(answersLeft + mm(AnswerTextMm), y));
        }
        y += std::max(letter.height(), answer.height()) + mm(AnswerGapMm);
    }
    return std::max(bottom, y);
}

// The height of a column of questions: their heights and the gaps between them.
qreal columnHeight(const QList<qreal> &heights, qsizetype from, qsizetype to, qreal gap)
{
    qreal height = 0;
    for (qsizetype i = from; i < to; ++i)
        height += heights.at(i) + (i > from ? gap : 0);
    return height;
}

// Where a run of questions splits into the left and the right column so that the
// taller of the two is lowest; gives the split and that height.
std::pair<qsizetype, qreal> balancedSplit(const QList<qreal> &heights, qreal gap)
{
    std::pair<qsizetype, qreal> best{heights.size(), columnHeight(heights, 0, heights.size(), gap)};
    for (qsizetype split = 1; split < heights.size(); ++split) {
        const qreal height = std::max(columnHeight(heights, 0, split, gap), columnHeight(heights, split, heights.size(), gap));
        if (height < best.second)
            best = {split, height};
    }
    return best;
}

void WorksheetPainter::layOutSheet(int sheetNo, QList<Page> &pages)
{
    const Worksheet &sheet = m_sheets.at(sheetNo);
    Page page;
    page.sheet = sheetNo;
    page.head = true;
    qreal top = headHeight(sheet);
    const auto nextPage = [&] {
        pages.append(page);
        page = Page();
        page.sheet = sheetNo;
        top = 0;
    };
    const int count = int(sheet.questions.size());
    int next = 0;
    while (next < count) {
        const WorksheetQuestion &first = sheet.questions.at(next);
        if (pictureOf(first).wholeWidth) {
            const qreal height = layOutQuestion(first, next, m_width);
            // A question never breaks: one that does not fit goes to the next page,
            // unless the page holds nothing yet (a question taller than a page).
            if (top + height > m_bodyHeight && !page.questions.isEmpty()) {
                nextPage();
                continue;
            }
            page.questions.append({next, QPointF(0, top), m_width});
            top += height + mm(QuestionGapMm);
            ++next;
            continue;
        }
        // A run of column questions, as many as the two columns of the page's rest hold.
        QList<qreal> heights;
        std::pair<qsizetype, qreal> split{0, 0};
        for (int questionNo = next; questionNo < count; ++questionNo) {
            const WorksheetQuestion &question = sheet.questions.at(questionNo);
            if (pictureOf(question).wholeWidth)
                break;
            heights.append(layOutQuestion(question, questionNo, m_columnWidth));
            const std::pair<qsizetype, qreal> tried = balancedSplit(heights, mm(QuestionGapMm));
            if (top + tried.second > m_bodyHeight && (heights.size() > 1 || !page.questions.isEmpty())) {
                heights.removeLast();
                break;
            }
            split = tried;
        }
        if (heights.isEmpty()) {
            nextPage();
            continue;
        }
        qreal y = top;
        for (qsizetype i = 0; i < heights.size(); ++i) {
            if (i == split.first)
                y = top;
            const qreal x = i < split.first ? 0 : m_columnWidth + mm(ColumnGapMm);
            page.questions.append({next + int(i), QPointF(x, y), m_columnWidth});
            y += heights.at(i) + mm(QuestionGapMm);
        }
        top += split.second + mm(QuestionGapMm);
        next += int(heights.size());
        if (next < count && !pictureOf(sheet.questions.at(next)).wholeWidth)
            nextPage(); // the columns are full
    }
    pages.append(page);
}

qreal WorksheetPainter::keyHeadHeight(const Worksheet &sheet, QPainter *painter, qreal top) const
{
    const Wrapped title(answerKeyTitle(sheet), m_title, &m_device, m_width, Qt::AlignHCenter);
    const Wrapped name(sheet.title, m_nameLine, &m_device, m_width, Qt::AlignHCenter);
    if (painter) {
        title.draw(*painter, QPointF(0, top));
        name.draw(*painter, QPointF(0, top + title.height() + mm(TitleGapMm)));
    }
    return title.height() + mm(TitleGapMm) + name.height() + mm(HeadGapMm);
}

void WorksheetPainter::layOutKeys(QList<Page> &pages) const
{
    const int columns = keyColumns();
    Page page;
    qreal top = 0;
    for (int sheetNo = 0; sheetNo < m_sheets.size(); ++sheetNo) {
        const int count = int(m_sheets.at(sheetNo).questions.size());
        const qreal head = keyHeadHeight(m_sheets.at(sheetNo));
        const int rowsOnAPage = std::max(1, int((m_bodyHeight - head) / keyLineHeight()));
        const int rows = std::max((count + columns - 1) / columns, std::min(count, KeyRowsAtLeast));
        for (int from = 0; from < count || (from == 0 && count == 0);) {
            // A key that fits a page stands whole on one; a longer one fills pages of its own.
            const int rowsHere = std::min(rows, rowsOnAPage);
            const qreal height = head + rowsHere * keyLineHeight();
            if (top > 0 && top + height > m_bodyHeight) {
                pages.append(page);
                page = Page();
                top = 0;
            }
            const int lines = std::min(count - from, rowsHere * columns);
            page.keys.append({sheetNo, from, lines, rowsHere, top});
            top += height + mm(KeyGapMm);
            from += std::max(lines, 1);
        }
    }
    if (!page.keys.isEmpty())
        pages.append(page);
}

QString WorksheetPainter::footerText(const QList<Page> &pages, int page) const
{
    if (m_sheets.size() == 1)
        return QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages.size());
    // Several copies: each numbers its own pages, and so do the keys.
    const int sheet = pages.at(page).sheet;
    int number = 0, count = 0;
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).sheet != sheet)
            continue;
        ++count;
        if (i <= page)
            ++number;
    }
    const QString part = sheet >= 0 ? m_sheets.at(sheet).variant : QStringLiteral("Ответы");
    return QStringLiteral("%1, страница %2 из %3").arg(part).arg(number).arg(count);
}

void WorksheetPainter::drawQuestions(QPainter &painter, const Page &page) const
{
    const Worksheet &sheet = m_sheets.at(page.sheet);
    for (const PlacedQuestion &placed : page.questions)
        layOutQuestion(sheet.questions.at(placed.questionNo), placed.questionNo, placed.width, &painter, placed.at);
}

void WorksheetPainter::drawKey(QPainter &painter, const PlacedKey &key) const
{
    const Worksheet &sheet = m_sheets.at(key.sheet);
    const qreal top = key.top + keyHeadHeight(sheet, &painter, key.top);
    const qreal columnWidth = m_width / keyColumns();
    for (int i = 0; i < key.count; ++i) {
        const Wrapped line(answerKeyLine(sheet, key.from + i), m_text, &m_device, columnWidth);
        line.draw(painter, QPointF((i / key.rows) * columnWidth, top + (i % key.rows) * keyLineHeight()));
    }
}

int WorksheetPainter::paint(PageRange range)
{
    QList<Page> pages;
    for (int sheet = 0; sheet < m_sheets.size(); ++sheet)
        layOutSheet(sheet, pages);
    layOutKeys(pages);
    const int count = int(pages.size());
    const int from = range.from > 0 ? range.from : 1;
    const int to = range.to > 0 ? std::min(range.to, count) : count;
    QPainter painter(&m_device);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(Qt::black, mm(LineWidthMm)));
    for (int number = from; number <= to; ++number) {
        if (number > from)
            m_device.newPage();
        const Page &page = pages.at(number - 1);
        if (page.head)
            headHeight(m_sheets.at(page.sheet), &painter);
        if (page.sheet >= 0)
            drawQuestions(painter, page);
        for (const PlacedKey &key : page.keys)
            drawKey(painter, key);
        const Wrapped footer(footerText(pages, number - 1), m_footer, &m_device, m_width, Qt::AlignHCenter);
        footer.draw(painter, QPointF(0, m_bodyHeight + mm(FooterMm) - footer.height()));
    }
    return count;
}

} // namespace

void setWorksheetPageLayout(QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
}

int paintWorksheets(QPagedPaintDevice &device, const QList<Worksheet> &sheets, const WorksheetPictures &pictures,
                    PageRange range)
{
    if (sheets.isEmpty())
        return 0;
    WorksheetPainter painter(device, sheets, pictures);
    return painter.paint(range);
}
