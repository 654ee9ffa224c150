#include "store/JournalCsv.h"
#include "platform/VelmoError.h"
#include "store/VAppDUtl.h"

#include <QDate>
#include <QFile>
#include <QTime>

namespace {

constexpr int JournalFieldCount = 14;
// Longer than any row the pupil program writes (a question of 400 characters, an
// answer of 130, names of 50): a quoted field running on past it never closed.
constexpr qsizetype MaxRecordLength = 4096;
const QString Yes = QStringLiteral("да");
const QString No = QStringLiteral("нет");
const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray RowEnd = QByteArrayLiteral("\r\n");

// One record of the text: its fields, whether its line end was there, and
// whether a quote stood where none may.
struct TRecord
{
    QStringList Fields;
    bool Closed = false;
    bool Malformed = false;
};

QList<TRecord> SplitRecords(QStringView Text)
{
    QList<TRecord> Records;
    TRecord Record;
    QString Field;
    bool InQuotes = false;
    bool Quoted = false;     // the field began with a quote
    bool AfterQuote = false; // its closing quote has been read
    bool Pending = false;    // something of a record has been read
    qsizetype Start = 0;     // where the record began
    const qsizetype Size = Text.size();
    for (qsizetype i = 0; i < Size; ++i) {
        const QChar c = Text[i];
        Pending = true;
        if (InQuotes && i - Start > MaxRecordLength) {
            // A quote that never closes would swallow every row after it: the
            // record ends with its first line, and reading goes on after that.
            const qsizetype LineEnd = Text.indexOf(QLatin1Char('\n'), Start);
            Record.Closed = true;
            Record.Malformed = true;
            Records << Record;
            Record = TRecord();
            Field.clear();
            InQuotes = Quoted = AfterQuote = Pending = false;
            i = LineEnd >= 0 ? LineEnd : Size;
            Start = i + 1;
            continue;
        }
        if (InQuotes) {
            if (c != QLatin1Char('"')) {
                Field += c;
            } else if (i + 1 < Size && Text[i + 1] == QLatin1Char('"')) {
                Field += c;
                ++i;
            } else {
                InQuotes = false;
                AfterQuote = true;
            }
        } else if (c == QLatin1Char('"')) {
            if (Field.isEmpty() && !Quoted)
                InQuotes = Quoted = true;
            else
                Record.Malformed = true;
        } else if (c == QLatin1Char(';')) {
            Record.Fields << Field;
            Field.clear();
            Quoted = AfterQuote = false;
        } else if (c == QLatin1Char('\r') && i + 1 < Size && Text[i + 1] == QLatin1Char('\n')) {
            // the CR of a CRLF line end
        } else if (c == QLatin1Char('\n')) {
            Record.Fields << Field;
            Record.Closed = true;
            Records << Record;
            Record = TRecord();
            Field.clear();
            Quoted = AfterQuote = Pending = false;
            Start = i + 1;
        } else {
            if (AfterQuote)
                Record.Malformed = true; // text after a closing quote
            Field += c;
        }
    }
    if (Pending) { // the last record has no line end, or an open quote: torn
        Record.Fields << Field;
        Records << Record;
    }
    return Records;
}

// The number of Count digits at From of Text, or -1.
int Digits(const QString &Text, int From, int Count)
{
    int Value = 0;
    for (int i = From; i < From + Count; ++i) {
        const QChar c = Text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        Value = Value * 10 + c.digitValue();
    }
    return Value;
}

// dd.MM.yyyy and HH:mm:ss, checked by hand: QDate::fromString reads its format
// anew for each of the many rows of a long journal.
bool IsDate(const QString &Text)
{
    return Text.size() == 10 && Text[2] == QLatin1Char('.') && Text[5] == QLatin1Char('.')
        && QDate::isValid(Digits(Text, 6, 4), Digits(Text, 3, 2), Digits(Text, 0, 2));
}

bool IsTime(const QString &Text)
{
    return Text.size() == 8 && Text[2] == QLatin1Char(':') && Text[5] == QLatin1Char(':')
        && QTime::isValid(Digits(Text, 0, 2), Digits(Text, 3, 2), Digits(Text, 6, 2));
}

bool ParseCount(const QString &Text, int Least, int &Value)
{
    bool Ok = false;
    Value = Text.toInt(&Ok);
    return Ok && Value >= Least && !Text.startsWith(QLatin1Char('+'));
}

} // namespace

QString JournalVerdictText(TJournalVerdict Verdict)
{
    switch (Verdict) {
    case TJournalVerdict::Right:
        return Yes;
    case TJournalVerdict::Wrong:
        return No;
    case TJournalVerdict::NotAnswered:
        break;
    }
    return QString();
}

QString journalOutcomeText(JournalOutcome outcome)
{
    switch (outcome) {
    case JournalOutcome::Won:
        return QStringLiteral("победа");
    case JournalOutcome::Lost:
        return QStringLiteral("поражение");
    case JournalOutcome::Finished:
        return QStringLiteral("завершено");
    case JournalOutcome::Cancelled:
        break;
    }
    return QStringLiteral("прервано");
}

int ClockSeconds(const QString &Text)
{
    // H:MM:SS, the hours of any length.
    const QStringList parts = Text.split(QLatin1Char(':'));
    if (parts.size() != 3 || parts[1].size() != 2 || parts[2].size() != 2 || parts[0].isEmpty())
        return -1;
    int hours = 0, minutes = 0, seconds = 0;
    if (!ParseCount(parts[0], 0, hours) || !ParseCount(parts[1], 0, minutes) || !ParseCount(parts[2], 0, seconds)
        || minutes > 59 || seconds > 59 || hours > 9999)
        return -1;
    return (hours * 60 + minutes) * 60 + seconds;
}

