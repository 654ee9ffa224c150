#include "worksheet/Worksheet.h"
#include "platform/Fonts.h"
#include "store/VClasses.h"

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
QFont PrintFont(const char *Family, qreal Points, bool Bold = false)
{
    QFont Font(InstalledFamily(QLatin1String(Family)));
    Font.setPointSizeF(Points);
    Font.setBold(Bold);
    return Font;
}

const QString NameLine = QStringLiteral("Имя и фамилия: ______________________________     Дата: ______________");
const QString KeyTitle = QStringLiteral("Ответы");

// Text as the layout takes it: a line break is a line separator.
QString LayoutText(const QString &Text)
{
    QString s = Text;
    s.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    s.replace(QLatin1Char('\n'), QChar::LineSeparator).replace(QLatin1Char('\r'), QChar::LineSeparator);
    return s;
}

// Text wrapped to a width, at word boundaries or, for a word wider than the
// width, anywhere; measured and drawn by the same lines.
class TWrapped
{
public:
    TWrapped(const QString &Text, const QFont &Font, QPaintDevice *Device, qreal Width,
             Qt::Alignment Align = Qt::AlignLeft)
        : FLayout(LayoutText(Text), Font, Device)
    {
        QTextOption Option;
        Option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        Option.setAlignment(Align);
        FLayout.setTextOption(Option);
        FLayout.beginLayout();
        for (QTextLine Line = FLayout.createLine(); Line.isValid(); Line = FLayout.createLine()) {
            Line.setLineWidth(Width);
            Line.setPosition(QPointF(0, FHeight));
            FHeight += Line.height();
        }
        FLayout.endLayout();
        if (FLayout.lineCount() > 0)
            FFirstLineHeight = FLayout.lineAt(0).height();
    }
    qreal Height() const { return FHeight; }
    qreal FirstLineHeight() const { return FFirstLineHeight; }
    void Draw(QPainter &Painter, QPointF At) const { FLayout.draw(&Painter, At); }

private:
    QTextLayout FLayout;
    qreal FHeight = 0;
    qreal FFirstLineHeight = 0;
};

// Where a question stands on its page.
struct TPlacedQuestion
{
    int Number;
    qreal Top;
};

struct TPage
{
    bool Head = false;              // the title and the name line at the top
    QList<TPlacedQuestion> Questions;
    int KeyFrom = -1;               // an answer-key page: its first question
    int KeyCount = 0;
};

class TWorksheetPainter
{
public:
    TWorksheetPainter(QPagedPaintDevice &Device, const TWorksheet &Sheet, const TWorksheetPictures &Pictures)
        : FDevice(Device), FSheet(Sheet), FPictures(Pictures), FDpi(Device.logicalDpiY()),
          FText(PrintFont("Times New Roman", TextPoints)), FNumber(PrintFont("Times New Roman", TextPoints, true)),
          FTitle(PrintFont("Arial", TitlePoints, true)), FNameLine(PrintFont("Arial", NameLinePoints)),
          FFooter(PrintFont("Arial", FooterPoints))
    {
        const QRect Paint = Device.pageLayout().paintRectPixels(Device.logicalDpiX());
        FWidth = Paint.width();
        FBodyHeight = Paint.height() - Mm(FooterMm);
    }

    int Paint(TPageRange Range);

private:
    qreal Mm(qreal mm) const { return mm * FDpi / MmPerInch; }
    QSizeF PictureBox(const QImage &Picture) const;
    qreal HeadHeight() const;
    qreal QuestionHeight(int N, QSizeF Picture) const;
    qreal KeyLineHeight() const { return QFontMetricsF(FText, &FDevice).lineSpacing() * 1.3; }
    qreal KeyHeadHeight() const;
    int KeyRowsPerColumn() const;
    int KeyColumns() const { return std::max(1, int(FWidth / Mm(KeyColumnMm))); }
    QList<TPage> LayOutPages();

