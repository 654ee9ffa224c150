/*
 * Reads the class's journal CSV files a piece at a time and keeps running figures from them.
 * refresh reads each journal from where the last refresh stopped, up to its last complete row, and
 * hands those bytes to take. take parses records with nextRecord and adds them to totals per pupil
 * and list, per-day shares and per-question counts. Byte-keyed hashes point into the sorted maps
 * so a run of rows reuses one entry, and the sorted maps serve the report queries in pupil, list
 * and date order. Figures are only ever added to.
 */
#include "classfolder/ClassResults.h"
#include "classfolder/ClassFolder.h"
#include "store/JournalCsv.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <algorithm>
#include <array>

namespace {

const QByteArray RowEnd = QByteArrayLiteral("\r\n");
// A row has 11 fields in the older layout or 14 in the current one; only the longer layout carries
// the right answer, in field 12.
constexpr int OldRowFields = 11;
constexpr int RowFields = 14;
constexpr int MaxWrongAnswersKept = 1000; // of one question

// The pupil a journal's file name gives ("Петя - pc12.csv"), for rows without a name.
QByteArray pupilOfFile(const QString &fileName)
{
    // The last " - " is the one used, so "Anna - B - pc3.csv" gives "Anna - B"; a name without one
    // gives the whole base.
    const QString base = fileName.chopped(4); // ".csv"
    const qsizetype dash = base.lastIndexOf(QStringLiteral(" - "));
    return (dash > 0 ? base.left(dash) : base).toUtf8();
}

// The fields of one record, as views into the bytes where a field needs no
// unquoting, else into text of its own.
struct Record
{
    // Room for 16 fields; count keeps growing past that, so an overlong record never matches a row
    // length.
    std::array<QByteArrayView, 16> fields;
    int count = 0;
    std::array<QByteArray, 16> unquoted;
};

// One record of the journal's CSV from at; at moves past it. Gives false at the end
// of the bytes or for a record that is not closed.
bool nextRecord(QByteArrayView bytes, qsizetype &at, Record &record)
{
    record.count = 0;
    const qsizetype size = bytes.size();
    if (at >= size)
        return false;
    while (at < size) {
        QByteArrayView field;
        if (bytes[at] == '"') {
            // Quoted fields past the 16th share the last slot, which is enough because such a
            // record is rejected by its count.
            QByteArray &text = record.unquoted[std::min(record.count, 15)];
            text.clear();
            ++at;
            for (;;) {
                const qsizetype quote = bytes.indexOf('"', at);
                if (quote < 0)
                    return false; // a quote that never closes
                text.append(bytes.sliced(at, quote - at));
                at = quote + 1;
                if (at < size && bytes[at] == '"') {
                    text.append('"');
                    ++at;
                    continue;
                }
                break;
            }
            field = text;
        }
        qsizetype end = at;
        // After a closing quote, anything up to the next ';' or CR is passed over and the unquoted
        // text stands.
        while (end < size && bytes[end] != ';' && bytes[end] != '\r')
            ++end;
        if (field.isNull())
            field = bytes.sliced(at, end - at);
        if (record.count < 16)
            record.fields[record.count] = field;
        ++record.count;
        // A record must end in CRLF: running out of bytes, or a CR with no LF after it, returns
        // false, and take then reads no further.
        if (end >= size)
            return false;
        if (bytes[end] == ';') {
            at = end + 1;
            continue;
        }
        if (end + 1 < size && bytes[end + 1] == '\n') {
            at = end + 2;
            return true;
        }
        return false;
    }
    return false;
}

// The number written by count digits at from, or -1.
int digitsAt(QByteArrayView text, qsizetype from, int count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// A date as the journal writes it, dd.MM.yyyy; invalid for anything else.
QDate dateOf(QByteArrayView text)
{
    if (text.size() != 10 || text[2] != '.' || text[5] != '.')
        return QDate();
    // QDate takes year, month and day; a non-digit makes digitsAt give -1 and the date invalid.
    return QDate(digitsAt(text, 6, 4), digitsAt(text, 3, 2), digitsAt(text, 0, 2));
}

// A time as the journal writes it, HH:mm:ss; invalid for anything else.
QTime timeOf(QByteArrayView text)
{
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return QTime();
    return QTime(digitsAt(text, 0, 2), digitsAt(text, 3, 2), digitsAt(text, 6, 2));
}

// key := the parts joined by tabs, reusing its buffer.
void joinKey(QByteArray &key, std::initializer_list<QByteArrayView> parts)
{
    // Tabs separate the parts, so pupil "ab" with list "c" and pupil "a" with list "bc" get
    // different keys.
    key.clear();
    for (QByteArrayView part : parts) {
        if (!key.isEmpty())
            key.append('\t');
        key.append(part);
    }
}

} // namespace

ClassResults::ClassResults(const QString &classFolder)
    : m_resultsFolder(QDir(classFolder).filePath(QString::fromUtf8(ClassResultsFolder)))
{
}

qsizetype ClassResults::refresh()
{
    const qsizetype before = m_rowsRead;
    QStringList names;
    for (QDirIterator it(m_resultsFolder, {QStringLiteral("*.csv")}, QDir::Files); it.hasNext() && names.size() < MaxClassJournals;)
        names.append(QFileInfo(it.next()).fileName());
    names.sort();
    for (const QString &name : std::as_const(names)) {
        QFile file(QDir(m_resultsFolder).filePath(name));
        FileState &state = m_files[name];
        const qint64 size = file.size();
        // State is kept per file name. A size below what was read means the file was replaced, so
        // it is read from the start and its rows are added again to the earlier figures.
        if (size < state.read)
            state = FileState(); // replaced by a shorter one: read afresh (figures taken stay)
        if (size == state.read || !file.open(QIODevice::ReadOnly) || !file.seek(state.read))
            continue;
        // At most MaxClassJournalRead bytes per file per refresh; the rest is read by later
        // refreshes.
        const QByteArray bytes = file.read(std::min(size - state.read, MaxClassJournalRead));
        // Only complete rows: a row being appended now is taken at the next refresh.
        const qsizetype end = bytes.lastIndexOf(RowEnd);
        if (end < 0)
            continue;
        take(pupilOfFile(name), state, QByteArrayView(bytes).first(end + RowEnd.size()));
        // Example: read at 100, size 250, last CRLF at offset 140 of the chunk: 142 bytes are
        // taken and read becomes 242, leaving 8 bytes for later.
        state.read += end + RowEnd.size();
    }
    return m_rowsRead - before;
}

void ClassResults::take(const QByteArray &filePupil, FileState &state, QByteArrayView bytes)
{
    static const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");
    static const QByteArray Yes = QStringLiteral("да").toUtf8();
    static const QByteArray No = QStringLiteral("нет").toUtf8();
    static const QByteArray FirstHeaderField = journalHeader().first().toUtf8();
    // A byte-order mark is skipped only at the start of the chunk, which is where a file's first
    // read begins.
    qsizetype at = bytes.startsWith(Bom) ? Bom.size() : 0;
    Record record;
    QByteArray key, task;
    // The rows of a journal come in runs of one pupil, list and day.
    QByteArray lastPupilList, lastDay;
    PupilListFigures *figures = nullptr;
    DayShare *share = nullptr;
    while (nextRecord(bytes, at, record)) {
        if (record.count != RowFields && record.count != OldRowFields)
            continue; // not a row
        const auto &f = record.fields;
        const QByteArrayView verdict = f[8];
        // Header rows, and rows whose verdict is neither yes, no nor empty, are skipped before
        // anything is counted.
        if (f[0] == FirstHeaderField || (!verdict.isEmpty() && verdict != Yes && verdict != No))
            continue;
        const QByteArrayView pupil = f[2].isEmpty() ? QByteArrayView(filePupil) : f[2];
        const QByteArrayView list = f[3];
        joinKey(key, {pupil, list});
        // The hash is looked up only when the pupil and list differ from the previous row; past
        // MaxClassKeys pairs, a new pair is not added.
        if (!figures || key != lastPupilList) {
            lastPupilList = key;
            lastDay.clear();
            if (!m_figuresByBytes.contains(key) && m_figuresByBytes.size() >= MaxClassKeys)
                continue;
            PupilListFigures *&found = m_figuresByBytes[key];
            if (!found) {
                // The hash keeps a pointer into m_figures across refreshes, so entries there must
                // never be erased while the hash holds them.
                found = &m_figures[{QString::fromUtf8(pupil), QString::fromUtf8(list)}];
                found->pupil = QString::fromUtf8(pupil);
                found->list = QString::fromUtf8(list);
            }
            figures = found;
        }
        joinKey(task, {f[0], f[1], pupil, list});
        // A task is identified by date, time, pupil and list. lastTask lives in the file's state,
        // so a task whose rows fall in two refreshes counts once.
        if (task != state.lastTask) {
            ++figures->tasks;
            state.lastTask = task;
            const QDateTime when(dateOf(f[0]), timeOf(f[1]));
            if (when.isValid() && (!figures->lastPlayed.isValid() || when > figures->lastPlayed))
                figures->lastPlayed = when;
        }
        // Every accepted row counts toward refresh's return value, answered or not.
        ++m_rowsRead;
        if (verdict.isEmpty())
            continue; // shown, not answered
        const bool right = verdict == Yes;
        ++figures->answered;
        figures->right += right ? 1 : 0;
        // The day share is looked up again only when the date field changes within the run.
        if (!share || f[0] != lastDay) {
            lastDay = f[0].toByteArray();
            joinKey(key, {pupil, list, f[0]});
            share = nullptr;
            if (m_daysByBytes.contains(key) || m_daysByBytes.size() < MaxClassKeys) {
                DayShare *&found = m_daysByBytes[key];
                if (!found) {
                    const QDate day = dateOf(f[0]);
                    found = &m_days[{figures->pupil, figures->list, day}];
                    found->date = day;
                }
                share = found;
            }
        }
        if (share) {
            ++share->answered;
            share->right += right ? 1 : 0;
        }
        // Questions are told apart by list, question text and right answer; old rows carry no
        // right answer and group under an empty one.
        const QByteArrayView rightAnswer = record.count == RowFields ? f[12] : QByteArrayView();
        joinKey(key, {list, f[6], rightAnswer});
        auto question = m_questions.find(key);
        if (question == m_questions.end() && m_questions.size() >= MaxClassKeys)
            continue;
        if (question == m_questions.end()) {
            question = m_questions.insert(key, Question{list.toByteArray(), f[6].toByteArray(), rightAnswer.toByteArray(), 0, 0, {}});
        }
        ++question->answered;
        if (!right) {
            ++question->wrong;
            const QByteArray chosen = f[7].toByteArray();
            // At most MaxWrongAnswersKept distinct wrong answers are tracked per question; the
            // counts of those already tracked keep rising.
            if (question->wrongAnswers.contains(chosen) || question->wrongAnswers.size() < MaxWrongAnswersKept)
                ++question->wrongAnswers[chosen];
        }
    }
}

QList<PupilListFigures> ClassResults::pupilsByLists() const
{
    return m_figures.values();
}

QList<PupilListFigures> ClassResults::pupilTotals() const
{
    QList<PupilListFigures> totals;
    // Relies on m_figures being ordered by pupil first, so each pupil's lists come together;
    // lastPlayed starts invalid, and any valid time is later than that.
    for (const PupilListFigures &figures : m_figures) { // sorted by pupil, then list
        if (totals.isEmpty() || totals.last().pupil != figures.pupil)
            totals.append({figures.pupil, QString(), 0, 0, 0, QDateTime()});
        PupilListFigures &total = totals.last();
        total.tasks += figures.tasks;
        total.answered += figures.answered;
        total.right += figures.right;
        if (figures.lastPlayed > total.lastPlayed)
            total.lastPlayed = figures.lastPlayed;
    }
    return totals;
}

QStringList ClassResults::pupilsBelow(double share) const
{
    QStringList below;
    for (const PupilListFigures &total : pupilTotals())
        if (total.answered > 0 && total.rightShare() < share)
            below.append(total.pupil);
    return below;
}

QList<MissedQuestion> ClassResults::mostMissed(int count) const
{
    QList<const Question *> missed;
    for (const Question &question : m_questions)
        if (question.wrong > 0)
            missed.append(&question);
    std::sort(missed.begin(), missed.end(), [](const Question *a, const Question *b) {
        // Compares wrong/answered shares by cross-multiplying in 64 bits: 3 wrong of 4 against 1
        // of 2 gives 3×2=6 against 1×4=4, so the first sorts ahead. Ties go to more wrong answers,
        // then to list and question text.
        const qint64 shareOfA = qint64(a->wrong) * b->answered, shareOfB = qint64(b->wrong) * a->answered;
        if (shareOfA != shareOfB)
            return shareOfA > shareOfB;
        if (a->wrong != b->wrong)
            return a->wrong > b->wrong;
        return std::tie(a->list, a->question) < std::tie(b->list, b->question);
    });
    QList<MissedQuestion> most;
    for (const Question *question : missed.mid(0, count)) {
        MissedQuestion shown{QString::fromUtf8(question->list), QString::fromUtf8(question->question),
                             QString::fromUtf8(question->rightAnswer), question->answered, question->wrong, {}};
        for (auto it = question->wrongAnswers.cbegin(); it != question->wrongAnswers.cend(); ++it)
            shown.wrongAnswers.insert(QString::fromUtf8(it.key()), it.value());
        most.append(shown);
    }
    return most;
}

QList<DayShare> ClassResults::daysOf(const QString &pupil, const QString &list) const
{
    QList<DayShare> days;
    // Starts at the pair's first entry and stops at the first key of another pair; days under an
    // invalid date, from rows with a malformed date, are left out.
    for (auto it = m_days.lowerBound({pupil, list, QDate()}); it != m_days.cend(); ++it) {
        if (std::get<0>(it.key()) != pupil || std::get<1>(it.key()) != list)
            break;
        if (it->date.isValid())
            days.append(*it);
    }
    return days;
}

QStringList ClassResults::pupils() const
{
    QStringList names;
    // Skipping adjacent repeats is enough because m_figures sorts by pupil first.
    for (auto it = m_figures.cbegin(); it != m_figures.cend(); ++it)
        if (names.isEmpty() || names.last() != it->pupil)
            names.append(it->pupil);
    return names;
}

QStringList ClassResults::listsOf(const QString &pupil) const
{
    QStringList lists;
    // The empty list name gives the lower bound of the pupil's entries.
    for (auto it = m_figures.lowerBound({pupil, QString()}); it != m_figures.cend() && it.key().first == pupil; ++it)
        lists.append(it->list);
    return lists;
}
