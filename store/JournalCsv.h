#pragma once
// The pupil program's results journal, "VlmJournal.csv" in its settings folder:
// the pupil program appends to it, the editor reads it. Tables the editor saves
// are written in the same conventions.
//
// UTF-8 with a byte-order mark at the start of the file; lines end with CRLF; ";"
// between fields; a field holding ; " CR or LF, or starting or ending with a space,
// is quoted, its quotes doubled. Line breaks inside a field are written as LF
// alone, so that CRLF only ever ends a row: the writer finds a torn last row by
// it. The first line is the header (journalHeader), then one row per question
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

// The journal's path in the pupil program's settings folder (getAppDataDir);
// empty when the user has no application-data folder.
QString journalFilePath();

// The header line's fields, as the pupil program writes them.
const QStringList &journalHeader();
// The fields of the rows of journals written before the task's time, the right
// answer and the place in the task were recorded: the header's first ones.
inline constexpr int OldJournalFieldCount = 11;

enum class JournalVerdict { NotAnswered, Right, Wrong };
// The Верно field of a verdict: "да", "нет", or empty when not answered.
QString journalVerdictText(JournalVerdict verdict);

// How a task ended.
enum class JournalOutcome { Won, Lost, Finished, Cancelled };
// The Итог field of an outcome: "победа", "поражение", "завершено" (learning mode)
// or "прервано".
QString journalOutcomeText(JournalOutcome outcome);

// The forms of the task's start in Дата and Время, for QDateTime::toString.
inline constexpr char JournalDateFormat[] = "dd.MM.yyyy";
inline constexpr char JournalTimeFormat[] = "HH:mm:ss";

struct JournalRow
{
    QString date;     // task start, dd.MM.yyyy
    QString time;     // task start, HH:mm:ss
    QString pupil;    // may be empty
    QString list;     // the list's name
    QString file;     // the list file's name, without a folder
    int number = 0;   // the question's place in the list file, from 1
    QString question;
    QString answer;   // empty when the task was cancelled before an answer
    JournalVerdict verdict = JournalVerdict::NotAnswered;
    int seconds = 0;  // from the question's showing to its answer
    QString outcome;  // "победа", "поражение", "завершено" or "прервано"
    QString taskTime; // the task's time as its clock showed it, H:MM:SS; empty in older rows
    QString rightAnswer; // empty in older rows
    int place = 0;    // the question's place in the task from 1; 0 in older rows

    bool operator==(const JournalRow &) const = default;
};

struct Journal
{
    QList<JournalRow> rows; // in the order written
    int skippedRows = 0;     // records that were not rows of the journal (a torn last one included)
    bool onlyTheEnd = false; // the file was longer than was read: its beginning was not read
};

// The seconds of a clock reading H:MM:SS, or -1 when text is none.
int clockSeconds(const QString &text);

// Reads journal text. Bytes may start in the middle of a record (the end of a
// long journal): what does not parse is skipped.
Journal parseJournal(QByteArrayView bytes);

// Reads the journal file at path, at most maxRead bytes of its end.
// Throws VelmoError naming the file when it exists but cannot be read.
Journal readJournalFile(const QString &path, qint64 maxRead = MaxJournalRead);

// One field as the journal writes it: line breaks as LF, quoted when it has to be.
QString csvField(const QString &field);
// A whole table in the journal's conventions: the byte-order mark, then each
// row's fields joined by ";", each line ended by CRLF.
QByteArray csvTable(const QList<QStringList> &rows);

// The rows as the journal holds them, each with its CRLF; a row without a place in
// the task, read from an older journal, in its eleven fields.
QByteArray journalRows(const QList<JournalRow> &rows);

// Appends the rows of one task to the journal at path in one write to a file opened
// for appending, so that a failure can tear only the last row. A new or empty file
// first gets the byte-order mark and the header; a file whose last row was torn (it
// does not end with CRLF) loses that torn tail first. No rows write nothing.
// Throws VelmoError naming the file when it cannot be written.
void appendToJournal(const QString &path, const QList<JournalRow> &rows);
