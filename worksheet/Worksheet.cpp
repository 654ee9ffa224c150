#include "worksheet/Worksheet.h"
#include "platform/Fonts.h"
#include "store/Question.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextLayout>
#include <algorithm>
#include <numeric>

namespace {

// The places of the page, in millimetres.
constexpr qreal MarginMm = 15;
constexpr qreal FooterMm = 8;          // the page number's room at the foot of the body
constexpr qreal TitleGapMm = 3;        // between the title and the name line
constexpr qreal HeadGapMm = 8;         // between the head of the first page and question 1
constexpr qreal NumberColumnMm = 9;    // "12." before the question text
constexpr qreal TextGapMm = 2.5;       // between the question text and its answers
constexpr qreal PictureMaxWidthMm = 60;
constexpr qreal PictureMaxHeightMm = 40;
constexpr qreal PictureGapMm = 5;      // between the picture and the answers
constexpr qreal BoxMm = 3.5;           // the square to mark an answer in
constexpr qreal LetterMm = 5.5;         // from the box to the letter
constexpr qreal AnswerTextMm = 12;    // from the box to the answer's text
constexpr qreal AnswerGapMm = 1.5;
constexpr qreal QuestionGapMm = 6;
constexpr qreal KeyColumnMm = 36;
constexpr qreal LineWidthMm = 0.25;
// Pictures are made for the screen: at its 96 pixels an inch a 480-pixel picture
// is 127 mm wide; it is shrunk to fit the room above, never enlarged.
constexpr qreal PictureDpi = 96;
constexpr qreal MmPerInch = 25.4;

constexpr qreal TextPoints = 12;
constexpr qreal TitlePoints = 16;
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
const QString KeyTitle = QStringLiteral("Ответы");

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

// Where a question stands on its page.
struct PlacedQuestion
{
    int number;
    qreal top;
};

struct Page
{
    bool head = false;              // the title and the name line at the top
    QList<PlacedQuestion> questions;
    int keyFrom = -1;               // an answer-key page: its first question
    int keyCount = 0;
};

class WorksheetPainter
{
public:
    WorksheetPainter(QPagedPaintDevice &device, const Worksheet &sheet, const WorksheetPictures &pictures)
        : m_device(device), m_sheet(sheet), m_pictures(pictures), m_dpi(device.logicalDpiY()),
          m_text(printFont("Times New Roman", TextPoints)), m_number(printFont("Times New Roman", TextPoints, true)),
          m_title(printFont("Arial", TitlePoints, true)), m_nameLine(printFont("Arial", NameLinePoints)),
          m_footer(printFont("Arial", FooterPoints))
    {
        const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
        m_width = paint.width();
        m_bodyHeight = paint.height() - mm(FooterMm);
    }

    int paint(PageRange range);

private:
    qreal mm(qreal mm) const { return mm * m_dpi / MmPerInch; }
    QSizeF pictureBox(const QImage &picture) const;
    qreal headHeight() const;
    qreal questionHeight(int questionNo, QSizeF picture) const;
    qreal keyLineHeight() const { return QFontMetricsF(m_text, &m_device).lineSpacing() * 1.3; }
    qreal keyHeadHeight() const;
    int keyRowsPerColumn() const;
    int keyColumns() const { return std::max(1, int(m_width / mm(KeyColumnMm))); }
    QList<Page> layOutPages();

    qreal drawHead(QPainter &painter) const;
    void drawQuestion(QPainter &painter, int questionNo, qreal top) const;
    void drawKey(QPainter &painter, const Page &page) const;
    void drawFooter(QPainter &painter, int page, int pages) const;

