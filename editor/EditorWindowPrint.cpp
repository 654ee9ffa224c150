// The main window's tools for the classroom: the selected list printed as a
// worksheet, and the pupils' results from the pupil program's journal.
#include "editor/EditorWindow.h"
#include "editor/ResultsWindow.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "store/JournalCsv.h"
#include "store/ListStore.h"
#include "worksheet/Worksheet.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRandomGenerator>

namespace {

// The pages the print dialog asked for; all of them for the preview.
PageRange printerRange(const QPrinter &printer)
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
    const QString name = m_document->listEntry().info.name;
    const EditedList &list = m_document->questions();
    QList<Question> questions;
    try {
        list.readTexts();
    } catch (const VelmoError &error) {
        showWarning(error.message());
        return;
    }
    for (int number = 0; number < list.count(); ++number)
        questions.append(list.question(number));
    // A new order of the answers at each printing; the preview and the pages
    // printed from it share it, and so does the key.
    const Worksheet sheet = makeWorksheet(name, questions, QRandomGenerator::global()->generate());
    questions.clear();

    QString pictureFailure; // the first picture that could not be read; the sheet goes on without it
    const WorksheetPictures pictures = [&](int number) {
        Question question;
        try {
            list.readQuestion(number, question);
        } catch (const VelmoError &error) {
            if (pictureFailure.isEmpty())
                pictureFailure = error.message();
            return QImage();
        }
        return question.defPicture ? QImage() : question.picture;
    };

    QPrinter printer(QPrinter::HighResolution);
    setWorksheetPageLayout(printer);
    printer.setDocName(name);
    printer.setCreator(QStringLiteral("Редактор вопросов"));
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("Печать: %1").arg(name));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter *device) { paintWorksheet(*device, sheet, pictures, printerRange(*device)); });
    execModal(preview);
    if (!pictureFailure.isEmpty())
        showWarning(pictureFailure);
}

void EditorWindow::showResults()
{
    const QString currentFile =
        m_document->hasList() ? QFileInfo(m_document->listEntry().fileName).fileName() : QString();
    // The learned counts are of the questions each list holds now.
    const auto listQuestions = [this](const QString &file) -> QList<QuestionKey> {
        for (const ListEntry &entry : m_store.fileList()) {
            if (QFileInfo(entry.fileName).fileName() != file)
                continue;
            try {
                return listQuestionKeys(entry.fileName);
            } catch (const VelmoError &) {
                break; // counted by the questions its rows name
            }
        }
        return {};
    };
    ResultsWindow form(journalFilePath(), currentFile, this, listQuestions);
    execModal(form);
}
