#include "Commands.h"
#include "listsource/ListSourceWriter.h"
#include "platform/VelmoError.h"
#include <QDir>
#include <QFileInfo>

namespace {

QString quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(text));
}

struct ExportArgs
{
    QString listFile;
    QString outFolder;
    bool force = false;
};

// Says what is wrong with the words after "export", or nothing; fills args.
QString readExportArgs(const QCommandLineParser &line, ExportArgs &args)
{
    const QStringList files = line.positionalArguments();
    args.outFolder = line.value(QStringLiteral("out"));
    args.force = line.isSet(QStringLiteral("force"));
    if (files.size() > 1)
        return QStringLiteral("vqetool export: файл списка указывается один");
    if (files.isEmpty())
        return QStringLiteral("vqetool export: не указан файл списка");
    args.listFile = files.first();
    if (args.outFolder.isEmpty())
        return QStringLiteral("vqetool export: не указана папка (--out ПАПКА)");
    return {};
}

bool folderHasEntries(const QString &path)
{
    return !QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

} // namespace

// Writes a list file as a list source that vqetool build turns back into the same
// list: FOLDER/NAME.txt, NAME being the list's name made safe as a file name (the
// list file's own name when nothing of it is left), and each question's own
// picture as NAME-NN.bmp beside it. A folder that holds anything already is
// refused unless --force is given; then only files of the names the export writes
// are replaced. Exit status 0 done, 1 the list could not be read or the folder
// written, 2 wrong arguments.
int runExport(const QCommandLineParser &line)
{
    ExportArgs args;
    const QString wrong = readExportArgs(line, args);
    if (!wrong.isEmpty()) {
        writeErrorLine(wrong);
        return UsageExitStatus;
    }
    try {
        const QFileInfo folder(args.outFolder);
        if (folder.exists() && !folder.isDir())
            throw VelmoError(QStringLiteral("%1 — не папка: источник списка пишется в папку.").arg(quoted(args.outFolder)));
        if (!QFileInfo(args.listFile).isFile())
            throw VelmoError(QStringLiteral("Файл %1 не найден.").arg(quoted(args.listFile)));
        if (folder.exists() && !args.force && folderHasEntries(args.outFolder))
            throw VelmoError(QStringLiteral("Папка %1 не пуста, а экспорт не заменяет файлы без спроса. "
                                             "Укажите пустую или новую папку или добавьте --force: тогда "
                                             "в папке заменяются файлы с именами тех, что пишет экспорт.")
                                  .arg(quoted(args.outFolder)));
        const ListSourceExport source(args.listFile);
        source.write(args.outFolder);
        writeLine(QStringLiteral("%1: «%2», вопросов: %3, с картинкой: %4")
                      .arg(source.sourceFileName(), source.listName())
                      .arg(source.questionCount())
                      .arg(source.pictureCount()));
    } catch (const VelmoError &e) {
        writeErrorLine(e.message());
        return FailureExitStatus;
    }
    return 0;
}