namespace {

// A record that is a row of the journal; false for anything else.
bool ParseRow(const TRecord &Record, TJournalRow &Row)
{
    const QStringList &F = Record.Fields;
    const bool old = F.size() == OldJournalFieldCount;
    if (!Record.Closed || Record.Malformed || (F.size() != JournalFieldCount && !old))
        return false;
    Row.Date = F[0];
    Row.Time = F[1];
    Row.Pupil = F[2];
    Row.List = F[3];
    Row.File = F[4];
    Row.Question = F[6];
    Row.Answer = F[7];
    Row.Outcome = F[10];
    if (F[8] == Yes)
        Row.Verdict = TJournalVerdict::Right;
    else if (F[8] == No)
        Row.Verdict = TJournalVerdict::Wrong;
    else if (F[8].isEmpty())
        Row.Verdict = TJournalVerdict::NotAnswered;
    else
        return false;
    if (!old) {
        Row.TaskTime = F[11];
        Row.RightAnswer = F[12];
        if (!ParseCount(F[13], 1, Row.Place) || ClockSeconds(Row.TaskTime) < 0)
            return false;
    }
    return IsDate(Row.Date) && IsTime(Row.Time) && !Row.File.isEmpty()
        && ParseCount(F[5], 1, Row.Number) && ParseCount(F[9], 0, Row.Seconds);
}

// The fields of a row in the order ParseRow reads them; a row of an older journal
// (no place in the task) has its first eleven only.
QStringList journalFields(const TJournalRow &row)
{
    QStringList fields = {row.Date,     row.Time,   row.Pupil,  row.List,
                          row.File,     QString::number(row.Number),
                          row.Question, row.Answer, JournalVerdictText(row.Verdict),
                          QString::number(row.Seconds), row.Outcome};
    if (row.Place > 0)
        fields << row.TaskTime << row.RightAnswer << QString::number(row.Place);
    return fields;
}

// One line of a table: the fields quoted where they must be, joined by ";", with its CRLF.
QByteArray csvLine(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted << CsvField(field);
    return quoted.join(QLatin1Char(';')).toUtf8() + RowEnd;
}

bool IsBlank(const TRecord &Record)
{
    return Record.Fields.size() == 1 && Record.Fields.first().isEmpty();
}

} // namespace

QString JournalFilePath()
{
    const QString Folder = GetAppDataDir();
    return Folder.isEmpty() ? QString() : Folder + QLatin1String(JournalFileName);
}

const QStringList &JournalHeader()
{
    static const QStringList Header =
        QStringLiteral("Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог;"
                       "Время задания;Верный ответ;Место в задании")
            .split(QLatin1Char(';'));
    return Header;
}

TJournal ParseJournal(QByteArrayView Bytes)
{
    if (Bytes.startsWith(QByteArrayView(Bom)))
        Bytes = Bytes.sliced(Bom.size());
    const QList<TRecord> Records = SplitRecords(QString::fromUtf8(Bytes));
    TJournal Journal;
    for (qsizetype i = 0; i < Records.size(); ++i) {
        const TRecord &Record = Records[i];
        if (IsBlank(Record) && Record.Closed)
            continue;
        if (i == 0
            && (Record.Fields == JournalHeader() || Record.Fields == JournalHeader().mid(0, OldJournalFieldCount)))
            continue;
        TJournalRow Row;
        if (ParseRow(Record, Row))
            Journal.Rows.append(Row);
        else
            ++Journal.SkippedRows;
    }
    return Journal;
}

TJournal ReadJournalFile(const QString &Path, qint64 MaxRead)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        throw EVelmoError(ErrorKind::CannotRead, Path);
    const qint64 Size = File.size();
    const bool OnlyTheEnd = Size > MaxRead;
    if (OnlyTheEnd && !File.seek(Size - MaxRead))
        throw EVelmoError(ErrorKind::CannotRead, Path);
    QByteArray Bytes = File.read(std::min(Size, MaxRead));
    if (File.error() != QFileDevice::NoError)
        throw EVelmoError(ErrorKind::CannotRead, Path);
    if (OnlyTheEnd) // the read began inside some line: the rows start after its end
        Bytes.remove(0, Bytes.indexOf('\n') + 1);
    TJournal Journal = ParseJournal(Bytes);
    Journal.OnlyTheEnd = OnlyTheEnd;
    return Journal;
}

QString CsvField(const QString &Field)
{
    // A line break inside a field is LF alone: CRLF only ever ends a row.
    QString Text = Field;
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const bool Quote = Text.contains(QLatin1Char(';')) || Text.contains(QLatin1Char('"'))
        || Text.contains(QLatin1Char('\n')) || Text.startsWith(QLatin1Char(' ')) || Text.endsWith(QLatin1Char(' '));
    if (!Quote)
        return Text;
    Text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

QByteArray CsvTable(const QList<QStringList> &Rows)
{
    QByteArray Bytes = Bom;
    for (const QStringList &Row : Rows)
        Bytes += csvLine(Row);
    return Bytes;
}

QByteArray journalRows(const QList<TJournalRow> &rows)
{
    QByteArray bytes;
    for (const TJournalRow &row : rows)
        bytes += csvLine(journalFields(row));
    return bytes;
}
