#include "BuildFolder.h"
#include "Commands.h"
#include "picture/GrUtils.h"
#include "platform/Cp1251.h"
#include "platform/Folders.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "scene/VlmUtils.h"
#include "store/QuestionRules.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>

namespace {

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
    QString FileName; // of its list file: the source's name with ".vqe" in place of its extension
    int NameLine = 0;
    int CommentLine = 0;
    TListInfo Info;
    QList<TSourceQuestion> Questions;
};

// Collects "FILE:LINE: message" reports: errors, which stop the build, and
// warnings ("FILE:LINE: предупреждение: message"), which do not.
class TReport
{
public:
    void Add(const QString &path, int line, const QString &message)
    {
        FErrors << QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(message);
    }
    void Warn(const QString &path, int line, const QString &message)
    {
        FWarnings << QStringLiteral("%1:%2: предупреждение: %3").arg(path).arg(line).arg(message);
    }
    bool Empty() const { return FErrors.isEmpty(); }
    const QStringList &Errors() const { return FErrors; }
    const QStringList &Warnings() const { return FWarnings; }

private:
    QStringList FErrors;
    QStringList FWarnings;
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

// A text after a marker or key, its look-alikes replaced by their Windows-1251
// stand-ins as the editor replaces them while they are typed ("−" becomes "-").
QString TextAfter(const QString &line, const QString &marker)
{
    return ReplaceCp1251LookAlikes(ValueAfter(line, marker)).trimmed();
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
            question->Text = TextAfter(line, QuestionMark);
        } else if (line.startsWith(CorrectMark) || line.startsWith(WrongMark)) {
            if (!question) {
                report.Add(path, lineNumber, QStringLiteral("ответ стоит до первого вопроса"));
                continue;
            }
            const bool correct = line.startsWith(CorrectMark);
            const TSourceAnswer answer{lineNumber, TextAfter(line, correct ? CorrectMark : WrongMark)};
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
                list.Info.Name = TextAfter(line, NameKey);
            } else {
                // Several comment lines make a comment of several lines.
                if (!list.CommentLine)
                    list.CommentLine = lineNumber;
                else
                    list.Info.Comment += CommentLineBreak;
                list.Info.Comment += TextAfter(line, CommentKey);
            }
        } else {
            report.Add(path, lineNumber,
                       QStringLiteral("непонятная строка: строка начинается с «?», «=», «-», «#», "
                                      "«name:», «comment:» или «picture:»"));
        }
    }
    return list;
}

// Reports what the question rules find in a list's name and comment.
void CheckListInfo(const TSourceList &list, TReport &report)
{
    for (const TRuleProblem &p : ListNameProblems(list.Info.Name)) {
        if (p.Rule == TRule::Empty)
            report.Add(list.Path, list.NameLine ? list.NameLine : FirstLine,
                       p.Message + QStringLiteral(" (строка «name: ...»)"));
        else
            report.Add(list.Path, list.NameLine, p.Message);
    }
    for (const TRuleProblem &p : ListCommentProblems(list.Info.Comment))
        report.Add(list.Path, list.CommentLine, p.Message);
}

