#include "store/JournalCsv.h"
#include "platform/VelmoError.h"
#include "store/AppDataFolders.h"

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
struct ListRecord
{
    QStringList fields;
    bool closed = false;
    bool malformed = false;
};

QList<ListRecord> splitRecords(QStringView text)
{
    QList<ListRecord> records;
    ListRecord record;
    QString field;
    bool inQuotes = false;
    bool quoted = false;     // the field began with a quote
    bool afterQuote = false; // its closing quote has been read
    bool pending = false;    // something of a record has been read
    qsizetype start = 0;     // where the record began
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        pending = true;
        if (inQuotes && i - start > MaxRecordLength) {
            // A quote that never closes would swallow every row after it: the
            // record ends with its first line, and reading goes on after that.
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
            record.closed = true;
            record.malformed = true;
            records << record;
            record = ListRecord();
            field.clear();
            inQuotes = quoted = afterQuote = pending = false;
            i = lineEnd >= 0 ? lineEnd : size;
            start = i + 1;
            continue;
        }
        if (inQuotes) {
            if (c != QLatin1Char('"')) {
                field += c;
            } else if (i + 1 < size && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else {
                inQuotes = false;
                afterQuote = true;
            }
        } else if (c == QLatin1Char('"')) {
            if (field.isEmpty() && !quoted)
                inQuotes = quoted = true;
            else
                record.malformed = true;
        } else if (c == QLatin1Char(';')) {
            record.fields << field;
            field.clear();
            quoted = afterQuote = false;
        } else if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n')) {
            // the CR of a CRLF line end
        } else if (c == QLatin1Char('\n')) {
            record.fields << field;
            record.closed = true;
            records << record;
            record = ListRecord();
            field.clear();
            quoted = afterQuote = pending = false;
            start = i + 1;
        } else {
            if (afterQuote)
                record.malformed = true; // text after a closing quote
            field += c;
        }
    }
    if (pending) { // the last record has no line end, or an open quote: torn
        record.fields << field;
        records << record;
    }
    return records;
}

// The number of count digits at from of text, or -1.
int digits(const QString &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// dd.MM.yyyy and HH:mm:ss, checked by hand: QDate::fromString reads its format
// anew for each of the many rows of a long journal.
bool isDate(const QString &text)
{
    return text.size() == 10 && text[2] == QLatin1Char('.') && text[5] == QLatin1Char('.')
        && QDate::isValid(digits(text, 6, 4), digits(text, 3, 2), digits(text, 0, 2));
}

bool isTime(const QString &text)
{
    return text.size() == 8 && text[2] == QLatin1Char(':') && text[5] == QLatin1Char(':')
        && QTime::isValid(digits(text, 0, 2), digits(text, 3, 2), digits(text, 6, 2));
}

bool parseCount(const QString &text, int least, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= least && !text.startsWith(QLatin1Char('+'));
}

} // namespace

