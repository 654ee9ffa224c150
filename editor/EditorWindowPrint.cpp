// The main window's tools for the classroom: the selected list printed as a
// worksheet, and the pupils' results from the pupil program's journal.
#include "editor/EditorWindow.h"
#include "editor/ResultsWindow.h"
#include "platform/Messages.h"
#include "store/JournalCsv.h"
#include "store/VEdUtils.h"
#include "worksheet/Worksheet.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRandomGenerator>

namespace {

// The pages the print dialog asked for; all of them for the preview.
TPageRange printerRange(const QPrinter &printer)
{
    if (printer.printRange() != QPrinter::PageRange)
        return {};
    return {printer.fromPage(), printer.toPage()};
}

} // namespace

void EditorWindow::printList()
{
    if (m_document->current() < 0)
        return;
    const QString name = m_document->listEntry().Info.Name;
    const EditedList &list = m_document->questions();
    QList<TVQuery> questions;
    try {
        list.readTexts();
    } catch (const EVelmoError &error) {
        ShowWarning(error.Message());
        return;
    }
    for (int number = 0; number < list.count(); ++number)
        questions.append(list.question(number));
    // A new order of the answers at each printing; the preview and the pages
    // printed from it share it, and so does the key.
    const TWorksheet sheet = MakeWorksheet(name, questions, QRandomGenerator::global()->generate());
    questions.clear();

    QString pictureFailure; // the first picture that could not be read; the sheet goes on without it
    const TWorksheetPictures pictures = [&](int number) {
        TVQuery question;
        try {
            list.readQuestion(number, question);
        } catch (const EVelmoError &error) {
            if (pictureFailure.isEmpty())
                pictureFailure = error.Message();
            return QImage();
        }
        return question.DefPicture ? QImage() : question.Picture;
    };

    QPrinter printer(QPrinter::HighResolution);
    SetWorksheetPageLayout(printer);
    printer.setDocName(name);
    printer.setCreator(QStringLiteral("Редактор вопросов"));
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("Печать: %1").arg(name));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter *device) { PaintWorksheet(*device, sheet, pictures, printerRange(*device)); });
    execModal(preview);
    if (!pictureFailure.isEmpty())
        ShowWarning(pictureFailure);
}

void EditorWindow::showResults()
{
    const QString currentFile =
        m_document->hasList() ? QFileInfo(m_document->listEntry().FileName).fileName() : QString();
    ResultsWindow form(JournalFilePath(), currentFile, this);
    execModal(form);
}
