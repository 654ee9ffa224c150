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
TPageRange PrinterRange(const QPrinter &Printer)
{
    if (Printer.printRange() != QPrinter::PageRange)
        return {};
    return {Printer.fromPage(), Printer.toPage()};
}

} // namespace

void EditorWindow::printList()
{
    if (FCurIndex < 0)
        return;
    const QString Name = SelectedList().Info.Name;
    QList<TVQuery> Questions;
    try {
        FQuestions->ReadTexts();
    } catch (const EVelmoError &Error) {
        ShowWarning(Error.Message());
        return;
    }
    for (int N = 0; N < FQuestions->Count(); ++N)
        Questions.append(FQuestions->Items(N));
    // A new order of the answers at each printing; the preview and the pages
    // printed from it share it, and so does the key.
    const TWorksheet Sheet = MakeWorksheet(Name, Questions, QRandomGenerator::global()->generate());
    Questions.clear();

    QString PictureFailure; // the first picture that could not be read; the sheet goes on without it
    const TWorksheetPictures Pictures = [&](int N) {
        TVQuery Q;
        try {
            FQuestions->ReadQuestion(N, Q);
        } catch (const EVelmoError &Error) {
            if (PictureFailure.isEmpty())
                PictureFailure = Error.Message();
            return QImage();
        }
        return Q.DefPicture ? QImage() : Q.Picture;
    };

    QPrinter Printer(QPrinter::HighResolution);
    SetWorksheetPageLayout(Printer);
    Printer.setDocName(Name);
    Printer.setCreator(QStringLiteral("Редактор вопросов"));
    QPrintPreviewDialog Preview(&Printer, this);
    Preview.setObjectName(QStringLiteral("PrintPreview"));
    Preview.setWindowTitle(QStringLiteral("Печать: %1").arg(Name));
    connect(&Preview, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter *Device) { PaintWorksheet(*Device, Sheet, Pictures, PrinterRange(*Device)); });
    ExecModal(Preview);
    if (!PictureFailure.isEmpty())
        ShowWarning(PictureFailure);
}

void EditorWindow::showResults()
{
    const QString CurrentFile =
        listCombo->currentIndex() >= 0 ? QFileInfo(SelectedList().FileName).fileName() : QString();
    ResultsWindow Form(JournalFilePath(), CurrentFile, this);
    ExecModal(Form);
}