    QPagedPaintDevice &m_device;
    const Worksheet &m_sheet;
    const WorksheetPictures &m_pictures;
    qreal m_dpi;
    QFont m_text, m_number, m_title, m_nameLine, m_footer;
    qreal m_width = 0;
    qreal m_bodyHeight = 0;
    QList<QSizeF> m_pictureBoxes; // of each question, from the layout pass; empty for none
};

QSizeF WorksheetPainter::pictureBox(const QImage &picture) const
{
    if (picture.isNull())
        return QSizeF();
    const QSizeF natural(mm(picture.width() * MmPerInch / PictureDpi), mm(picture.height() * MmPerInch / PictureDpi));
    const qreal scale =
        std::min({qreal(1), mm(PictureMaxWidthMm) / natural.width(), mm(PictureMaxHeightMm) / natural.height()});
    return natural * scale;
}

qreal WorksheetPainter::headHeight() const
{
    const Wrapped title(m_sheet.title, m_title, &m_device, m_width, Qt::AlignHCenter);
    const Wrapped name(NameLine, m_nameLine, &m_device, m_width);
    return title.height() + mm(TitleGapMm) + name.height() + mm(HeadGapMm);
}

qreal WorksheetPainter::questionHeight(int questionNo, QSizeF picture) const
{
    const WorksheetQuestion &question = m_sheet.questions.at(questionNo);
    const Wrapped text(question.text, m_text, &m_device, m_width - mm(NumberColumnMm));
    const qreal answersLeft = mm(NumberColumnMm) + (picture.isEmpty() ? 0 : picture.width() + mm(PictureGapMm));
    const qreal answerWidth = m_width - answersLeft - mm(AnswerTextMm);
    qreal answers = 0;
    for (const QString &answer : question.answers)
        answers += Wrapped(answer, m_text, &m_device, answerWidth).height() + mm(AnswerGapMm);
    const qreal textHeight = std::max(text.height(), QFontMetricsF(m_text, &m_device).height());
    return textHeight + mm(TextGapMm) + std::max(picture.height(), answers);
}

qreal WorksheetPainter::keyHeadHeight() const
{
    const Wrapped title(KeyTitle, m_title, &m_device, m_width, Qt::AlignHCenter);
    const Wrapped name(m_sheet.title, m_nameLine, &m_device, m_width, Qt::AlignHCenter);
    return title.height() + mm(TitleGapMm) + name.height() + mm(HeadGapMm);
}

int WorksheetPainter::keyRowsPerColumn() const
{
    return std::max(1, int((m_bodyHeight - keyHeadHeight()) / keyLineHeight()));
}

QList<Page> WorksheetPainter::layOutPages()
{
    QList<Page> pages(1);
    pages.first().head = true;
    qreal top = headHeight();
    const int count = int(m_sheet.questions.size());
    m_pictureBoxes.clear();
    for (int questionNo = 0; questionNo < count; ++questionNo) {
        QSizeF box;
        if (m_sheet.questions.at(questionNo).hasPicture && m_pictures)
            box = pictureBox(m_pictures(questionNo)); // read to learn its size, then let go
        m_pictureBoxes.append(box);
        const qreal height = questionHeight(questionNo, box);
        // A question never breaks: one that does not fit goes to the next page,
        // unless the page holds nothing yet (a question taller than a page).
        if (top + height > m_bodyHeight && !pages.last().questions.isEmpty()) {
            pages.append(Page());
            top = 0;
        }
        pages.last().questions.append({questionNo, top});
        top += height + mm(QuestionGapMm);
    }
    const int perPage = keyRowsPerColumn() * keyColumns();
    for (int from = 0; from < count; from += perPage) {
        Page key;
        key.keyFrom = from;
        key.keyCount = std::min(perPage, count - from);
        pages.append(key);
    }
    return pages;
}

qreal WorksheetPainter::drawHead(QPainter &painter) const
{
    const Wrapped title(m_sheet.title, m_title, &m_device, m_width, Qt::AlignHCenter);
    title.draw(painter, QPointF(0, 0));
    const Wrapped name(NameLine, m_nameLine, &m_device, m_width);
    name.draw(painter, QPointF(0, title.height() + mm(TitleGapMm)));
    return headHeight();
}

void WorksheetPainter::drawQuestion(QPainter &painter, int questionNo, qreal top) const
{
    const WorksheetQuestion &question = m_sheet.questions.at(questionNo);
    const Wrapped number(QStringLiteral("%1.").arg(questionNo + 1), m_number, &m_device, mm(NumberColumnMm));
    number.draw(painter, QPointF(0, top));
    const Wrapped text(question.text, m_text, &m_device, m_width - mm(NumberColumnMm));
    text.draw(painter, QPointF(mm(NumberColumnMm), top));

    const qreal below = top + std::max(text.height(), QFontMetricsF(m_text, &m_device).height()) + mm(TextGapMm);
    const QSizeF box = m_pictureBoxes.value(questionNo);
    qreal answersLeft = mm(NumberColumnMm);
    if (!box.isEmpty()) {
        // The picture is read again here: only one is held at a time. It is drawn
        // in the box the layout gave it, whatever the second read brought.
        const QImage picture = m_pictures ? m_pictures(questionNo) : QImage();
        if (!picture.isNull())
            painter.drawImage(QRectF(QPointF(answersLeft, below), box), picture);
        answersLeft += box.width() + mm(PictureGapMm);
    }

    const qreal answerWidth = m_width - answersLeft - mm(AnswerTextMm);
    qreal y = below;
    for (int place = 0; place < question.answers.size(); ++place) {
        const Wrapped answer(question.answers.at(place), m_text, &m_device, answerWidth);
        const Wrapped letter(answerLetter(place), m_text, &m_device, mm(AnswerTextMm - LetterMm));
        const qreal middle = y + std::max(letter.firstLineHeight(), answer.firstLineHeight()) / 2;
        painter.drawRect(QRectF(answersLeft, middle - mm(BoxMm) / 2, mm(BoxMm), mm(BoxMm)));
        letter.draw(painter, QPointF(answersLeft + mm(LetterMm), y));
        answer.draw(painter, QPointF(answersLeft + mm(AnswerTextMm), y));
        y += std::max(letter.height(), answer.height()) + mm(AnswerGapMm);
    }
}

void WorksheetPainter::drawKey(QPainter &painter, const Page &page) const
{
    const Wrapped title(KeyTitle, m_title, &m_device, m_width, Qt::AlignHCenter);
    title.draw(painter, QPointF(0, 0));
    const Wrapped name(m_sheet.title, m_nameLine, &m_device, m_width, Qt::AlignHCenter);
    name.draw(painter, QPointF(0, title.height() + mm(TitleGapMm)));
    const qreal top = keyHeadHeight();
    const int rows = keyRowsPerColumn();
    const qreal columnWidth = m_width / keyColumns();
    for (int i = 0; i < page.keyCount; ++i) {
        const int questionNo = page.keyFrom + i;
        const Wrapped line(answerKeyLine(m_sheet, questionNo), m_text, &m_device, columnWidth);
        line.draw(painter, QPointF((i / rows) * columnWidth, top + (i % rows) * keyLineHeight()));
    }
}

void WorksheetPainter::drawFooter(QPainter &painter, int page, int pages) const
{
    const Wrapped footer(QStringLiteral("Страница %1 из %2").arg(page).arg(pages), m_footer, &m_device, m_width,
                          Qt::AlignHCenter);
    footer.draw(painter, QPointF(0, m_bodyHeight + mm(FooterMm) - footer.height()));
}

int WorksheetPainter::paint(PageRange range)
{
    const QList<Page> pages = layOutPages();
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
            drawHead(painter);
        for (const PlacedQuestion &placed : page.questions)
            drawQuestion(painter, placed.number, placed.top);
        if (page.keyFrom >= 0)
            drawKey(painter, page);
        drawFooter(painter, number, count);
    }
    return count;
}

} // namespace