    qreal DrawHead(QPainter &Painter) const;
    void DrawQuestion(QPainter &Painter, int N, qreal Top) const;
    void DrawKey(QPainter &Painter, const TPage &Page) const;
    void DrawFooter(QPainter &Painter, int Page, int Pages) const;

    QPagedPaintDevice &FDevice;
    const TWorksheet &FSheet;
    const TWorksheetPictures &FPictures;
    qreal FDpi;
    QFont FText, FNumber, FTitle, FNameLine, FFooter;
    qreal FWidth = 0;
    qreal FBodyHeight = 0;
    QList<QSizeF> FPictureBoxes; // of each question, from the layout pass; empty for none
};

QSizeF TWorksheetPainter::PictureBox(const QImage &Picture) const
{
    if (Picture.isNull())
        return QSizeF();
    const QSizeF Natural(Mm(Picture.width() * MmPerInch / PictureDpi), Mm(Picture.height() * MmPerInch / PictureDpi));
    const qreal Scale =
        std::min({qreal(1), Mm(PictureMaxWidthMm) / Natural.width(), Mm(PictureMaxHeightMm) / Natural.height()});
    return Natural * Scale;
}

qreal TWorksheetPainter::HeadHeight() const
{
    const TWrapped Title(FSheet.Title, FTitle, &FDevice, FWidth, Qt::AlignHCenter);
    const TWrapped Name(NameLine, FNameLine, &FDevice, FWidth);
    return Title.Height() + Mm(TitleGapMm) + Name.Height() + Mm(HeadGapMm);
}

qreal TWorksheetPainter::QuestionHeight(int N, QSizeF Picture) const
{
    const TWorksheetQuestion &Q = FSheet.Questions.at(N);
    const TWrapped Text(Q.Text, FText, &FDevice, FWidth - Mm(NumberColumnMm));
    const qreal AnswersLeft = Mm(NumberColumnMm) + (Picture.isEmpty() ? 0 : Picture.width() + Mm(PictureGapMm));
    const qreal AnswerWidth = FWidth - AnswersLeft - Mm(AnswerTextMm);
    qreal Answers = 0;
    for (const QString &A : Q.Answers)
        Answers += TWrapped(A, FText, &FDevice, AnswerWidth).Height() + Mm(AnswerGapMm);
    const qreal TextHeight = std::max(Text.Height(), QFontMetricsF(FText, &FDevice).height());
    return TextHeight + Mm(TextGapMm) + std::max(Picture.height(), Answers);
}

qreal TWorksheetPainter::KeyHeadHeight() const
{
    const TWrapped Title(KeyTitle, FTitle, &FDevice, FWidth, Qt::AlignHCenter);
    const TWrapped Name(FSheet.Title, FNameLine, &FDevice, FWidth, Qt::AlignHCenter);
    return Title.Height() + Mm(TitleGapMm) + Name.Height() + Mm(HeadGapMm);
}

int TWorksheetPainter::KeyRowsPerColumn() const
{
    return std::max(1, int((FBodyHeight - KeyHeadHeight()) / KeyLineHeight()));
}

QList<TPage> TWorksheetPainter::LayOutPages()
{
    QList<TPage> Pages(1);
    Pages.first().Head = true;
    qreal Top = HeadHeight();
    const int Count = int(FSheet.Questions.size());
    FPictureBoxes.clear();
    for (int N = 0; N < Count; ++N) {
        QSizeF Box;
        if (FSheet.Questions.at(N).HasPicture && FPictures)
            Box = PictureBox(FPictures(N)); // read to learn its size, then let go
        FPictureBoxes.append(Box);
        const qreal Height = QuestionHeight(N, Box);
        // A question never breaks: one that does not fit goes to the next page,
        // unless the page holds nothing yet (a question taller than a page).
        if (Top + Height > FBodyHeight && !Pages.last().Questions.isEmpty()) {
            Pages.append(TPage());
            Top = 0;
        }
        Pages.last().Questions.append({N, Top});
        Top += Height + Mm(QuestionGapMm);
    }
    const int PerPage = KeyRowsPerColumn() * KeyColumns();
    for (int From = 0; From < Count; From += PerPage) {
        TPage Key;
        Key.KeyFrom = From;
        Key.KeyCount = std::min(PerPage, Count - From);
        Pages.append(Key);
    }
    return Pages;
}

