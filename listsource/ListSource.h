#pragma once
// A list source: a plain UTF-8 text that a teacher writes by hand, one list per
// file (its format is described in the README). Reading one gives the list with
// the line of each of its parts; checking it applies the editor's rules, loads
// its pictures and tries each question on the scene, reporting every fault as
// "FILE:LINE: message".
#include "store/VEdUtils.h"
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
struct TSourceMessage
{
    QString Path;
    int Line = SourceFirstLine;
    QString Text;
    bool Warning = false;

    // "FILE:LINE: message", a warning's message led by "предупреждение: ".
    QString ToString() const;
};

class TSourceReport
{
public:
    void AddError(const QString &Path, int Line, const QString &Text);
    void AddWarning(const QString &Path, int Line, const QString &Text);
    bool HasErrors() const { return FErrorCount > 0; }
    qsizetype ErrorCount() const { return FErrorCount; }
    const QList<TSourceMessage> &Messages() const { return FMessages; }
    // Every message as ToString gives it, in the order they arose.
    QStringList Lines() const;

private:
    QList<TSourceMessage> FMessages;
    qsizetype FErrorCount = 0;
};

struct TSourceAnswer
{
    int Line = 0;
    QString Text;
};

struct TSourceQuestion
{
    int Line = 0;
    QString Text;
    QList<TSourceAnswer> Correct;
    QList<TSourceAnswer> Wrong;
    int PictureLine = 0;
    QString PicturePath; // as written in the source, relative to it
    QImage Picture;      // loaded while checking
};

struct TSourceList
{
    QString Path;
    int NameLine = 0;
    int CommentLine = 0;
    TListInfo Info;
    QList<TSourceQuestion> Questions;
};

// Reads the source file at Path; reports what it cannot read or understand.
TSourceList ReadListSource(const QString &Path, TSourceReport &Report);
// The same for the bytes of a source; Path names it in the messages and is the
// folder its pictures are found from.
TSourceList ParseListSource(const QString &Path, QByteArray Bytes, TSourceReport &Report);

// Checks a list as the editor checks each question before it saves it, loading
// the pictures (fitted into 480x300 as the editor's "Выбор картинки" fits them).
// The fit is measured with Artwork, as the editor's scene measures it.
void CheckListSource(TSourceList &List, TSourceReport &Report, SceneArtwork &Artwork);

// The questions as the programs hold them: the correct answer first, the wrong
// ones in the order of the source.
QList<TVQuery> SourceQueries(const TSourceList &List);

// How many questions of a list carry a picture of their own.
int PicturedQuestionCount(const TSourceList &List);

// ---------------------------------------------------------------------------
// Writing a source

// The kinds of line that carry a text.
enum class TSourceKey
{
    Name,
    Comment,
    Question,
    Correct,
    Wrong,
    Picture,
};

// The line that reads back as Text of that kind. A text that the plain line would
// change (spaces at its ends, a line break, a tab, a backslash-led line's own
// marks) is written in the escaped form: the marker led by "\", and in the text
// "\\", "\n", "\r", "\t", "\s" (a space) and "\uXXXX" (any other character).
// A comment of several lines (CR LF between them) needs a line for each:
// SourceCommentLines.
QString SourceLine(TSourceKey Key, const QString &Text);

// The "comment:" lines of a comment: one per line of it; none for an empty comment.
QStringList SourceCommentLines(const QString &Comment);
