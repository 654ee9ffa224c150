#pragma once
// A list source: a plain UTF-8 text that a teacher writes by hand, one list per
// file (its format is described in the README). Reading one gives the list with
// the line of each of its parts; checking it applies the editor's rules, loads
// its pictures and tries each question on the scene, reporting every fault as
// "FILE:LINE: message".
#include "store/ListStore.h"
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class SceneArtwork;

// Faults of a whole source are reported at its first line.
inline constexpr int SourceFirstLine = 1;
// A list source is a small text; a bigger file is refused before it is read.
inline constexpr qint64 MaxSourceSize = qint64(1) << 20;

// One message about a source: an error keeps the list from being built, a warning
// says what the build changed in what was written.
struct SourceMessage
{
    QString path;
    int line = SourceFirstLine;
    QString text;
    bool warning = false;

    // "FILE:LINE: message", a warning's message led by "предупреждение: ".
    QString toString() const;
};

class SourceReport
{
public:
    void addError(const QString &path, int line, const QString &text);
    void addWarning(const QString &path, int line, const QString &text);
    bool hasErrors() const { return m_errorCount > 0; }
    qsizetype errorCount() const { return m_errorCount; }
    const QList<SourceMessage> &messages() const { return m_messages; }
    // Every message as toString gives it, in the order they arose.
    QStringList lines() const;

private:
    QList<SourceMessage> m_messages;
    qsizetype m_errorCount = 0;
};

struct SourceAnswer
{
    int line = 0;
    QString text;
};

struct SourceQuestion
{
    int line = 0;
    QString text;
    QList<SourceAnswer> correct;
    QList<SourceAnswer> wrong;
    int pictureLine = 0;
    QString picturePath; // as written in the source, relative to it
    QImage picture;      // loaded while checking
};

struct SourceList
{
    QString path;
    int nameLine = 0;
    int commentLine = 0;
    ListInfo info;
    QList<SourceQuestion> questions;
};

// Reads the source file at path; reports what it cannot read or understand.
SourceList readListSource(const QString &path, SourceReport &report);
// The same for the bytes of a source; path names it in the messages and is the
// folder its pictures are found from.
SourceList parseListSource(const QString &path, QByteArray bytes, SourceReport &report);

// Checks a list as the editor checks each question before it saves it, loading
// the pictures (fitted into 480x300 as the editor's "Выбор картинки" fits them).
// The fit is measured with artwork, as the editor's scene measures it.
void checkListSource(SourceList &list, SourceReport &report, SceneArtwork &artwork);

// The questions as the programs hold them: the correct answer first, the wrong
// ones in the order of the source.
QList<Question> sourceQuestions(const SourceList &list);

// How many questions of a list carry a picture of their own.
int picturedQuestionCount(const SourceList &list);

// ---------------------------------------------------------------------------
// Writing a source

// The kinds of line that carry a text.
enum class SourceKey
{
    Name,
    Comment,
    Question,
    Correct,
    Wrong,
    Picture,
};

// The line that reads back as text of that kind. A text that the plain line would
// change (spaces at its ends, a line break, a tab, a backslash-led line's own
// marks) is written in the escaped form: the marker led by "\", and in the text
// "\\", "\n", "\r", "\t", "\s" (a space) and "\uXXXX" (any other character).
// A comment of several lines (CR LF between them) needs a line for each:
// sourceCommentLines.
QString sourceLine(SourceKey key, const QString &text);

// The "comment:" lines of a comment: one per line of it; none for an empty comment.
QStringList sourceCommentLines(const QString &comment);