qreal TWorksheetPainter::DrawHead(QPainter &Painter) const
{
    const TWrapped Title(FSheet.Title, FTitle, &FDevice, FWidth, Qt::AlignHCenter);
    Title.Draw(Painter, QPointF(0, 0));
    const TWrapped Name(NameLine, FNameLine, &FDevice, FWidth);
    Name.Draw(Painter, QPointF(0, Title.Height() + Mm(TitleGapMm)));
    return HeadHeight();
}

void TWorksheetPainter::DrawQuestion(QPainter &Painter, int N, qreal Top) const
{
    const TWorksheetQuestion &Q = FSheet.Questions.at(N);
    const TWrapped Number(QStringLiteral("%1.").arg(N + 1), FNumber, &FDevice, Mm(NumberColumnMm));
    Number.Draw(Painter, QPointF(0, Top));
    const TWrapped Text(Q.Text, FText, &FDevice, FWidth - Mm(NumberColumnMm));
    Text.Draw(Painter, QPointF(Mm(NumberColumnMm), Top));

    const qreal Below = Top + std::max(Text.Height(), QFontMetricsF(FText, &FDevice).height()) + Mm(TextGapMm);
    const QSizeF Box = FPictureBoxes.value(N);
    qreal AnswersLeft = Mm(NumberColumnMm);
    if (!Box.isEmpty()) {
        // The picture is read again here: only one is held at a time. It is drawn
        // in the box the layout gave it, whatever the second read brought.
        const QImage Picture = FPictures ? FPictures(N) : QImage();
        if (!Picture.isNull())
            Painter.drawImage(QRectF(QPointF(AnswersLeft, Below), Box), Picture);
        AnswersLeft += Box.width() + Mm(PictureGapMm);
    }

    const qreal AnswerWidth = FWidth - AnswersLeft - Mm(AnswerTextMm);
    qreal Y = Below;
    for (int Place = 0; Place < Q.Answers.size(); ++Place) {
        const TWrapped Answer(Q.Answers.at(Place), FText, &FDevice, AnswerWidth);
        const TWrapped Letter(AnswerLetter(Place), FText, &FDevice, Mm(AnswerTextMm - LetterMm));
        const qreal Middle = Y + std::max(Letter.FirstLineHeight(), Answer.FirstLineHeight()) / 2;
        Painter.drawRect(QRectF(AnswersLeft, Middle - Mm(BoxMm) / 2, Mm(BoxMm), Mm(BoxMm)));
        Letter.Draw(Painter, QPointF(AnswersLeft + Mm(LetterMm), Y));
        Answer.Draw(Painter, QPointF(AnswersLeft + Mm(AnswerTextMm), Y));
        Y += std::max(Letter.Height(), Answer.Height()) + Mm(AnswerGapMm);
    }
}

void TWorksheetPainter::DrawKey(QPainter &Painter, const TPage &Page) const
{
    const TWrapped Title(KeyTitle, FTitle, &FDevice, FWidth, Qt::AlignHCenter);
    Title.Draw(Painter, QPointF(0, 0));
    const TWrapped Name(FSheet.Title, FNameLine, &FDevice, FWidth, Qt::AlignHCenter);
    Name.Draw(Painter, QPointF(0, Title.Height() + Mm(TitleGapMm)));
    const qreal Top = KeyHeadHeight();
    const int Rows = KeyRowsPerColumn();
    const qreal ColumnWidth = FWidth / KeyColumns();
    for (int i = 0; i < Page.KeyCount; ++i) {
        const int N = Page.KeyFrom + i;
        const TWrapped Line(AnswerKeyLine(FSheet, N), FText, &FDevice, ColumnWidth);
        Line.Draw(Painter, QPointF((i / Rows) * ColumnWidth, Top + (i % Rows) * KeyLineHeight()));
    }
}

