#include "Commands.h"
#include "editor/GrUtils.h"
#include "platform/Cp1251.h"
#include "platform/Folders.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <memory>

namespace {

// The limits of the editor's dialogs.
constexpr int MaxQuestionTextLength = 400;
constexpr int MaxAnswerLength = 130;
constexpr int MinWrongAnswers = 1;
constexpr int MaxWrongAnswers = 4;
// Faults of a whole source are reported at its first line.
constexpr int FirstLine = 1;
// A list source is a small text; a bigger file is refused before it is read.
constexpr qint64 MaxSourceSize = qint64(1) << 20;

const QString QuestionMark = QStringLiteral("?");
const QString CorrectMark = QStringLiteral("=");
const QString WrongMark = QStringLiteral("-");
const QString CommentMark = QStringLiteral("#");
const QString NameKey = QStringLiteral("name:");
const QString CommentKey = QStringLiteral("comment:");
const QString PictureKey = QStringLiteral("picture:");
const QString CommentLineBreak = QStringLiteral("\r\n");
const QChar AnswerSeparator = QLatin1Char('|');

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
    QString PicturePath;    // as written in the source
    QImage Picture;         // loaded while checking
};

struct TSourceList
{
    QString Path;
    int NameLine = 0;
    int CommentLine = 0;
    TListInfo Info;
    QList<TSourceQuestion> Questions;
};

// Collects "FILE:LINE: message" reports.
class TReport
{
public:
    void Add(const QString &path, int line, const QString &message)
    {
        FErrors << QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(message);
    }
    bool Empty() const { return FErrors.isEmpty(); }
    const QStringList &Errors() const { return FErrors; }

private:
    QStringList FErrors;
};

QString Quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

// The value after a marker or key, without the spaces around it.
QString ValueAfter(const QString &line, const QString &marker)
{
    return line.mid(marker.size()).trimmed();
}

bool StartsWithKey(const QString &line, const QString &key)
{
    return line.startsWith(key, Qt::CaseInsensitive);
}

// Reads a source into a TSourceList; reports lines it cannot understand.
TSourceList ParseSource(const QString &path, TReport &report)
{
    TSourceList list;
    list.Path = path;
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(path, MaxSourceSize);
    } catch (const EVelmoError &e) {
        report.Add(path, FirstLine, e.Message());
        return list;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    const QList<QByteArray> rawLines = bytes.split('\n');
    TSourceQuestion *question = nullptr;
    for (int i = 0; i < rawLines.size(); ++i) {
        const int lineNumber = i + 1;
        QByteArray raw = rawLines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder(raw);
        if (decoder.hasError()) {
            report.Add(path, lineNumber, QStringLiteral("строка не в кодировке UTF-8"));
            continue;
        }
        const QString line = decoded.trimmed();
        if (line.isEmpty() || line.startsWith(CommentMark))
            continue;

        if (line.startsWith(QuestionMark)) {
            list.Questions.append(TSourceQuestion());
            question = &list.Questions.last();
            question->Line = lineNumber;
            question->Text = ValueAfter(line, QuestionMark);
        } else if (line.startsWith(CorrectMark) || line.startsWith(WrongMark)) {
            if (!question) {
                report.Add(path, lineNumber, QStringLiteral("ответ стоит до первого вопроса"));
                continue;
            }
            const bool correct = line.startsWith(CorrectMark);
            const TSourceAnswer answer{lineNumber, ValueAfter(line, correct ? CorrectMark : WrongMark)};
            (correct ? question->Correct : question->Wrong).append(answer);
        } else if (StartsWithKey(line, PictureKey)) {
            if (!question) {
                report.Add(path, lineNumber, QStringLiteral("картинка стоит до первого вопроса"));
            } else if (question->PictureLine) {
                report.Add(path, lineNumber, QStringLiteral("у вопроса уже есть картинка"));
            } else {
                question->PictureLine = lineNumber;
                question->PicturePath = ValueAfter(line, PictureKey);
            }
        } else if (StartsWithKey(line, NameKey) || StartsWithKey(line, CommentKey)) {
            const bool isName = StartsWithKey(line, NameKey);
            if (question) {
                report.Add(path, lineNumber,
                           QStringLiteral("название и комментарий списка пишутся до первого вопроса"));
            } else if (isName) {
                if (list.NameLine)
                    report.Add(path, lineNumber, QStringLiteral("название списка уже указано"));
                list.NameLine = lineNumber;
                list.Info.Name = ValueAfter(line, NameKey);
            } else {
                // Several comment lines make a comment of several lines.
                if (!list.CommentLine)
                    list.CommentLine = lineNumber;
                else
                    list.Info.Comment += CommentLineBreak;
                list.Info.Comment += ValueAfter(line, CommentKey);
            }
        } else {
            report.Add(path, lineNumber,
                       QStringLiteral("непонятная строка: строка начинается с «?», «=», «-», «#», "
                                      "«name:», «comment:» или «picture:»"));
        }
    }
    return list;
}

