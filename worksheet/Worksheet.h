#pragma once
// A question list printed as a worksheet for pupils, on A4 in two columns:
//
//   +------------------------------------------------+
//   |            title (the list's name)             |
//   |                   Вариант 1                    |  only when several are printed
//   | Имя и фамилия: ________   Дата: ______         |
//   | 1. Question text       | 4. Question text      |
//   |  [ ] а) answer         |  +-------+ [ ] а) ... |
//   |  [ ] б) answer         |  |picture| [ ] б) ... |
//   | 2. ...                 |  +-------+            |
//   | 5. A question with a wide picture takes the    |
//   |    whole width                                 |
//   |               Страница 1 из 3                  |
//   +------------------------------------------------+
//   then the answer keys, «Ответы», "1 — в)" in columns, one block per variant.
//
// The columns are read down, the left one first; a question never breaks across
// columns or pages. One layout paints onto any paged device: the print dialog's
// printer and its preview, or a PDF writer.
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
    int source = -1;         // its place among the questions the sheet was made of, from 0
};

struct Worksheet
{
    QString title;
    QString variant; // «Вариант 2»; empty for a sheet printed alone
    QList<WorksheetQuestion> questions;
};

// What is printed of a list, and how many different copies.
struct WorksheetChoice
{
    QList<int> questions;          // the questions' places from 0, in list order; empty for all
    int randomCount = 0;           // that many drawn at random of them, kept in list order; 0 for all
    int variants = 1;              // copies, each headed «Вариант N» when there are several
    bool shuffleQuestions = false; // each copy asks its questions in an order of its own
};

inline constexpr int MaxWorksheetVariants = 30;

// The worksheets of the list title: the questions chosen, each copy with its
// answers shuffled (and its questions, when asked) by a generator seeded with
// seed, so that a seed gives the same sheets again. Copies differ from each other
// where the answers allow it: a question's answers stand in an order no earlier
// copy gave them, its right answer in another place than in the copy before.
QList<Worksheet> makeWorksheets(const QString &title, const QList<Question> &questions,
                                const WorksheetChoice &choice, quint32 seed);

// The one worksheet of all the questions of the list title, in list order.
Worksheet makeWorksheet(const QString &title, const QList<Question> &questions, quint32 seed);

// The mark of an answer place: "а)" for 0, "б)" for 1, ... "д)" for 4.
QString answerLetter(int place);

// The answer key's line of question questionNo (from 0): "1 — в)".
QString answerKeyLine(const Worksheet &sheet, int questionNo);

// The answer key's heading: «Ответы», or «Ответы — Вариант 2».
QString answerKeyTitle(const Worksheet &sheet);

// Gives the own picture of the question at source (WorksheetQuestion::source) when
// it is drawn; a null image prints none. Pictures are asked for one at a time and
// not kept.
using WorksheetPictures = std::function<QImage(int source)>;

// A4 portrait with the worksheet's margins. The print dialog may change it after.
void setWorksheetPageLayout(QPagedPaintDevice &device);

// Pages to paint, counted from 1; 0 and 0 for all (a print dialog's page range).
struct PageRange
{
    int from = 0;
    int to = 0;
};

// Paints the worksheets onto device, which is on its first, empty page, in the
// page size and margins it has: each sheet from a new page, then the answer keys
// of all of them. Gives the number of pages of the whole print.
int paintWorksheets(QPagedPaintDevice &device, const QList<Worksheet> &sheets, const WorksheetPictures &pictures,
                    PageRange range = {});
inline int paintWorksheet(QPagedPaintDevice &device, const Worksheet &sheet, const WorksheetPictures &pictures,
                          PageRange range = {})
{
    return paintWorksheets(device, {sheet}, pictures, range);
}
