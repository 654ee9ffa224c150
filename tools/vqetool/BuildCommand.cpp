#include "BuildFolder.h"
#include "Commands.h"
#include "listsource/ListSource.h"
#include "platform/Cp1251.h"
#include "platform/VelmoError.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>

namespace {

QString Quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

struct TBuiltList
{
    TSourceList Source;
    QString FileName; // of its list file: the source's name with ".vqe" in place of its extension
};

// Characters that a file name cannot hold on one system or another; a list file
// is passed between computers as it is.
const QString CharactersNotInFileNames = QStringLiteral("<>:\"|?*");

// Gives each list the name of its file and reports names that cannot be one: a
// name must stand in the registry (Windows-1251, no control character) and differ
// from the others in more than letter case.
void NameListFiles(QList<TBuiltList> &lists, TSourceReport &report)
{
    QMap<QString, QString> sourceOfName; // by the name in lower case
    for (TBuiltList &list : lists) {
        const QString &path = list.Source.Path;
        const QString base = QFileInfo(path).completeBaseName();
        list.FileName = base + QLatin1String(ListFileExt);
        const bool plain = std::none_of(base.cbegin(), base.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control || CharactersNotInFileNames.contains(c);
        });
        if (base.isEmpty() || !plain || !HasCp1251Form(base)) {
            report.AddError(path, SourceFirstLine,
                       QStringLiteral("имя источника не годится для файла списка %1: нужны буквы, цифры и знаки "
                                      "кодировки Windows-1251, кроме %2")
                           .arg(Quoted(list.FileName), CharactersNotInFileNames));
            continue;
        }
        const QString key = list.FileName.toLower();
        if (sourceOfName.contains(key))
            report.AddError(path, SourceFirstLine,
                       QStringLiteral("файл списка %1 уже получается из источника %2: у источников должны быть "
                                      "разные имена")
                           .arg(Quoted(list.FileName), Quoted(sourceOfName.value(key))));
        else
            sourceOfName.insert(key, path);
    }
}

// Writes each list through the store as the editor creates and saves a list, then
// registers it under the name of its source.
void WriteListFiles(TListStore &store, const QList<TBuiltList> &lists)
{
    for (const TBuiltList &list : lists) {
        if (const std::optional<EVelmoError> warning = store.CreateList(list.Source.Info))
            throw *warning; // a seed folder needs its whole registry
        const int index = int(store.FileList().size()) - 1;
        store.SaveQuestions(index, SourceQueries(list.Source));
        // The list keeps the name of its source: registered again under that name.
        const TEdtFileInfo entry = store.ListEntry(index);
        const QString named = store.DataFolder() + list.FileName;
        if (entry.FileName != named && !QFile::rename(entry.FileName, named))
            throw EVelmoError(ErrorKind::CannotWrite, named);
        store.DeleteFileInfo(index);
        store.AddFileInfo(named, entry.Info);
    }
}

// Writes the lists and their registry into an empty folder through the store,
// exactly as the editor creates and saves a list; each list file then takes the
// name of its source.
void WriteLists(const QList<TBuiltList> &lists, const QString &folder)
{
    TListStore store(QDir(folder).absolutePath());
    const QString registry = store.DataFolder() + QLatin1String(FileListName);
    // A seed folder without its whole registry is useless: the build fails.
    try {
        WriteListFiles(store, lists);
        store.SaveFileList();
    } catch (const EVelmoError &error) {
        if (error.kind() != ErrorKind::RegistryNotSaved)
            throw;
        throw EVelmoError(ErrorKind::CannotWrite, registry);
    }
}

// One line per list of a finished build: its file, its name, how many questions
// it has and how many of them carry a picture of their own.
void PrintBuiltLists(const QList<TBuiltList> &lists)
{
    for (const TBuiltList &list : lists) {
        WriteLine(QStringLiteral("%1: %2, вопросов: %3, с картинкой: %4")
                      .arg(list.FileName, Quoted(list.Source.Info.Name))
                      .arg(list.Source.Questions.size())
                      .arg(PicturedQuestionCount(list.Source)));
    }
}

} // namespace

// Turns readable list sources (UTF-8 text, one list per file, described in the
// README) into list files and the registry naming them, in the order of the
// sources: lists/01-slozhenie.txt becomes 01-slozhenie.vqe. A question that the
// editor would refuse is reported as "FILE:LINE: message" and nothing is written.
// A warning ("FILE:LINE: предупреждение: ...", a look-alike replaced) is printed
// the same way and does not stop the build.
// Of the folder's files only the previous build's and the registry are replaced
// (TBuildFolder). Exit status 0 done, 1 a source was refused or the folder could
// not be written, 2 wrong arguments.
int RunBuild(const QCommandLineParser &line)
{
    const QStringList sources = line.positionalArguments();
    const QString outFolder = line.value(QStringLiteral("out"));
    if (sources.isEmpty() || outFolder.isEmpty()) {
        WriteErrorLine(sources.isEmpty() ? QStringLiteral("vqetool build: не указан ни один источник списка")
                                         : QStringLiteral("vqetool build: не указана папка (--out ПАПКА)"));
        return UsageExitStatus;
    }

    try {
        SceneArtwork artwork;
        artwork.load();
        TSourceReport report;
        QList<TBuiltList> lists;
        for (const QString &source : sources) {
            lists.append({ReadListSource(source, report), QString()});
            CheckListSource(lists.last().Source, report, artwork);
        }
        NameListFiles(lists, report);
        // Warnings say what was changed in what was written; errors stop the build.
        for (const QString &line : report.Lines())
            WriteErrorLine(line);
        if (report.HasErrors())
            return FailureExitStatus;
        QStringList fileNames;
        for (const TBuiltList &list : lists)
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
