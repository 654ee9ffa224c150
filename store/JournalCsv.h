#pragma once
// The pupil program's results journal, "VlmJournal.csv" in its settings folder:
// the pupil program appends to it, the editor reads it. Tables the editor saves
// are written in the same conventions.
//
// UTF-8 with a byte-order mark at the start of the file; lines end with CRLF; ";"
// between fields; a field holding ; " CR or LF, or starting or ending with a space,
// is quoted, its quotes doubled. Line breaks inside a field are written as LF
// alone, so that CRLF only ever ends a row: the writer finds a torn last row by
// it. The first line is the header (JournalHeader), then one row per question
// asked:
//
//   Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог;
//   Время задания;Верный ответ;Место в задании
//
// Дата and Время are the start of the task (dd.MM.yyyy, HH:mm:ss), Номер the
// question's place in the list file from 1, Верно "да", "нет" or empty when not
// answered, Секунды whole seconds from the question's showing to its answer, Итог
// the task's end and Время задания its time as the clock showed it (H:MM:SS), both
// the same for all its rows; Место в задании the question's place in the task from 1.
// Journals written before the last three fields existed have rows of the first
// eleven only: they are read as well, and the first task appended to one gives it
// the new header.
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

// How a task ended.
enum class JournalOutcome { Won, Lost, Finished, Cancelled };
// The Итог field of an outcome: "победа", "поражение", "завершено" (learning mode)
// or "прервано".
QString journalOutcomeText(JournalOutcome outcome);

// The forms of the task's start in Дата and Время, for QDateTime::toString.
inline constexpr char JournalDateFormat[] = "dd.MM.yyyy";
inline constexpr char JournalTimeFormat[] = "HH:mm:ss";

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

// One field as the journal writes it: line breaks as LF, quoted when it has to be.
QString CsvField(const QString &Field);
// A whole table in the journal's conventions: the byte-order mark, then each
// row's fields joined by ";", each line ended by CRLF.
QByteArray CsvTable(const QList<QStringList> &Rows);

// The rows as the journal holds them, each with its CRLF; a row without a place in
// the task, read from an older journal, in its eleven fields.
QByteArray journalRows(const QList<TJournalRow> &rows);

// Appends the rows of one task to the journal at path in one write to a file opened
// for appending, so that a failure can tear only the last row. A new or empty file
// first gets the byte-order mark and the header; a file whose last row was torn (it
// does not end with CRLF) loses that torn tail first. No rows write nothing.
// Throws EVelmoError naming the file when it cannot be written.
void appendToJournal(const QString &path, const QList<TJournalRow> &rows);
