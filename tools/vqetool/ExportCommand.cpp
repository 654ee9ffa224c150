#include "Commands.h"
#include "listsource/ListSourceWriter.h"
#include "platform/VelmoError.h"
#include <QDir>
#include <QFileInfo>

namespace {

QString Quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(text));
}

struct TExportArgs
{
    QString ListFile;
    QString OutFolder;
    bool Force = false;
};

// Says what is wrong with the words after "export", or nothing; fills args.
QString ReadExportArgs(const QCommandLineParser &line, TExportArgs &args)
{
    const QStringList files = line.positionalArguments();
    args.OutFolder = line.value(QStringLiteral("out"));
    args.Force = line.isSet(QStringLiteral("force"));
    if (files.size() > 1)
        return QStringLiteral("vqetool export: файл списка указывается один");
    if (files.isEmpty())
        return QStringLiteral("vqetool export: не указан файл списка");
    args.ListFile = files.first();
    if (args.OutFolder.isEmpty())
        return QStringLiteral("vqetool export: не указана папка (--out ПАПКА)");
    return {};
}

bool FolderHasEntries(const QString &path)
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
int RunExport(const QCommandLineParser &line)
{
    TExportArgs args;
    const QString wrong = ReadExportArgs(line, args);
    if (!wrong.isEmpty()) {
        WriteErrorLine(wrong);
        return UsageExitStatus;
    }
    try {
        const QFileInfo folder(args.OutFolder);
        if (folder.exists() && !folder.isDir())
            throw EVelmoError(QStringLiteral("%1 — не папка: источник списка пишется в папку.").arg(Quoted(args.OutFolder)));
        if (!QFileInfo(args.ListFile).isFile())
            throw EVelmoError(QStringLiteral("Файл %1 не найден.").arg(Quoted(args.ListFile)));
        if (folder.exists() && !args.Force && FolderHasEntries(args.OutFolder))
            throw EVelmoError(QStringLiteral("Папка %1 не пуста, а экспорт не заменяет файлы без спроса. "
                                             "Укажите пустую или новую папку или добавьте --force: тогда "
                                             "в папке заменяются файлы с именами тех, что пишет экспорт.")
                                  .arg(Quoted(args.OutFolder)));
        const TListSourceExport source(args.ListFile);
        source.Write(args.OutFolder);
        WriteLine(QStringLiteral("%1: «%2», вопросов: %3, с картинкой: %4")
                      .arg(source.SourceFileName(), source.ListName())
                      .arg(source.QuestionCount())
                      .arg(source.PictureCount()));
    } catch (const EVelmoError &e) {
        WriteErrorLine(e.Message());
        return FailureExitStatus;
    }
    return 0;
}