Worksheet makeWorksheet(const QString &title, const QList<Question> &questions, quint32 seed)
{
    Worksheet sheet;
    sheet.title = title;
    QRandomGenerator random(seed);
    for (const Question &question : questions) {
        WorksheetQuestion printed;
        printed.text = question.text;
        printed.hasPicture = !question.defPicture;
        // Fisher-Yates over the places; the correct answer is answers[0] of the record.
        QList<int> order(question.answers.size());
        std::iota(order.begin(), order.end(), 0);
        for (qsizetype i = order.size() - 1; i > 0; --i)
            std::swap(order[i], order[qsizetype(random.bounded(quint32(i + 1)))]);
        for (int place = 0; place < order.size(); ++place) {
            printed.answers.append(question.answers.at(order[place]));
            if (order[place] == 0)
                printed.rightPlace = place;
        }
        sheet.questions.append(printed);
    }
    return sheet;
}

QString answerLetter(int place)
{
    // Russian lists skip the letters that read like others (й, ё, ъ, ы, ь).
    static const QString Letters = QStringLiteral("абвгдежзиклмнопрстуфхцчшщэюя");
    if (place >= 0 && place < Letters.size())
        return Letters.at(place) + QStringLiteral(")");
    return QStringLiteral("%1)").arg(place + 1);
}

QString answerKeyLine(const Worksheet &sheet, int questionNo)
{
    const int right = sheet.questions.at(questionNo).rightPlace;
    return QStringLiteral("%1 — %2").arg(questionNo + 1).arg(right >= 0 ? answerLetter(right) : QStringLiteral("нет ответа"));
}

void setWorksheetPageLayout(QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
}

int paintWorksheet(QPagedPaintDevice &device, const Worksheet &sheet, const WorksheetPictures &pictures,
                   PageRange range)
{
    WorksheetPainter painter(device, sheet, pictures);
    return painter.paint(range);
}