// Reports a text that the programs cannot store: no Windows-1251 form, or too long.
void CheckText(const QString &path, int line, const QString &what, const QString &text, int maxLength,
               TReport &report)
{
    if (!HasCp1251Form(text)) {
        QString bad;
        for (const QChar ch : text)
            if (!HasCp1251Form(QString(ch)))
                bad += ch;
        report.Add(path, line, QStringLiteral("%1: символы без кодировки Windows-1251: %2").arg(what, Quoted(bad)));
    }
    const qsizetype length = EncodeCp1251(text).size();
    if (length > maxLength)
        report.Add(path, line, QStringLiteral("%1 длиннее %2 символов (%3)").arg(what).arg(maxLength).arg(length));
}

void CheckAnswers(const QString &path, const TSourceQuestion &q, TReport &report)
{
    if (q.Correct.isEmpty())
        report.Add(path, q.Line, QStringLiteral("нет правильного ответа (строки «= ...»)"));
    for (int i = 1; i < q.Correct.size(); ++i)
        report.Add(path, q.Correct[i].Line, QStringLiteral("второй правильный ответ: правильный ответ только один"));
    if (q.Wrong.size() < MinWrongAnswers)
        report.Add(path, q.Line, QStringLiteral("нет неправильного ответа (строки «- ...»)"));
    for (int i = MaxWrongAnswers; i < q.Wrong.size(); ++i)
        report.Add(path, q.Wrong[i].Line,
                   QStringLiteral("больше %1 неправильных ответов").arg(MaxWrongAnswers));

    const QList<TSourceAnswer> answers = q.Correct + q.Wrong;
    for (int i = 0; i < answers.size(); ++i) {
        const TSourceAnswer &a = answers[i];
        if (a.Text.isEmpty())
            report.Add(path, a.Line, QStringLiteral("пустой ответ"));
        if (a.Text.contains(AnswerSeparator))
            report.Add(path, a.Line, QStringLiteral("символ «|» в ответе"));
        CheckText(path, a.Line, QStringLiteral("ответ"), a.Text, MaxAnswerLength, report);
        for (int j = 0; j < i; ++j)
            if (answers[j].Text == a.Text) {
                report.Add(path, a.Line, QStringLiteral("ответ %1 уже есть в строке %2").arg(Quoted(a.Text)).arg(answers[j].Line));
                break;
            }
    }
}

// The question as the programs hold it: the correct answer first.
void FillQuery(const TSourceQuestion &q, TVQuery &query)
{
    query.Text = q.Text;
    query.DefPicture = q.Picture.isNull();
    if (!query.DefPicture)
        query.Picture = q.Picture;
    query.Answers.clear();
    for (const TSourceAnswer &a : q.Correct + q.Wrong)
        query.Answers << a.Text;
}

// Loads a picture as the editor's "Выбор картинки" does, fitted into 480x300.
void LoadSourcePicture(const QString &sourcePath, TSourceQuestion &q, TReport &report)
{
    if (q.PicturePath.isEmpty()) {
        report.Add(sourcePath, q.PictureLine, QStringLiteral("не указан файл картинки"));
        return;
    }
    const QString file = QFileInfo(sourcePath).dir().filePath(q.PicturePath);
    try {
        QImage picture;
        LoadPicture(file, picture);
        if (picture.isNull())
            report.Add(sourcePath, q.PictureLine,
                       QStringLiteral("картинка %1 не загружается (нужен файл .bmp, .dib, .jpg, .jpeg или .gif)")
                           .arg(Quoted(q.PicturePath)));
        else
            q.Picture = picture;
    } catch (const EVelmoError &e) {
        report.Add(sourcePath, q.PictureLine,
                   QStringLiteral("картинка %1 не загружается: %2").arg(Quoted(q.PicturePath), e.Message()));
    }
}

