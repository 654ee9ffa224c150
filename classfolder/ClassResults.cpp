#include "classfolder/ClassResults.h"
#include "classfolder/ClassFolder.h"
#include "store/JournalCsv.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

const QByteArray RowEnd = QByteArrayLiteral("\r\n");

// The pupil a journal's file name gives ("Петя - pc12.csv"), for rows without a name.
QString pupilOfFile(const QString &fileName)
{
    const QString base = fileName.chopped(4); // ".csv"
    const qsizetype dash = base.lastIndexOf(QStringLiteral(" - "));
    return dash > 0 ? base.left(dash) : base;
}

} // namespace

ClassResults::ClassResults(const QString &classFolder)
    : m_resultsFolder(QDir(classFolder).filePath(QString::fromUtf8(ClassResultsFolder)))
{
}

qsizetype ClassResults::refresh()
{
    const qsizetype before = m_rowsRead;
    const QStringList names = QDir(m_resultsFolder).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (const QString &name : names.mid(0, MaxClassJournals)) {
        QFile file(QDir(m_resultsFolder).filePath(name));
        FileState &state = m_files[name];
        const qint64 size = file.size();
        if (size < state.read)
            state = FileState(); // replaced by a shorter one: read afresh (figures taken stay)
        if (size == state.read || !file.open(QIODevice::ReadOnly) || !file.seek(state.read))
            continue;
        const QByteArray bytes = file.read(std::min(size - state.read, MaxClassJournalRead));
        // Only complete rows: a row being appended now is taken at the next refresh.
        const qsizetype end = bytes.lastIndexOf(RowEnd);
        if (end < 0)
            continue;
        take(pupilOfFile(name), state, bytes.left(end + RowEnd.size()));
        state.read += end + RowEnd.size();
    }
    return m_rowsRead - before;
}

void ClassResults::take(const QString &filePupil, FileState &state, const QByteArray &bytes)
{
    const Journal journal = parseJournal(bytes);
    for (const JournalRow &row : journal.rows) {
        const QString pupil = row.pupil.isEmpty() ? filePupil : row.pupil;
        const QDate day = QDate::fromString(row.date, QLatin1String(JournalDateFormat));
        const QDateTime when(day, QTime::fromString(row.time, QLatin1String(JournalTimeFormat)));
        PupilListFigures &figures = m_figures[{pupil, row.list}];
        figures.pupil = pupil;
        figures.list = row.list;
        const QString task = row.date + u' ' + row.time + u'\t' + pupil + u'\t' + row.list;
        if (task != state.lastTask) {
            ++figures.tasks;
            state.lastTask = task;
        }
        if (when.isValid() && (!figures.lastPlayed.isValid() || when > figures.lastPlayed))
            figures.lastPlayed = when;
        ++m_rowsRead;
        if (row.verdict == JournalVerdict::NotAnswered)
            continue;
        const bool right = row.verdict == JournalVerdict::Right;
        ++figures.answered;
        figures.right += right ? 1 : 0;
        DayShare &share = m_days[{pupil, row.list, day}];
        share.day = day;
        ++share.answered;
        share.right += right ? 1 : 0;
        MissedQuestion &question = m_questions[row.list + u'\t' + row.question + u'\t' + row.rightAnswer];
        if (question.answered == 0) {
            question.list = row.list;
            question.question = row.question;
            question.rightAnswer = row.rightAnswer;
        }
        ++question.answered;
        if (!right) {
            ++question.wrong;
            ++question.wrongAnswers[row.answer];
        }
    }
}

QList<PupilListFigures> ClassResults::pupilsByLists() const
{
    return m_figures.values();
}

QStringList ClassResults::pupilsBelow(double share) const
{
    QMap<QString, std::pair<int, int>> totals; // pupil -> (answered, right)
    for (const PupilListFigures &figures : m_figures) {
        totals[figures.pupil].first += figures.answered;
        totals[figures.pupil].second += figures.right;
    }
    QStringList below;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        if (it->first > 0 && double(it->second) / it->first < share)
            below.append(it.key());
    return below;
}

QList<MissedQuestion> ClassResults::mostMissed(int count) const
{
    QList<MissedQuestion> missed;
    for (const MissedQuestion &question : m_questions)
        if (question.wrong > 0)
            missed.append(question);
    std::sort(missed.begin(), missed.end(), [](const MissedQuestion &a, const MissedQuestion &b) {
        const qint64 shareOfA = qint64(a.wrong) * b.answered, shareOfB = qint64(b.wrong) * a.answered;
        if (shareOfA != shareOfB)
            return shareOfA > shareOfB;
        if (a.wrong != b.wrong)
            return a.wrong > b.wrong;
        return std::tie(a.list, a.question) < std::tie(b.list, b.question);
    });
    return missed.mid(0, count);
}

QList<DayShare> ClassResults::daysOf(const QString &pupil, const QString &list) const
{
    QList<DayShare> days;
    for (auto it = m_days.lowerBound({pupil, list, QDate()}); it != m_days.cend(); ++it) {
        if (std::get<0>(it.key()) != pupil || std::get<1>(it.key()) != list)
            break;
        if (it->day.isValid())
            days.append(*it);
    }
    return days;
}

QStringList ClassResults::pupils() const
{
    QStringList names;
    for (auto it = m_figures.cbegin(); it != m_figures.cend(); ++it)
        if (names.isEmpty() || names.last() != it->pupil)
            names.append(it->pupil);
    return names;
}

QStringList ClassResults::listsOf(const QString &pupil) const
{
    QStringList lists;
    for (auto it = m_figures.lowerBound({pupil, QString()}); it != m_figures.cend() && it.key().first == pupil; ++it)
        lists.append(it->list);
    return lists;
}