// Reports the source's own faults in the answers of a question (the correct answer
// missing or given twice), then what the question rules find, each at its line.
void CheckQuestion(const QString &path, const TSourceQuestion &q, TReport &report)
{
    if (q.Correct.isEmpty())
        report.Add(path, q.Line, QStringLiteral("нет правильного ответа (строки «= ...»)"));
    for (int i = 1; i < q.Correct.size(); ++i)
        report.Add(path, q.Correct[i].Line, QStringLiteral("второй правильный ответ: правильный ответ только один"));

    const QList<TSourceAnswer> answers = q.Correct + q.Wrong;
    TStrLst texts;
    for (const TSourceAnswer &a : answers)
        texts << a.Text;
    // Without exactly one correct answer the rules would count a wrong one as correct.
    const bool countsMean = q.Correct.size() == 1;
    for (const TRuleProblem &p : QuestionProblems(q.Text, texts)) {
        if (!countsMean && (p.Rule == TRule::NoWrongAnswer || p.Rule == TRule::TooManyWrongAnswers))
            continue;
        if (p.Answer == NoAnswerIndex)
            report.Add(path, q.Line,
                       p.Rule == TRule::NoWrongAnswer ? p.Message + QStringLiteral(" (строки «- ...»)") : p.Message);
        else if (p.Answer < answers.size())
            report.Add(path, answers[p.Answer].Line,
                       p.Rule == TRule::DuplicateAnswer
                           ? p.Message + QStringLiteral(" в строке %1").arg(answers[p.SameAs].Line)
                           : p.Message);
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

// Says what keeps a picture file from being taken before it is decoded: a file that
// is not there, or a format the programs do not take.
QString PictureFileProblem(const QString &written, const QString &file)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("файл картинки не найден: %1").arg(Quoted(written));
    const QString accepted = PictureFileExtensions().join(QStringLiteral(", "));
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.isEmpty())
        return QStringLiteral("у файла картинки %1 нет расширения; подходят файлы %2").arg(Quoted(written), accepted);
    if (!PictureFileExtensions().contains(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        return QStringLiteral("картинка %1: формат .%2 не поддерживается; подходят файлы %3")
            .arg(Quoted(written), suffix, accepted);
    return {};
}

// Loads a picture as the editor's "Выбор картинки" does, fitted into 480x300; warns,
// as the editor does, of a picture too small to be seen and of an animation that
// keeps only its first frame.
void LoadSourcePicture(const QString &sourcePath, TSourceQuestion &q, TReport &report)
{
    if (q.PicturePath.isEmpty()) {
        report.Add(sourcePath, q.PictureLine, QStringLiteral("не указан файл картинки"));
        return;
    }
    const QString file = QFileInfo(sourcePath).dir().filePath(q.PicturePath);
    const QString problem = PictureFileProblem(q.PicturePath, file);
    if (!problem.isEmpty()) {
        report.Add(sourcePath, q.PictureLine, problem);
        return;
    }
    TPictureNotes notes;
    try {
        LoadPicture(file, q.Picture, notes);
    } catch (const EVelmoError &e) {
        report.Add(sourcePath, q.PictureLine,
                   QStringLiteral("картинка %1 не загружается: %2").arg(Quoted(q.PicturePath), e.Message()));
        return;
    }
    for (const QString &warning : PictureWarnings(notes))
        report.Warn(sourcePath, q.PictureLine, QStringLiteral("%1: %2").arg(Quoted(q.PicturePath), warning));
}

// Checks a whole list as the editor checks each question before it saves it.
void CheckList(TSourceList &list, QImage &scene, TReport &report)
{
    const QString &path = list.Path;
    CheckListInfo(list, report);
    if (list.Questions.isEmpty())
        report.Add(path, FirstLine, QStringLiteral("в списке нет вопросов (строки «? ...»)"));

    for (TSourceQuestion &q : list.Questions) {
        const qsizetype errorsBefore = report.Errors().size();
        CheckQuestion(path, q, report);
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

// Characters that a file name cannot hold on one system or another; a list file
// is passed between computers as it is.
const QString CharactersNotInFileNames = QStringLiteral("<>:\"|?*");

// Gives each list the name of its file and reports names that cannot be one: a
// name must stand in the registry (Windows-1251, no control character) and differ
// from the others in more than letter case.
void NameListFiles(QList<TSourceList> &lists, TReport &report)
{
    QMap<QString, QString> sourceOfName; // by the name in lower case
    for (TSourceList &list : lists) {
        const QString base = QFileInfo(list.Path).completeBaseName();
        list.FileName = base + QLatin1String(ListFileExt);
        const bool plain = std::none_of(base.cbegin(), base.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control || CharactersNotInFileNames.contains(c);
        });
        if (base.isEmpty() || !plain || !HasCp1251Form(base)) {
            report.Add(list.Path, FirstLine,
                       QStringLiteral("имя источника не годится для файла списка %1: нужны буквы, цифры и знаки "
                                      "кодировки Windows-1251, кроме %2")
                           .arg(Quoted(list.FileName), CharactersNotInFileNames));
            continue;
        }
        const QString key = list.FileName.toLower();
        if (sourceOfName.contains(key))
            report.Add(list.Path, FirstLine,
                       QStringLiteral("файл списка %1 уже получается из источника %2: у источников должны быть "
                                      "разные имена")
                           .arg(Quoted(list.FileName), Quoted(sourceOfName.value(key))));
        else
            sourceOfName.insert(key, list.Path);
    }
}

// Writes each list through the store as the editor creates and saves a list, then
// registers it under the name of its source.
void WriteListFiles(TListStore &store, const QList<TSourceList> &lists)
{
    for (const TSourceList &list : lists) {
        store.CreateList(list.Info);
        const int index = int(store.FileList().size()) - 1;
        QList<TVQuery> questions;
        for (const TSourceQuestion &q : list.Questions)
            FillQuery(q, questions.emplace_back());
        store.SaveQuestions(index, questions);
        // The list keeps the name of its source: registered again under that name.
        const TEdtFileInfo entry = store.ListEntry(index);
        const QString named = store.DataFolder() + list.FileName;
        if (entry.FileName != named && !QFile::rename(entry.FileName, named))
            throw EVelmoError(WriteErrorMessage(named));
        store.DeleteFileInfo(index);
        store.AddFileInfo(named, entry.Info);
    }
}

// Writes the lists and their registry into an empty folder through the store,
// exactly as the editor creates and saves a list; each list file then takes the
// name of its source.
void WriteLists(const QList<TSourceList> &lists, const QString &folder)
{
    TListStore store(QDir(folder).absolutePath());
    const QString registry = store.DataFolder() + QLatin1String(FileListName);
    // A seed folder without its whole registry is useless: the build fails.
    try {
        WriteListFiles(store, lists);
        store.SaveFileList();
    } catch (const ERegistryNotSaved &) {
        throw EVelmoError(WriteErrorMessage(registry));
    }
}

// One line per list of a finished build: its file, its name, how many questions
// it has and how many of them carry a picture of their own.
void PrintBuiltLists(const QList<TSourceList> &lists)
{
    for (const TSourceList &list : lists) {
        const auto pictures = std::count_if(list.Questions.cbegin(), list.Questions.cend(),
                                            [](const TSourceQuestion &q) { return !q.Picture.isNull(); });
        WriteLine(QStringLiteral("%1: %2, вопросов: %3, с картинкой: %4")
                      .arg(list.FileName, Quoted(list.Info.Name))
                      .arg(list.Questions.size())
                      .arg(pictures));
    }
}

// Says what is wrong with the words after "build", or nothing; fills the sources
// and the folder.
QString ParseBuildArgs(const QStringList &args, QStringList &sources, QString &outFolder)
{
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out")) {
            if (!outFolder.isEmpty() || i + 1 == args.size())
                return QStringLiteral("vqetool build: после --out нужна одна папка");
            outFolder = args[++i];
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return QStringLiteral("vqetool build: неизвестный параметр «%1»").arg(args[i]);
        } else {
            sources << args[i];
        }
    }
    if (sources.isEmpty())
        return QStringLiteral("vqetool build: не указан ни один источник списка");
    if (outFolder.isEmpty())
        return QStringLiteral("vqetool build: не указана папка (--out ПАПКА)");
    return {};
}

} // namespace