// Checks a whole list as the editor checks each question before it saves it.
void CheckList(TSourceList &list, QImage &scene, TReport &report)
{
    const QString &path = list.Path;
    if (list.Info.Name.isEmpty())
        report.Add(path, list.NameLine ? list.NameLine : FirstLine, QStringLiteral("у списка нет названия (строка «name: ...»)"));
    CheckText(path, list.NameLine, QStringLiteral("название"), list.Info.Name, MaxListNameLength, report);
    CheckText(path, list.CommentLine, QStringLiteral("комментарий"), list.Info.Comment, MaxListCommentLength, report);
    if (list.Questions.isEmpty())
        report.Add(path, FirstLine, QStringLiteral("в списке нет вопросов (строки «? ...»)"));

    for (TSourceQuestion &q : list.Questions) {
        const qsizetype errorsBefore = report.Errors().size();
        if (q.Text.isEmpty())
            report.Add(path, q.Line, QStringLiteral("пустой текст вопроса"));
        CheckText(path, q.Line, QStringLiteral("текст вопроса"), q.Text, MaxQuestionTextLength, report);
        CheckAnswers(path, q, report);
        if (q.PictureLine)
            LoadSourcePicture(path, q, report);
        if (report.Errors().size() != errorsBefore)
            continue; // the fit test means something only for a question the editor would hold
        TVQuery query;
        FillQuery(q, query);
        QPainter canvas(&scene);
        if (!QuestionFits(canvas, query))
            report.Add(path, q.Line, QStringLiteral("текст не помещается в сцену: сократите вопрос или ответы"));
    }
}

// Empties the folder of the files a build writes, so that numbering starts at 0.
void ClearOutput(QDir folder)
{
    for (const QString &name : folder.entryList({QStringLiteral("*") + QLatin1String(ListFileExt)}, QDir::Files))
        if (!folder.remove(name))
            throw EVelmoError(WriteErrorMessage(folder.filePath(name)));
    const QString registry = QLatin1String(FileListName);
    if (folder.exists(registry) && !folder.remove(registry))
        throw EVelmoError(WriteErrorMessage(folder.filePath(registry)));
}

// Writes the lists through the store, exactly as the editor creates and saves a list.
void WriteLists(const QList<TSourceList> &lists, const QString &outFolder)
{
    if (!QDir().mkpath(outFolder))
        throw EVelmoError(WriteErrorMessage(outFolder));
    ClearOutput(QDir(outFolder));
    DataFolder = AddBackslash(QDir(outFolder).absolutePath());
    FileList.clear();
    for (const TSourceList &list : lists) {
        CreateList(list.Info);
        TVQLst questions;
        for (const TSourceQuestion &q : list.Questions)
            FillQuery(q, *new TVQuery(&questions));
        SaveQuestions(int(FileList.size()) - 1, questions);
    }
    if (FileList.size() != lists.size())
        throw EVelmoError(WriteErrorMessage(DataFolder + QLatin1String(FileListName)));
}

} // namespace

// Turns readable list sources (UTF-8 text, one list per file, described in the
// README) into the seed folder of the programs: numbered list files 0.vqe, 1.vqe,
// ... in the order of the sources and the registry file naming them. A question
// that the editor would refuse is reported as "FILE:LINE: message" and nothing is
// written. Exit status 0 done, 1 a source was refused or the folder could not be
// written, 2 wrong arguments.
int RunBuild(const QStringList &Args)
{
    QStringList sources;
    QString outFolder;
    bool argumentsOk = true;
    for (int i = 0; i < Args.size(); ++i) {
        if (Args[i] == QLatin1String("--out") && i + 1 < Args.size() && outFolder.isEmpty())
            outFolder = Args[++i];
        else if (Args[i].startsWith(QLatin1String("--")))
            argumentsOk = false;
        else
            sources << Args[i];
    }
    if (!argumentsOk || sources.isEmpty() || outFolder.isEmpty()) {
        WriteErrorLine(QStringLiteral("Usage: vqetool build SOURCE... --out FOLDER"));
        return UsageExitStatus;
    }

    try {
        LoadSceneBitmaps();
        QImage scene(SceneWidth, SceneHeight, QImage::Format_RGB888);
        TReport report;
        QList<TSourceList> lists;
        for (const QString &source : sources) {
            lists.append(ParseSource(source, report));
            CheckList(lists.last(), scene, report);
        }
        if (!report.Empty()) {
            for (const QString &error : report.Errors())
                WriteErrorLine(error);
            return FailureExitStatus;
        }
        WriteLists(lists, outFolder);
    } catch (const EVelmoError &e) {
        WriteErrorLine(e.Message());
        return FailureExitStatus;
    }
    return 0;
}
