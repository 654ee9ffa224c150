// vqetool publish LIST.vqe... --class FOLDER and vqetool results --class FOLDER
// [--csv OUT]: the class folder from a terminal, for administrators and scripts.
#include "Commands.h"
#include "classfolder/ClassPublishing.h"
#include "classfolder/ClassResults.h"
#include "listsource/ListSourceWriter.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/JournalCsv.h"
#include "store/ListStore.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString classOption(const QCommandLineParser &line)
{
    return line.value(QStringLiteral("class"));
}

QString percent(int part, int whole)
{
    return whole > 0 ? QString::number(qRound(100.0 * part / whole)) : QString();
}

} // namespace

// Each list file is checked whole, then put into the class folder's Списки/ under
// its list's name, as the editor's «Опубликовать для класса» does. Exit status 0
// done, 1 a list refused or the folder not written (the others are still
// published), 2 wrong arguments.
int runPublish(const QCommandLineParser &line)
{
    const QString folder = classOption(line);
    if (folder.isEmpty()) {
        writeErrorLine(QStringLiteral("vqetool publish: не указана папка класса (--class ПАПКА)"));
        return UsageExitStatus;
    }
    if (line.positionalArguments().isEmpty()) {
        writeErrorLine(QStringLiteral("vqetool publish: не указан файл списка"));
        return UsageExitStatus;
    }
    int status = 0;
    for (const QString &file : line.positionalArguments()) {
        try {
            const ListFileCheck check = checkListFile(file, 1);
            if (!check.sound())
                throw check.problems.first();
            ListInfo info;
            readListInfo(file, info);
            const QString name = listSourceBaseName(info.name, file) + QLatin1String(ListFileExt);
            publishList(folder, file, name);
            writeLine(QStringLiteral("%1: опубликован как %2").arg(QDir::toNativeSeparators(file), name));
        } catch (const VelmoError &error) {
            writeErrorLine(error.message());
            status = FailureExitStatus;
        }
    }
    return status;
}

// A line a pupil: pupil, tasks, the share of right answers, the last task; or the
// same as a table in the journal's CSV conventions with --csv.
int runResults(const QCommandLineParser &line)
{
    const QString folder = classOption(line);
    if (folder.isEmpty() || !line.positionalArguments().isEmpty()) {
        writeErrorLine(folder.isEmpty() ? QStringLiteral("vqetool results: не указана папка класса (--class ПАПКА)")
                                        : QStringLiteral("vqetool results: лишний параметр «%1»")
                                              .arg(line.positionalArguments().first()));
        return UsageExitStatus;
    }
    if (!QFileInfo(QDir(folder).filePath(QStringLiteral("Результаты"))).isDir()) {
        writeErrorLine(QStringLiteral("vqetool results: в папке %1 нет папки «Результаты»").arg(QDir::toNativeSeparators(folder)));
        return FailureExitStatus;
    }
    ClassResults results(folder);
    results.refresh();
    QList<QStringList> table{{QStringLiteral("Ученик"), QStringLiteral("Заданий"), QStringLiteral("Верных ответов, %"),
                              QStringLiteral("Последнее задание")}};
    for (const PupilListFigures &total : results.pupilTotals())
        table.append({total.pupil, QString::number(total.tasks), percent(total.right, total.answered),
                      total.lastPlayed.toString(QStringLiteral("dd.MM.yyyy HH:mm"))});
    const QString csv = line.value(QStringLiteral("csv"));
    if (!csv.isEmpty()) {
        try {
            safeReplaceFile(csv, csvTable(table));
        } catch (const VelmoError &error) {
            writeErrorLine(error.message());
            return FailureExitStatus;
        }
        return 0;
    }
    for (const QStringList &row : table.mid(1))
        writeLine(QStringLiteral("%1: заданий %2, верных ответов %3 %, последнее задание %4")
                      .arg(row[0], row[1], row[2].isEmpty() ? QStringLiteral("—") : row[2], row[3]));
    return 0;
}
