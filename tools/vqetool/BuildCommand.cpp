#include "BuildFolder.h"
#include "Commands.h"
#include "listsource/ListSource.h"
#include "platform/Cp1251.h"
#include "platform/VelmoError.h"
#include "scene/QuestionScene.h"
#include "store/ListStore.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>

namespace {

QString quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

struct BuiltList
{
    SourceList source;
    QString fileName; // of its list file: the source's name with ".vqe" in place of its extension
};

// Characters that a file name cannot hold on one system or another; a list file
// is passed between computers as it is.
const QString CharactersNotInFileNames = QStringLiteral("<>:\"|?*");

// Gives each list the name of its file and reports names that cannot be one: a
// name must stand in the registry (Windows-1251, no control character) and differ
// from the others in more than letter case.
void nameListFiles(QList<BuiltList> &lists, SourceReport &report)
{
    QMap<QString, QString> sourceOfName; // by the name in lower case
    for (BuiltList &list : lists) {
        const QString &path = list.source.path;
        const QString base = QFileInfo(path).completeBaseName();
        list.fileName = base + QLatin1String(ListFileExt);
        const bool plain = std::none_of(base.cbegin(), base.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control || CharactersNotInFileNames.contains(c);
        });
        if (base.isEmpty() || !plain || !hasCp1251Form(base)) {
            report.addError(path, SourceFirstLine,
                       QStringLiteral("имя источника не годится для файла списка %1: нужны буквы, цифры и знаки "
                                      "кодировки Windows-1251, кроме %2")
                           .arg(quoted(list.fileName), CharactersNotInFileNames));
            continue;
        }
        const QString key = list.fileName.toLower();
        if (sourceOfName.contains(key))
            report.addError(path, SourceFirstLine,
                       QStringLiteral("файл списка %1 уже получается из источника %2: у источников должны быть "
                                      "разные имена")
                           .arg(quoted(list.fileName), quoted(sourceOfName.value(key))));
        else
            sourceOfName.insert(key, path);
    }
}

// Writes each list through the store as the editor creates and saves a list, then
// registers it under the name of its source.
void writeListFiles(ListStore &store, const QList<BuiltList> &lists)
{
    for (const BuiltList &list : lists) {
        if (const std::optional<VelmoError> warning = store.createList(list.source.info))
            throw *warning; // a seed folder needs its whole registry
        const int index = int(store.fileList().size()) - 1;
        store.saveQuestions(index, sourceQuestions(list.source));
        // The list keeps the name of its source: registered again under that name.
        const ListEntry entry = store.listEntry(index);
        const QString named = store.dataFolder() + list.fileName;
        if (entry.fileName != named && !QFile::rename(entry.fileName, named))
            throw VelmoError(ErrorKind::CannotWrite, named);
        store.deleteFileInfo(index);
        store.addFileInfo(named, entry.info);
    }
}

// Writes the lists and their registry into an empty folder through the store,
// exactly as the editor creates and saves a list; each list file then takes the
// name of its source.
void writeLists(const QList<BuiltList> &lists, const QString &folder)
{
    ListStore store(QDir(folder).absolutePath());
    const QString registry = store.dataFolder() + QLatin1String(FileListName);
    // A seed folder without its whole registry is useless: the build fails.
    try {
        writeListFiles(store, lists);
        store.saveFileList();
    } catch (const VelmoError &error) {
        if (error.kind() != ErrorKind::RegistryNotSaved)
            throw;
        throw VelmoError(ErrorKind::CannotWrite, registry);
    }
}

// One line per list of a finished build: its file, its name, how many questions
// it has and how many of them carry a picture of their own.
void printBuiltLists(const QList<BuiltList> &lists)
{
    for (const BuiltList &list : lists) {
        writeLine(QStringLiteral("%1: %2, вопросов: %3, с картинкой: %4")
                      .arg(list.fileName, quoted(list.source.info.name))
                      .arg(list.source.questions.size())
                      .arg(picturedQuestionCount(list.source)));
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
// (BuildFolder). Exit status 0 done, 1 a source was refused or the folder could
// not be written, 2 wrong arguments.
int runBuild(const QCommandLineParser &line)
{
    const QStringList sources = line.positionalArguments();
    const QString outFolder = line.value(QStringLiteral("out"));
    if (sources.isEmpty() || outFolder.isEmpty()) {
        writeErrorLine(sources.isEmpty() ? QStringLiteral("vqetool build: не указан ни один источник списка")
                                         : QStringLiteral("vqetool build: не указана папка (--out ПАПКА)"));
        return UsageExitStatus;
    }

    try {
        SceneArtwork artwork;
        artwork.load();
        SourceReport report;
        QList<BuiltList> lists;
        for (const QString &source : sources) {
            lists.append({readListSource(source, report), QString()});
            checkListSource(lists.last().source, report, artwork);
        }
        nameListFiles(lists, report);
        // Warnings say what was changed in what was written; errors stop the build.
        for (const QString &line : report.lines())
            writeErrorLine(line);
        if (report.hasErrors())
            return FailureExitStatus;
        QStringList fileNames;
        for (const BuiltList &list : lists)
            fileNames << list.fileName;
        BuildFolder folder(outFolder, fileNames);
        writeLists(lists, folder.stagingPath());
        folder.install();
        printBuiltLists(lists);
    } catch (const VelmoError &e) {
        writeErrorLine(e.message());
        return FailureExitStatus;
    }
    return 0;
}
