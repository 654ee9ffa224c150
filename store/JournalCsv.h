#pragma once
// The pupil program's results journal, "VlmJournal.csv" in its settings folder,
// and tables written in the same conventions.
//
// The journal is UTF-8 with a byte-order mark, CRLF line ends and ";" between
// fields; a field holding ; " CR or LF, or starting or ending with a space, is
// quoted, its quotes doubled. The first line is the header, then one row per
// question asked:
//   Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог;
//   Время задания;Верный ответ;Место в задании
// Journals written before the last three fields existed have rows of the first
// eleven only, and are read as well.
// A task's rows are appended in one write, so only the last line can be torn.
// The reader takes what it can: a torn last record, an unknown first line and
// rows it cannot parse are skipped, never a failure.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

inline constexpr char JournalFileName[] = "VlmJournal.csv";
// The most of a journal read: a longer one is read from its end, its newest rows.
inline constexpr qint64 MaxJournalRead = qint64(32) << 20;

// The journal's path in the pupil program's settings folder (GetAppDataDir);
// empty when the user has no application-data folder.
QString JournalFilePath();

// The header line's fields, as the pupil program writes them.
const QStringList &JournalHeader();
// The fields of the rows of journals written before the task's time, the right
// answer and the place in the task were recorded: the header's first ones.
inline constexpr int OldJournalFieldCount = 11;

enum class TJournalVerdict { NotAnswered, Right, Wrong };
// The Верно field of a verdict: "да", "нет", or empty when not answered.
QString JournalVerdictText(TJournalVerdict Verdict);

struct TJournalRow
{
    QString Date;     // task start, dd.MM.yyyy
    QString Time;     // task start, HH:mm:ss
    QString Pupil;    // may be empty
    QString List;     // the list's name
    QString File;     // the list file's name, without a folder
    int Number = 0;   // the question's place in the list file, from 1
    QString Question;
    QString Answer;   // empty when the task was cancelled before an answer
    TJournalVerdict Verdict = TJournalVerdict::NotAnswered;
    int Seconds = 0;  // from the question's showing to its answer
    QString Outcome;  // "победа", "поражение", "завершено" or "прервано"
    QString TaskTime; // the task's time as its clock showed it, H:MM:SS; empty in older rows
    QString RightAnswer; // empty in older rows
    int Place = 0;    // the question's place in the task from 1; 0 in older rows

    bool operator==(const TJournalRow &) const = default;
};

struct TJournal
{
    QList<TJournalRow> Rows; // in the order written
    int SkippedRows = 0;     // records that were not rows of the journal (a torn last one included)
    bool OnlyTheEnd = false; // the file was longer than was read: its beginning was not read
};

// The seconds of a clock reading H:MM:SS, or -1 when Text is none.
int ClockSeconds(const QString &Text);

// Reads journal text. Bytes may start in the middle of a record (the end of a
// long journal): what does not parse is skipped.
TJournal ParseJournal(QByteArrayView Bytes);

// Reads the journal file at Path, at most MaxRead bytes of its end.
// Throws EVelmoError naming the file when it exists but cannot be read.
TJournal ReadJournalFile(const QString &Path, qint64 MaxRead = MaxJournalRead);

// One field as the journal writes it: quoted when it has to be.
QString CsvField(const QString &Field);
// A whole table in the journal's conventions: the byte-order mark, then each
// row's fields joined by ";", each line ended by CRLF.
QByteArray CsvTable(const QList<QStringList> &Rows);