// Turns readable list sources (UTF-8 text, one list per file, described in the
// README) into list files and the registry naming them, in the order of the
// sources: lists/01-slozhenie.txt becomes 01-slozhenie.vqe. A question that the
// editor would refuse is reported as "FILE:LINE: message" and nothing is written;
// a picture the editor would warn of is reported as "FILE:LINE: предупреждение:
// message", and the build goes on.
// Of the folder's files only the previous build's and the registry are replaced
// (TBuildFolder). Exit status 0 done, 1 a source was refused or the folder could
// not be written, 2 wrong arguments.
int RunBuild(const QStringList &Args)
{
    QStringList sources;
    QString outFolder;
    const QString wrong = ParseBuildArgs(Args, sources, outFolder);
    if (!wrong.isEmpty()) {
        WriteErrorLine(wrong);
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
        NameListFiles(lists, report);
        for (const QString &warning : report.Warnings())
            WriteErrorLine(warning);
        if (!report.Empty()) {
            for (const QString &error : report.Errors())
                WriteErrorLine(error);
            return FailureExitStatus;
        }
        QStringList fileNames;
        for (const TSourceList &list : lists)
            fileNames << list.FileName;
        TBuildFolder folder(outFolder, fileNames);
        WriteLists(lists, folder.StagingPath());
        folder.Install();
        PrintBuiltLists(lists);
    } catch (const EVelmoError &e) {
        WriteErrorLine(e.Message());
        return FailureExitStatus;
    }
    return 0;
}
