#pragma once
// A question list printed as a worksheet for pupils:
//
//   +------------------------------------------+
//   |          title (the list's name)         |
//   | Имя и фамилия: ________   Дата: ______   |
//   | 1. Question text, wrapped ...            |
//   |    +-------+  [ ] а) answer              |
//   |    |picture|  [ ] б) answer              |
//   |    +-------+  [ ] в) answer              |
//   | 2. ...                                   |
//   |              Страница 1 из 3             |
//   +------------------------------------------+
//   then «Ответы» on pages of their own: "1 — в)" in columns.
//
// The questions stand in list order; each one's answers are shuffled, and the key
// follows the printed order. A question never breaks across pages. One layout
// paints onto any paged device: the print dialog's printer and its preview, or a
// PDF writer.
#include <QList>
#include <QString>
#include <QStringList>
#include <QImage>
#include <functional>

class QPagedPaintDevice;
struct Question;

struct WorksheetQuestion
{
    QString text;
    QStringList answers;     // in printed order
    int rightPlace = -1;     // where the correct answer stands in answers; -1 when there is none
    bool hasPicture = false; // the question has a picture of its own (the standard one is not printed)
};

struct Worksheet
{
    QString title;
    QList<WorksheetQuestion> questions;
};

// The worksheet of the list title: its questions in list order, the answers of
// each shuffled by a generator seeded with seed, so that a seed gives the same
// sheet again.
Worksheet makeWorksheet(const QString &title, const QList<Question> &questions, quint32 seed);

// The mark of an answer place: "а)" for 0, "б)" for 1, ... "д)" for 4.
QString answerLetter(int place);

// The answer key's line of question questionNo (from 0): "1 — в)".
QString answerKeyLine(const Worksheet &sheet, int questionNo);

// Gives question questionNo's own picture (questionNo from 0) when it is drawn; a null image prints
// none. Pictures are asked for one at a time and not kept.
using WorksheetPictures = std::function<QImage(int questionNo)>;

// A4 portrait with the worksheet's margins. The print dialog may change it after.
void setWorksheetPageLayout(QPagedPaintDevice &device);

// Pages to paint, counted from 1; 0 and 0 for all (a print dialog's page range).
struct PageRange
{
    int from = 0;
    int to = 0;
};

// Paints the worksheet onto device, which is on its first, empty page, in the
// page size and margins it has; gives the number of pages of the whole worksheet.
int paintWorksheet(QPagedPaintDevice &device, const Worksheet &sheet, const WorksheetPictures &pictures,
                   PageRange range = {});
