// The main window's tools for the classroom: the selected list printed as
// worksheets, and the pupils' results from the pupil program's journal.
#include "editor/AllQuestionsDialog.h"
#include "editor/EditorWindow.h"
#include "editor/PrintChoices.h"
#include "editor/ResultsWindow.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "store/JournalCsv.h"
#include "store/ListStore.h"
#include "worksheet/Worksheet.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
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

WorksheetChoice worksheetChoice(const PrintSettings &settings, const QList<int> &selected)
{
    WorksheetChoice choice;
    if (settings.questions == PrintSettings::Questions::Selected)
        choice.questions = selected;
    if (settings.questions == PrintSettings::Questions::Random)
        choice.randomCount = settings.randomCount;
    choice.variants = settings.variants;
    choice.shuffleQuestions = settings.shuffleQuestions;
    return choice;
}

} // namespace

void EditorWindow::rememberSelection(const AllQuestionsDialog &form)
{
    m_selection = {m_document->listEntry().fileName, form.selectedRows(), {}};
    try {
        for (int row : std::as_const(m_selection.rows))
            m_selection.texts << m_document->questions().question(row).text;
    } catch (const VelmoError &) {
        m_selection = Selection(); // a list that cannot be read has no selection to print; printing says why
    }
}

QList<int> EditorWindow::selectionToPrint() const
{
    // Rows of another list, or of questions changed, moved or deleted since, are not the ones chosen.
    const EditedList &list = m_document->questions();
    if (m_selection.file != m_document->listEntry().fileName)
        return {};
    for (int i = 0; i < m_selection.rows.size(); ++i) {
        const int row = m_selection.rows.at(i);
        if (row >= list.count() || list.question(row).text != m_selection.texts.at(i))
            return {};
    }
    return m_selection.rows;
}

void EditorWindow::printList(bool selectedOnly)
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
    const QList<int> selected = selectionToPrint();

    // A new order of the answers at each printing; the preview and the pages
    // printed from it share it, and so does the key. Changing the choices keeps it.
    const quint32 seed = QRandomGenerator::global()->generate();
    const QString settingsPath = printSettingsFilePath(m_store.dataFolder());
    const PrintSettings saved = readPrintSettings(settingsPath);
    PrintSettings start = saved;
    if (selectedOnly && !selected.isEmpty())
        start.questions = PrintSettings::Questions::Selected;
    QList<Worksheet> sheets;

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
    QWidget *owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    QPrintPreviewDialog preview(&printer, owner);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("Печать: %1").arg(name));
    auto *choices = new PrintChoices(start, int(selected.size()), int(questions.size()), &preview);
    const auto makeSheets = [&] {
        sheets = makeWorksheets(name, questions, worksheetChoice(choices->effective(), selected), seed);
    };
    makeSheets();
    // The choices go on a strip of their own below Qt's preview.
    if (auto *column = qobject_cast<QBoxLayout *>(preview.layout()))
        column->addWidget(choices);
    else
        choices->hide();
    connect(choices, &PrintChoices::changed, &preview, [&] {
        makeSheets();
        if (auto *view = preview.findChild<QPrintPreviewWidget *>())
            view->updatePreview();
    });
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&](QPrinter *device) { paintWorksheets(*device, sheets, pictures, printerRange(*device)); });
    execModal(preview);
    if (!pictureFailure.isEmpty())
        showWarning(pictureFailure);
    PrintSettings chosen = choices->settings();
    if (selectedOnly && saved.questions != PrintSettings::Questions::Selected
        && chosen.questions == PrintSettings::Questions::Selected)
        chosen.questions = saved.questions; // printing the table's selection by its key is not a choice to keep
    if (chosen != saved && !settingsPath.isEmpty() && !writePrintSettings(settingsPath, chosen))
        showWarning(QStringLiteral("Невозможно сохранить настройки печати."));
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