void TWorksheetPainter::DrawFooter(QPainter &Painter, int Page, int Pages) const
{
    const TWrapped Footer(QStringLiteral("Страница %1 из %2").arg(Page).arg(Pages), FFooter, &FDevice, FWidth,
                          Qt::AlignHCenter);
    Footer.Draw(Painter, QPointF(0, FBodyHeight + Mm(FooterMm) - Footer.Height()));
}

int TWorksheetPainter::Paint(TPageRange Range)
{
    const QList<TPage> Pages = LayOutPages();
    const int Count = int(Pages.size());
    const int From = Range.From > 0 ? Range.From : 1;
    const int To = Range.To > 0 ? std::min(Range.To, Count) : Count;
    QPainter Painter(&FDevice);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.setPen(QPen(Qt::black, Mm(LineWidthMm)));
    for (int Number = From; Number <= To; ++Number) {
        if (Number > From)
            FDevice.newPage();
        const TPage &Page = Pages.at(Number - 1);
        if (Page.Head)
            DrawHead(Painter);
        for (const TPlacedQuestion &Q : Page.Questions)
            DrawQuestion(Painter, Q.Number, Q.Top);
        if (Page.KeyFrom >= 0)
            DrawKey(Painter, Page);
        DrawFooter(Painter, Number, Count);
    }
    return Count;
}

} // namespace

TWorksheet MakeWorksheet(const QString &Title, const QList<TVQuery> &Questions, quint32 Seed)
{
    TWorksheet Sheet;
    Sheet.Title = Title;
    QRandomGenerator Random(Seed);
    for (const TVQuery &Q : Questions) {
        TWorksheetQuestion Printed;
        Printed.Text = Q.Text;
        Printed.HasPicture = !Q.DefPicture;
        // Fisher-Yates over the places; the correct answer is Answers[0] of the record.
        QList<int> Order(Q.Answers.size());
        std::iota(Order.begin(), Order.end(), 0);
        for (qsizetype i = Order.size() - 1; i > 0; --i)
            std::swap(Order[i], Order[qsizetype(Random.bounded(quint32(i + 1)))]);
        for (int Place = 0; Place < Order.size(); ++Place) {
            Printed.Answers.append(Q.Answers.at(Order[Place]));
            if (Order[Place] == 0)
                Printed.RightPlace = Place;
        }
        Sheet.Questions.append(Printed);
    }
    return Sheet;
}

QString AnswerLetter(int Place)
{
    // Russian lists skip the letters that read like others (й, ё, ъ, ы, ь).
    static const QString Letters = QStringLiteral("абвгдежзиклмнопрстуфхцчшщэюя");
    if (Place >= 0 && Place < Letters.size())
        return Letters.at(Place) + QStringLiteral(")");
    return QStringLiteral("%1)").arg(Place + 1);
}

QString AnswerKeyLine(const TWorksheet &Sheet, int N)
{
    const int Right = Sheet.Questions.at(N).RightPlace;
    return QStringLiteral("%1 — %2").arg(N + 1).arg(Right >= 0 ? AnswerLetter(Right) : QStringLiteral("нет ответа"));
}

void SetWorksheetPageLayout(QPagedPaintDevice &Device)
{
    Device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
}

int PaintWorksheet(QPagedPaintDevice &Device, const TWorksheet &Sheet, const TWorksheetPictures &Pictures,
                   TPageRange Range)
{
    TWorksheetPainter Painter(Device, Sheet, Pictures);
    return Painter.Paint(Range);
}