QString journalVerdictText(JournalVerdict verdict)
{
    switch (verdict) {
    case JournalVerdict::Right:
        return Yes;
    case JournalVerdict::Wrong:
        return No;
    case JournalVerdict::NotAnswered:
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

int clockSeconds(const QString &text)
{
    // H:MM:SS, the hours of any length.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3 || parts[1].size() != 2 || parts[2].size() != 2 || parts[0].isEmpty())
        return -1;
    int hours = 0, minutes = 0, seconds = 0;
    if (!parseCount(parts[0], 0, hours) || !parseCount(parts[1], 0, minutes) || !parseCount(parts[2], 0, seconds)
        || minutes > 59 || seconds > 59 || hours > 9999)
        return -1;
    return (hours * 60 + minutes) * 60 + seconds;
}

namespace {

// A record that is a row of the journal; false for anything else.
bool parseRow(const ListRecord &record, JournalRow &row)
{
    const QStringList &fields = record.fields;
    const bool old = fields.size() == OldJournalFieldCount;
    if (!record.closed || record.malformed || (fields.size() != JournalFieldCount && !old))
        return false;
    row.date = fields[0];
    row.time = fields[1];
    row.pupil = fields[2];
    row.list = fields[3];
    row.file = fields[4];
    row.question = fields[6];
    row.answer = fields[7];
    row.outcome = fields[10];
    if (fields[8] == Yes)
        row.verdict = JournalVerdict::Right;
    else if (fields[8] == No)
        row.verdict = JournalVerdict::Wrong;
    else if (fields[8].isEmpty())
        row.verdict = JournalVerdict::NotAnswered;
    else
        return false;
    if (!old) {
        row.taskTime = fields[11];
        row.rightAnswer = fields[12];
        if (!parseCount(fields[13], 1, row.place) || clockSeconds(row.taskTime) < 0)
            return false;
    }
    return isDate(row.date) && isTime(row.time) && !row.file.isEmpty()
        && parseCount(fields[5], 1, row.number) && parseCount(fields[9], 0, row.seconds);
}

// The fields of a row in the order parseRow reads them; a row of an older journal
// (no place in the task) has its first eleven only.
QStringList journalFields(const JournalRow &row)
{
    QStringList fields = {row.date,     row.time,   row.pupil,  row.list,
                          row.file,     QString::number(row.number),
                          row.question, row.answer, journalVerdictText(row.verdict),
                          QString::number(row.seconds), row.outcome};
    if (row.place > 0)
        fields << row.taskTime << row.rightAnswer << QString::number(row.place);
    return fields;
}

// One line of a table: the fields quoted where they must be, joined by ";", with its CRLF.
QByteArray csvLine(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted << csvField(field);
    return quoted.join(QLatin1Char(';')).toUtf8() + RowEnd;
}

bool isBlank(const ListRecord &record)
{
    return record.fields.size() == 1 && record.fields.first().isEmpty();
}

} // namespace

QString journalFilePath()
{
    const QString folder = getAppDataDir();
    return folder.isEmpty() ? QString() : folder + QLatin1String(JournalFileName);
}

const QStringList &journalHeader()
{
    static const QStringList Header =
        QStringLiteral("Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог;"
                       "Время задания;Верный ответ;Место в задании")
            .split(QLatin1Char(';'));
    return Header;
}

Journal parseJournal(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView(Bom)))
        bytes = bytes.sliced(Bom.size());
    const QList<ListRecord> records = splitRecords(QString::fromUtf8(bytes));
    Journal journal;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const ListRecord &record = records[i];
        if (isBlank(record) && record.closed)
            continue;
        if (i == 0
            && (record.fields == journalHeader() || record.fields == journalHeader().mid(0, OldJournalFieldCount)))
            continue;
        JournalRow row;
        if (parseRow(record, row))
            journal.rows.append(row);
        else
            ++journal.skippedRows;
    }
    return journal;
}

Journal readJournalFile(const QString &path, qint64 maxRead)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VelmoError(ErrorKind::CannotRead, path);
    const qint64 size = file.size();
    const bool onlyTheEnd = size > maxRead;
    if (onlyTheEnd && !file.seek(size - maxRead))
        throw VelmoError(ErrorKind::CannotRead, path);
    QByteArray bytes = file.read(std::min(size, maxRead));
    if (file.error() != QFileDevice::NoError)
        throw VelmoError(ErrorKind::CannotRead, path);
    if (onlyTheEnd) // the read began inside some line: the rows start after its end
        bytes.remove(0, bytes.indexOf('\n') + 1);
    Journal journal = parseJournal(bytes);
    journal.onlyTheEnd = onlyTheEnd;
    return journal;
}

QString csvField(const QString &field)
{
    // A line break inside a field is LF alone: CRLF only ever ends a row.
    QString text = field;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const bool quote = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    if (!quote)
        return text;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QByteArray csvTable(const QList<QStringList> &rows)
{
    QByteArray bytes = Bom;
    for (const QStringList &row : rows)
        bytes += csvLine(row);
    return bytes;
}

QByteArray journalRows(const QList<JournalRow> &rows)
{
    QByteArray bytes;
    for (const JournalRow &row : rows)
        bytes += csvLine(journalFields(row));
    return bytes;
}
