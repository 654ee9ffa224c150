// The main window's text round trip: the selected list written out as a list
// source with its pictures beside it, and a list built from such a source (the
// format and the rules of vqetool build, shared through listsource/).
#include "editor/EditorWindow.h"
#include "editor/TextReportDialog.h"
#include "listsource/ListSource.h"
#include "listsource/ListSourceWriter.h"
#include "platform/Messages.h"
#include "store/ListStore.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

namespace {

// How many of the files an export would replace the question names.
constexpr int NamedTakenFiles = 3;

QString quote(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

// The files of names that already stand in folder.
QStringList takenFiles(const QString &folder, const QStringList &names)
{
    QStringList taken;
    for (const QString &name : names) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.exists() || file.isSymLink())
            taken << name;
    }
    return taken;
}

QString takenFilesQuestion(const QString &folder, const QStringList &taken)
{
    QString names = taken.mid(0, NamedTakenFiles).join(QStringLiteral(", "));
    if (taken.size() > NamedTakenFiles)
        names += QStringLiteral(" и ещё %1").arg(taken.size() - NamedTakenFiles);
    return QStringLiteral("В папке %1 уже есть файлы с теми же именами: %2.\r\nЗаменить их?")
        .arg(QDir::toNativeSeparators(folder), names);
}

// The report's lines as vqetool build prints them for a source given by its name.
QStringList reportLines(const SourceReport &report)
{
    QStringList lines;
    for (SourceMessage message : report.messages()) {
        message.path = QFileInfo(message.path).fileName();
        lines << message.toString();
    }
    return lines;
}

void showTextReport(QWidget *parent, const QString &summary, const QStringList &lines)
{
    TextReportDialog form(summary, lines, parent);
    execModal(form);
}

// Where an export to text put its files: the folder in the summary, then each file's
// full path on a line of its own, to be selected and copied.
void showExportedFiles(QWidget *parent, const ListSourceExport &source, const QString &folder)
{
    const QString where = QDir::toNativeSeparators(QDir(folder).absolutePath());
    QString summary = QStringLiteral("Список %1 записан в папку %2: текст списка — файл %3")
                          .arg(quote(source.listName()), where, quote(source.sourceFileName()));
    if (source.pictureCount() > 0)
        summary += QStringLiteral(", картинки вопросов (%1) — файлы рядом с ним").arg(source.pictureCount());
    summary += QStringLiteral(". Из текста список снова собирает «Импорт из текста…».");
    QStringList paths;
    for (const QString &name : source.fileNames())
        paths << QDir::toNativeSeparators(QDir(folder).absoluteFilePath(name));
    TextReportDialog form(summary, paths, parent, QStringLiteral("Экспорт в текст"));
    execModal(form);
}

} // namespace

void EditorWindow::createTextButton()
{
    textButton = addToolStripButton("textButton", QStringLiteral("Текст"),
                                  QStringLiteral("Экспорт списка в текст и импорт списка из текста"));
    textMenu = new QMenu(textButton);
    textMenu->setObjectName(QStringLiteral("textMenu"));
    exportTextAction = textMenu->addAction(QStringLiteral("Экспорт в текст…"));
    exportTextAction->setObjectName(QStringLiteral("exportTextAction"));
    exportTextAction->setEnabled(false);
    importTextAction = textMenu->addAction(QStringLiteral("Импорт из текста…"));
    importTextAction->setObjectName(QStringLiteral("importTextAction"));
    textButton->setMenu(textMenu);
    textButton->setEnabled(true); // import needs no list

    textImportDialog = {FileDialogRequest::Open,
               QStringLiteral("Текстовые источники списков (*.txt)|*.txt|Все файлы (*)|*"), QString()};
    textExportDialog = {FileDialogRequest::Folder, QString(), QString()};
    connect(exportTextAction, &QAction::triggered, this, &EditorWindow::exportListAsText);
    connect(importTextAction, &QAction::triggered, this, &EditorWindow::importListFromText);
}

void EditorWindow::exportListAsText()
{
    if (!m_document->hasList())
        return;
    const ListEntry &list = m_document->listEntry();
    // Named after the list, as the teacher knows it; the list file's number says nothing.
    // The folder dialog's caption names the file it is chosen for.
    textExportDialog.title = QStringLiteral("Папка для файла %1 и картинок к нему")
                        .arg(quote(listSourceBaseName(list.info.name, list.fileName) + QStringLiteral(".txt")));
    const QString folder = runFileDialog(this, textExportDialog);
    if (folder.isEmpty())
        return;
    try {
        const ListSourceExport source(list.fileName);
        const QStringList taken = takenFiles(folder, source.fileNames());
        if (!taken.isEmpty() && !showWarning(takenFilesQuestion(folder, taken), MsgButtons::YesNo))
            return;
        source.write(folder);
        showExportedFiles(this, source, folder);
    } catch (const VelmoError &error) {
        showWarning(error.message());
    }
}

void EditorWindow::importListFromText()
{
    if (!dataFolderUsable(QStringLiteral("Папка данных программы недоступна, поэтому список импортировать нельзя.")))
        return;
    const QString fileName = runFileDialog(this, textImportDialog);
    if (fileName.isEmpty())
        return;
    SourceReport report;
    SourceList source = readListSource(fileName, report);
    if (!report.hasErrors())
        checkListSource(source, report, m_artwork);
    const QStringList lines = reportLines(report);
    if (report.hasErrors()) {
        showTextReport(this,
                       QStringLiteral("Список не импортирован: источник %1 нужно исправить (ошибок: %2). "
                                      "В каждой строке ниже — имя файла, номер строки источника и что не так.")
                           .arg(quote(QFileInfo(fileName).fileName()))
                           .arg(report.errorCount()),
                       lines);
        return;
    }

    // A new list with all its questions, or, when that fails, nothing of it.
    const bool imported = m_document->importList(source.info, sourceQuestions(source));
    if (imported && !lines.isEmpty())
        showTextReport(this,
                       QStringLiteral("Список %1 импортирован (вопросов: %2). Предупреждения:")
                           .arg(quote(source.info.name))
                           .arg(source.questions.size()),
                       lines);
}
