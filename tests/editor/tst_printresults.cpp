// The editor's «Печать» and «Результаты»: the worksheet in Qt's print preview,
// printed to PDF as the print dialog does, and the results window on a journal
// of the pupil program, with the modal windows driven through the modal seam.
#include "WindowChecks.h"
#include "EditorControls.h"
#include "EditorTestBed.h"
#include "editor/EditorWindow.h"
#include "editor/Modal.h"
#include "editor/PrintChoices.h"
#include "editor/PrintSettings.h"
#include "editor/ResultsWindow.h"
#include "editor/ShareChart.h"
#include "platform/Messages.h"
#include "scene/QuestionScene.h"
#include "store/JournalCsv.h"
#include "store/ListStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QSpinBox>
#include <QTableView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

// Registers PrintSettings as a metatype so that printSettingsRead_data can hold it in a QTest data
// column. QTest::addColumn and QFETCH need the type known to the meta-type system.
Q_DECLARE_METATYPE(PrintSettings)

class TestPrintResults : public QObject, private EditorTestBed
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs these private slots in the order they are declared. Each _data slot fills the
    // rows for the slot of the same name without that suffix.
    void initTestCase();
    void init();
    void cleanup();
    void toolStripButtons();
    void printPreviewAndPdf();
    void printPageRange();
    void printByKey();
    void printWithABrokenPicture();
    void printChoicesAreKept();
    void printTheSelected_data();
    void printTheSelected();
    void printDrawnAtRandom();
    void printSettingsRead_data();
    void printSettingsRead();
    void resultsWithoutJournal_data();
    void resultsWithoutJournal();
    void resultsShowTheJournal();
    void resultsLearned();
    void resultsSave_data();
    void resultsSave();
    void resultsByPupilAndDays();
    void resultsSaveTheNewTabs_data();
    void resultsSaveTheNewTabs();

private:
    // Creates a list named name in the store and fills it with `questions` numbered questions.
    // Returns the new list's index, taken as the last entry of the file list.
    int addList(const QString &name, int questions);
    // Gives the list file's bare name with its folder stripped, the form the journal rows carry in
    // their file column.
    QString listFileName(int index) const { return QFileInfo(m_store->fileList().at(index).fileName).fileName(); }
    // Builds the editor on a fresh store of the same folder and shows it, so that lists written by
    // addList are read from disk as at a start.
    std::unique_ptr<EditorControls> open();
    // Writes bytes to the journal path exactly as given, byte order mark and line ends included,
    // and returns that path.
    QString writeJournal(const QByteArray &bytes);
};

namespace {

// The same text fills the questions in addList and the question column of the journal rows. PDF
// and grid checks can then find each question by its number.
QString textOf(int n)
{
    return QStringLiteral("Вопрос номер %1?").arg(n);
}

// The first answer is the right one and the other two are wrong. printPreviewAndPdf relies on that
// order when it matches the key against the sheet.
QStringList answersOf(int n)
{
    return {QStringLiteral("верно %1").arg(n), QStringLiteral("неверно %1-1").arg(n), QStringLiteral("неверно %1-2").arg(n)};
}

// Runs the external pdftotext tool and splits its UTF-8 text at form feeds, one piece per page. If
// the tool cannot run, the output is empty and the list comes back empty.
QStringList pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    // The empty last piece after the final form feed is dropped so that the count is the page
    // count. An empty output splits into one empty piece, which is dropped too.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The letter printed before an answer in the PDF's text: "б)" for a line "б) верно 2".
QString letterOf(const QString &text, const QString &answer)
{
    // Looks for the first line that, trimmed, ends with ") " followed by the answer, and returns
    // its first two characters. For example, "б) верно 2" gives "б)". It returns an empty string
    // when no line matches.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.trimmed().endsWith(QStringLiteral(") ") + answer))
            return line.trimmed().left(2);
    return QString();
}

// Builds one journal row in Header's column order: a fixed date and list name, "x" as the answer,
// and the line ended with CRLF and encoded as UTF-8.
QByteArray journalLine(const QString &file, const char *time, const char *pupil, int number, const char *verdict,
                       int seconds, const char *outcome)
{
    // Each arg call fills the lowest placeholders still open. time, pupil and file fill %1 to %3,
    // number fills %4, the question text and verdict fill %5 and %6, seconds fills %7 and outcome
    // fills %8.
    return QStringLiteral("15.12.2026;%1;%2;Сложение;%3;%4;%5;x;%6;%7;%8\r\n")
        .arg(QLatin1String(time), QString::fromUtf8(pupil), file)
        .arg(number)
        .arg(textOf(number), QString::fromUtf8(verdict))
        .arg(seconds)
        .arg(QString::fromUtf8(outcome))
        .toUtf8();
}

// A row of a task of pupil on date, question number answered with answer.
QByteArray answeredLine(const QString &file, const char *date, const char *time, const char *pupil, int number,
                        const char *answer, bool right)
{
    // Like journalLine, but it takes the date and the chosen answer. It turns right into "да" or
    // "нет" and fixes the seconds at 5 and the outcome at "завершено".
    return QStringLiteral("%1;%2;%3;Сложение;%4;%5;%6;%7;%8;5;завершено\r\n")
        .arg(QLatin1String(date), QLatin1String(time), QString::fromUtf8(pupil), file)
        .arg(number)
        .arg(textOf(number), QString::fromUtf8(answer), right ? QStringLiteral("да") : QStringLiteral("нет"))
        .toUtf8();
}

// Collects the text of each cell of row r, from left to right.
QStringList rowOf(QTableWidget *grid, int r)
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells << grid->item(r, c)->text();
    return cells;
}

// The UTF-8 byte order mark. The journal starts with it, and the CSV files the results window
// saves start with it too.
const QByteArray Bom = "\xEF\xBB\xBF";
// The journal's header. Its eleven columns are the ones journalLine and answeredLine fill, in the
// same order.
const QByteArray Header = "Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог\r\n";

} // namespace

// Loads m_artwork once for the whole run. Each open() hands it to a new EditorControls.
void TestPrintResults::initTestCase()
{
    m_artwork.load();
}

// Removes any journal and kept print choices, so that each test starts without results and with
// the default print strip.
void TestPrintResults::init()
{
    setUpEditor();
    QFile::remove(journalFilePath());
    QFile::remove(printSettingsFilePath(m_store->dataFolder()));
}

// The print settings path is built from m_store, so that file is removed before tearDownEditor.
// journalFilePath takes no store and is removed afterwards.
void TestPrintResults::cleanup()
{
    QFile::remove(printSettingsFilePath(m_store->dataFolder()));
    tearDownEditor();
    QFile::remove(journalFilePath());
}

int TestPrintResults::addList(const QString &name, int questions)
{
    m_store->createList({name, QString()});
    // The list just created is taken as the last entry of the file list.
    const int index = int(m_store->fileList().size()) - 1;
    for (int n = 1; n <= questions; ++n) {
        Question question;
        question.text = textOf(n);
        question.answers = answersOf(n);
        // Question 2 is the only one with a picture of its own. printWithABrokenPicture finds that
        // picture's bytes in the list file and damages them.
        if (n == 2) {
            question.defPicture = false;
            question.picture = QImage(480, 300, QImage::Format_RGB888);
            question.picture.fill(QColor(200, 60, 60));
        }
        // The questions are added one at a time, in order, so the question with text number n is
        // at index n - 1.
        m_store->addQuestion(index, question);
    }
    return index;
}

std::unique_ptr<EditorControls> TestPrintResults::open()
{
    *m_store = ListStore(m_store->dataFolder());
    // The editor window is built on the fresh store, so it shows the lists as stored on disk.
    auto form = std::make_unique<EditorControls>(*m_store, m_artwork);
    // The window is shown because the tests check visibility, keyboard shortcuts and clipped
    // captions, which need a shown window.
    form->window->show();
    return form;
}

QString TestPrintResults::writeJournal(const QByteArray &bytes)
{
    const QString path = journalFilePath();
    QDir().mkpath(QFileInfo(path).path());
    // An existing journal is overwritten, not appended to, so each test sees only its own rows.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void TestPrintResults::toolStripButtons()
{
    // List 0 has no questions and list 1 has two. The editor opens on list 0, so printing starts
    // out disabled while the results stay available.
    addList(QStringLiteral("Пустой"), 0);
    addList(QStringLiteral("Сложение"), 2);
    const auto form = open();
    QCOMPARE(form->printButton->parentWidget(), form->toolStrip);
    QCOMPARE(form->printButton->text(), QStringLiteral("Печать"));
    QCOMPARE(form->printButton->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(form->resultsButton->text(), QStringLiteral("Результаты"));
    QVERIFY(form->printButton->x() < form->resultsButton->x());
    QVERIFY(!form->printButton->isEnabled()); // nothing to print in an empty list
    QVERIFY(form->resultsButton->isEnabled());
    form->chooseList(1);
    QVERIFY(form->printButton->isEnabled());
    QVERIFY(form->resultsButton->isEnabled());
    saveScreenshot(form->window, QStringLiteral("EditorWindow-print-results"));
    // clippedCaptions names each caption in the strip that does not fit its widget. An empty
    // result means every button shows its whole text.
    const QStringList clipped = clippedCaptions(form->toolStrip);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
}

// The preview shows the worksheet and the key; printing it to a PDF file, as
// the print dialog's printing to PDF does, gives the same pages, its key
// matching the printed order.
void TestPrintResults::printPreviewAndPdf()
{
    addList(QStringLiteral("Сложение"), 3);
    const QString pdf = m_dir->filePath(QStringLiteral("sheet.pdf"));
    int previewPages = 0;
    // The modal seam runs this when the preview opens. It records the page count, switches the
    // printer to PDF and prints the way the dialog's print button would.
    m_actions << [&](QDialog &dialog) {
        // The cast is checked afterwards: m_dialogsShown must name QPrintPreviewDialog as the only
        // dialog shown.
        auto &preview = static_cast<QPrintPreviewDialog &>(dialog);
        QCOMPARE(preview.windowTitle(), QStringLiteral("Печать: Сложение"));
        auto *widget = preview.findChild<QPrintPreviewWidget *>();
        QVERIFY(widget);
        previewPages = widget->pageCount();
        saveScreenshot(&preview, QStringLiteral("PrintPreview"));
        preview.printer()->setOutputFormat(QPrinter::PdfFormat);
        preview.printer()->setOutputFileName(pdf);
        widget->print();
    };
    const auto form = open();
    QTest::mouseClick(form->printButton, Qt::LeftButton);
    QCOMPARE(m_dialogsShown, QStringList{"QPrintPreviewDialog"});
    // Two pages: the worksheet with all three questions, then the answer key.
    QCOMPARE(previewPages, 2);
    QVERIFY(!QFile::exists(printSettingsFilePath(m_store->dataFolder()))); // nothing chosen, nothing kept
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(QStringLiteral("Сложение")));
    QVERIFY(pages[1].contains(QStringLiteral("Ответы")));
    for (int n = 1; n <= 3; ++n) {
        QVERIFY2(pages[0].contains(textOf(n)), qPrintable(textOf(n)));
        // Finds the letter the sheet printed before the right answer, for example "б)". The key
        // must then have the line "1 — б)" for question 1, so the key follows the printed order.
        const QString right = letterOf(pages[0], answersOf(n).first());
        QVERIFY2(!right.isEmpty(), qPrintable(pages[0]));
        for (const QString &wrong : answersOf(n).mid(1))
            QVERIFY(!letterOf(pages[0], wrong).isEmpty());
        QVERIFY2(pages[1].contains(QStringLiteral("%1 — %2").arg(n).arg(right)), qPrintable(pages[1]));
    }
    QVERIFY(m_messages->texts().isEmpty());
}

// Pages chosen in the print dialog are the pages printed.
void TestPrintResults::printPageRange()
{
    addList(QStringLiteral("Сложение"), 3);
    const QString pdf = m_dir->filePath(QStringLiteral("key.pdf"));
    m_actions << [&](QDialog &dialog) {
        auto &preview = static_cast<QPrintPreviewDialog &>(dialog);
        QPrinter *printer = preview.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        // A range of 2 to 2 keeps only the key page. Its footer still counts the whole document,
        // as "Страница 2 из 2".
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 2);
        preview.findChild<QPrintPreviewWidget *>()->print();
    };
    const auto form = open();
    QTest::mouseClick(form->printButton, Qt::LeftButton);
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains(QStringLiteral("Ответы")));
    QVERIFY(pages[0].contains(QStringLiteral("Страница 2 из 2")));
}

void TestPrintResults::printByKey()
{
    addList(QStringLiteral("Сложение"), 1);
    const auto form = open();
    // The window is made active so that Ctrl+P reaches it and not some other window.
    form->window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form->window));
    QTest::keyClick(form->window, Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE(m_dialogsShown, QStringList{"QPrintPreviewDialog"}); // a button's shortcut clicks it a moment later
}

// A picture that can no longer be read leaves its question without it; the
// sheet is whole otherwise, and the failure is told once, after the preview.
void TestPrintResults::printWithABrokenPicture()
{
    const int index = addList(QStringLiteral("Сложение"), 3);
    const auto form = open();
    const QString path = m_store->fileList().at(index).fileName;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Finds the first "BM", the BMP signature of question 2's picture in the list file. It must
    // lie after the start of the file, past the list's own data.
    const qint64 bmp = file.readAll().indexOf("BM");
    QVERIFY(bmp > 0);
    QVERIFY(file.seek(bmp));
    // Overwriting the signature makes the picture unreadable. The editor was opened before this,
    // so the failure shows only when the sheet reads the pictures to print.
    QCOMPARE(file.write("XX"), 2);
    file.close();
    const QString pdf = m_dir->filePath(QStringLiteral("sheet.pdf"));
    m_actions << [&](QDialog &dialog) {
        QVERIFY(m_messages->texts().isEmpty()); // nothing blocks the preview
        auto &preview = static_cast<QPrintPreviewDialog &>(dialog);
        preview.printer()->setOutputFormat(QPrinter::PdfFormat);
        preview.printer()->setOutputFileName(pdf);
        preview.findChild<QPrintPreviewWidget *>()->print();
    };
    QTest::mouseClick(form->printButton, Qt::LeftButton);
    // Exactly one message, shown after the preview closed, and it names the list file.
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY2(m_messages->texts().first().contains(path), qPrintable(m_messages->texts().first()));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    for (int n = 1; n <= 3; ++n)
        QVERIFY(pages[0].contains(textOf(n)));
}

namespace {

// Prints the preview's pages to pdf as its print button does.
void printPreview(QPrintPreviewDialog &preview, const QString &pdf)
{
    // The same three steps as the inline actions above: PDF output, the file name, then printing
    // from the preview widget.
    preview.printer()->setOutputFormat(QPrinter::PdfFormat);
    preview.printer()->setOutputFileName(pdf);
    preview.findChild<QPrintPreviewWidget *>()->print();
}

} // namespace

// The strip below the preview starts at the defaults; two variants give each its
// sheet and its key, and the next printing starts where this one was left.
void TestPrintResults::printChoicesAreKept()
{
    addList(QStringLiteral("Сложение"), 3);
    const QString pdf = m_dir->filePath(QStringLiteral("variants.pdf"));
    int pagesBefore = 0, pagesAfter = 0;
    m_actions << [&](QDialog &dialog) {
        auto &preview = static_cast<QPrintPreviewDialog &>(dialog);
        auto *choices = preview.findChild<PrintChoices *>();
        QVERIFY(choices && choices->isVisible());
        // Each choice starts at its default: all questions (item 0), and the count spin disabled
        // until the random item is chosen.
        QCOMPARE(choices->settings(), PrintSettings());
        QCOMPARE(choices->questionsCombo->currentIndex(), 0);
        QVERIFY(!choices->randomSpin->isEnabled());
        auto *widget = preview.findChild<QPrintPreviewWidget *>();
        pagesBefore = widget->pageCount();
        // Changing the choices redraws the preview at once. Two variants raise the pages from 2 to
        // 3, a sheet for each and one shared key page.
        choices->variantsSpin->setValue(2);
        choices->shuffleCheck->setChecked(true);
        pagesAfter = widget->pageCount();
        saveScreenshot(&preview, QStringLiteral("PrintPreview-choices"));
        const QStringList clipped = clippedCaptions(choices);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        printPreview(preview, pdf);
    };
    const auto form = open();
    QTest::mouseClick(form->printButton, Qt::LeftButton);
    QCOMPARE(pagesBefore, 2);
    QCOMPARE(pagesAfter, 3); // a sheet each, the two keys on one page
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 3);
    for (int v = 1; v <= 2; ++v) {
        QVERIFY(pages[v - 1].contains(QStringLiteral("Вариант %1").arg(v)));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(pages[v - 1].contains(textOf(n)));
        QVERIFY(pages[2].contains(QStringLiteral("Ответы — Вариант %1").arg(v)));
    }
    QVERIFY(m_messages->texts().isEmpty());
    // Printing writes the choices to the settings file beside the data folder.
    QCOMPARE(readPrintSettings(printSettingsFilePath(m_store->dataFolder())).variants, 2);

    PrintSettings kept;
    // The second opening only reads the strip, to show that it starts where the first printing
    // left it.
    m_actions << [&](QDialog &dialog) { kept = dialog.findChild<PrintChoices *>()->settings(); };
    QTest::mouseClick(form->printButton, Qt::LeftButton);
    QCOMPARE(kept.variants, 2);
    QVERIFY(kept.shuffleQuestions);
}

void TestPrintResults::printTheSelected_data()
{
    QTest::addColumn<bool>("byKey"); // Ctrl+P in the table, or «Печать» after it closed
    QTest::addRow("after the table") << false;
    QTest::addRow("Ctrl+P in the table") << true;
}

// The questions selected in «Все вопросы» are printed alone, numbered from 1;
// once the list has changed, the old selection is no longer offered.
void TestPrintResults::printTheSelected()
{
    QFETCH(bool, byKey);
    addList(QStringLiteral("Сложение"), 4);
    const QString pdf = m_dir->filePath(QStringLiteral("selected.pdf"));
    // Runs in the preview. When the table opened it by key, the combo must already show the
    // selection. Otherwise item 1 is chosen by hand. In both cases it names 2 selected questions.
    const auto printSelected = [&](QDialog &dialog) {
        auto &preview = static_cast<QPrintPreviewDialog &>(dialog);
        auto *choices = preview.findChild<PrintChoices *>();
        if (!byKey)
            choices->questionsCombo->setCurrentIndex(1);
        QCOMPARE(choices->questionsCombo->currentText(), QStringLiteral("выбранные в «Все вопросы» (2)"));
        printPreview(preview, pdf);
    };
    m_actions << [&](QDialog &table) {
        auto *grid = table.findChild<QTableView *>(QStringLiteral("questionGrid"));
        QItemSelectionModel *selection = grid->selectionModel();
        // Rows 1 and 3 are questions 2 and 4. The first select clears any earlier selection, and
        // the second adds to it.
        selection->select(grid->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->select(grid->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (byKey) {
            // The seam takes actions from the front. The preview opens from inside the still open
            // table, so printSelected must be the next action taken.
            m_actions.prepend(printSelected);
            table.activateWindow();
            // The table window must be active before Ctrl+P is sent to its grid, or the key goes
            // elsewhere.
            QVERIFY(QTest::qWaitForWindowActive(&table));
            QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
        }
    };
    if (!byKey)
        m_actions << printSelected;
    const auto form = open();
    QTest::mouseClick(form->allQuestionsButton, Qt::LeftButton);
    if (!byKey)
        QTest::mouseClick(form->printButton, Qt::LeftButton);
    QCOMPARE(m_dialogsShown, (QStringList{"AllQuestionsDialog", "QPrintPreviewDialog"}));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    // Only questions 2 and 4 are printed, numbered from 1 on the sheet, and the key has one line
    // for each.
    QVERIFY(!pages[0].contains(textOf(1)) && !pages[0].contains(textOf(3)));
    QVERIFY(pages[0].contains(textOf(2)) && pages[0].contains(textOf(4)));
    QCOMPARE(pdfPages(pdf)[1].count(QStringLiteral(" — ")), 2);
    // Printing the table's selection by its key keeps no choice; choosing it does.
    QCOMPARE(readPrintSettings(printSettingsFilePath(m_store->dataFolder())).questions,
             byKey ? PrintSettings::Questions::All : PrintSettings::Questions::Selected);

    // A question changed since: the rows no longer name what was selected.
    Question changed;
    changed.text = QStringLiteral("Другой вопрос?");
    changed.answers = answersOf(9);
    // Changes index 1, which is question 2, one of the selected rows. After that the old selection
    // no longer matches the list.
    form->window->document().change(1, changed);
    QString offered;
    int shownItem = -1;
    m_actions << [&](QDialog &dialog) {
        auto *choices = dialog.findChild<PrintChoices *>();
        offered = choices->questionsCombo->itemText(1);
        shownItem = choices->questionsCombo->currentIndex();
    };
    QTest::mouseClick(form->printButton, Qt::LeftButton);
    // The item says nothing is selected, and the combo falls back to item 0, whatever choice was
    // kept.
    QCOMPARE(offered, QStringLiteral("выбранные в «Все вопросы» (нет выбранных)"));
    QCOMPARE(shownItem, 0);
}

// «случайные» draws that many of the list's questions, each its key line.
void TestPrintResults::printDrawnAtRandom()
{
    addList(QStringLiteral("Сложение"), 5);
    const QString pdf = m_dir->filePath(QStringLiteral("random.pdf"));
    m_actions << [&](QDialog &dialog) {
        auto &preview = static_cast<QPrintPreviewDialog &>(dialog);
        auto *choices = preview.findChild<PrintChoices *>();
        // Item 2 is the random choice. It enables the count spin, whose maximum is the list's 5
        // questions.
        choices->questionsCombo->setCurrentIndex(2);
        QVERIFY(choices->randomSpin->isEnabled());
        QCOMPARE(choices->randomSpin->maximum(), 5);
        choices->randomSpin->setValue(3);
        printPreview(preview, pdf);
    };
    const auto form = open();
    QTest::mouseClick(form->printButton, Qt::LeftButton);
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    int printed = 0;
    for (int n = 1; n <= 5; ++n)
        printed += pages[0].contains(textOf(n)) ? 1 : 0;
    // Exactly 3 of the 5 question texts are on the sheet, and the key has 3 lines.
    QCOMPARE(printed, 3);
    QCOMPARE(pages[1].count(QStringLiteral(" — ")), 3);
    const PrintSettings kept = readPrintSettings(printSettingsFilePath(m_store->dataFolder()));
    QCOMPARE(kept.questions, PrintSettings::Questions::Random);
    QCOMPARE(kept.randomCount, 3);
}

void TestPrintResults::printSettingsRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PrintSettings>("expected");
    // Every field differs from its default, so a field lost on writing or reading would show.
    PrintSettings chosen;
    chosen.questions = PrintSettings::Questions::Random;
    chosen.randomCount = 12;
    chosen.variants = 4;
    chosen.shuffleQuestions = true;
    QTest::addRow("as written") << printSettingsToBytes(chosen) << chosen;
    QTest::addRow("the defaults as written") << printSettingsToBytes(PrintSettings()) << PrintSettings();
    QTest::addRow("empty") << QByteArray() << PrintSettings();
    PrintSettings selected;
    selected.questions = PrintSettings::Questions::Selected;
    // LF line ends, padding around the key and value, lower case, and unknown or malformed lines
    // still leave Questions read as selected.
    QTest::addRow("LF, spaces, unknown keys")
        << QByteArray("[Print]\n  Questions = selected \nColour=red\njunk\n=1\n") << selected;
    // Every value here is rejected one field at a time: an unknown word, RandomCount 0, Variants
    // 31, and "yes" where a number is wanted. Each field reads as its default.
    QTest::addRow("out of range or not numbers")
        << QByteArray("Questions=some\r\nRandomCount=0\r\nVariants=31\r\nShuffleQuestions=yes\r\n") << PrintSettings();
    // Bytes that are not text read as the defaults.
    QTest::addRow("not text") << QByteArray("\x00\xFF\xFEVariants\x00=2") << PrintSettings();
}

// The file reads back as written; what is not ours, or out of range, reads as the defaults.
void TestPrintResults::printSettingsRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(PrintSettings, expected);
    QCOMPARE(printSettingsFromBytes(bytes), expected);
    const QString path = printSettingsFilePath(m_store->dataFolder());
    // The settings file lies in the same parent folder as the data folder, beside it and not
    // inside it.
    QCOMPARE(QFileInfo(path).dir(), QFileInfo(QDir::cleanPath(m_store->dataFolder())).dir()); // beside the data folder
    // init removed any earlier file, so reading now gives the defaults.
    QCOMPARE(readPrintSettings(path), PrintSettings()); // none yet
    QVERIFY(writePrintSettings(path, expected));
    QCOMPARE(readPrintSettings(path), expected);
    QVERIFY(printSettingsToBytes(expected).endsWith("\r\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte over MaxPrintSettingsFileSize is enough for the reader to give the defaults.
    file.write(QByteArray(MaxPrintSettingsFileSize + 1, 'x'));
    file.close();
    QCOMPARE(readPrintSettings(path), PrintSettings()); // too large to be ours
}

void TestPrintResults::resultsWithoutJournal_data()
{
    QTest::addColumn<QByteArray>("journal"); // empty: no file
    QTest::addColumn<QString>("note");
    // An empty journal value means no file is written at all.
    QTest::addRow("no journal") << QByteArray() << "";
    QTest::addRow("header only") << Bom + Header << "";
    // A row cut short with no line end is counted as unread and reported in the note. It still
    // leaves nothing to show.
    QTest::addRow("a torn row only") << Bom + Header + "15.12.2026;08:00:01;" << "Непрочитанных строк журнала: 1.";
}

void TestPrintResults::resultsWithoutJournal()
{
    QFETCH(QByteArray, journal);
    QFETCH(QString, note);
    // Writes the journal only when the row holds bytes, so "no journal" really has no file.
    if (!journal.isEmpty())
        writeJournal(journal);
    m_actions << [&](QDialog &dialog) {
        auto &results = static_cast<ResultsWindow &>(dialog);
        QCOMPARE(results.windowTitle(), QStringLiteral("Результаты"));
        // With nothing played, the stack shows the message page in place of the tabs, and saving
        // stays disabled.
        QCOMPARE(results.pageStack->currentWidget(), results.messageLabel);
        QVERIFY(results.messageLabel->isVisible());
        QVERIFY(results.messageLabel->text().startsWith(QStringLiteral("Ещё ничего не сыграно")));
        QCOMPARE(results.noteLabel->text(), note);
        QVERIFY(!results.saveButton->isEnabled());
        saveScreenshot(&results, QStringLiteral("ResultsWindow-empty"));
    };
    const auto form = open(); // no list at all: the results are the journal's
    QTest::mouseClick(form->resultsButton, Qt::LeftButton);
    QCOMPARE(m_dialogsShown, QStringList{"ResultsWindow"});
    QVERIFY(m_messages->texts().isEmpty());
}

void TestPrintResults::resultsShowTheJournal()
{
    // List 0, "Другой", holds one question and list 1, "Сложение", holds three. The editor is
    // switched to list 1 before the results open.
    addList(QStringLiteral("Другой"), 1);
    const int added = addList(QStringLiteral("Сложение"), 3);
    const QString other = listFileName(0), mine = listFileName(added);
    // Оля has one row on the other list. Петя has two rows at 09:10, Маша has three rows at 09:20,
    // and the last row, cut short, becomes the one unread line.
    writeJournal(Bom + Header + journalLine(other, "09:00:00", "Оля", 1, "да", 4, "победа")
                 + journalLine(mine, "09:10:00", "Петя", 1, "да", 4, "поражение")
                 + journalLine(mine, "09:10:00", "Петя", 3, "нет", 65, "поражение")
                 + journalLine(mine, "09:20:00", "Маша", 2, "нет", 6, "завершено")
                 + journalLine(mine, "09:20:00", "Маша", 3, "да", 7, "завершено")
                 + journalLine(mine, "09:20:00", "Маша", 1, "да", 8, "завершено") + "15.12.2026;09:30");
    m_actions << [&](QDialog &dialog) {
        auto &results = static_cast<ResultsWindow &>(dialog);
        QCOMPARE(results.pageStack->currentWidget(), results.resultTabs);
        QVERIFY(results.saveButton->isEnabled());
        QCOMPARE(results.noteLabel->text(), QStringLiteral("Непрочитанных строк журнала: 1."));
        QTableWidget *tasks = results.taskGrid;
        // Rows sharing date, time and pupil form one task, which gives three tasks.
        QCOMPARE(tasks->rowCount(), 3);
        const auto row = [](QTableWidget *grid, int r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->item(r, c)->text();
            return cells;
        };
        // Маша answered 2 of 3 right in 6 + 7 + 8 = 21 seconds, shown as "0:21". Newer tasks come
        // first.
        QCOMPARE(row(tasks, 0), (QStringList{"15.12.2026", "09:20:00", "Маша", "Сложение", "2 из 3", "0:21", "завершено"}));
        // Петя answered 1 of 2 right in 4 + 65 = 69 seconds, shown as "1:09".
        QCOMPARE(row(tasks, 1), (QStringList{"15.12.2026", "09:10:00", "Петя", "Сложение", "1 из 2", "1:09", "поражение"}));
        QCOMPARE(row(tasks, 2)[2], QStringLiteral("Оля"));
        saveScreenshot(&results, QStringLiteral("ResultsWindow-tasks"));
        // The questions of the editor's current list, the hardest first.
        results.resultTabs->setCurrentIndex(1);
        // The questions tab opens on the editor's current list, chosen at 964.
        QCOMPARE(results.listCombo->currentData().toString(), mine);
        QTableWidget *questions = results.questionGrid;
        QCOMPARE(questions->rowCount(), 3);
        // Columns are number, text, times asked, times wrong and share wrong. Question 2 was wrong
        // 1 time of 1 (100 %), question 3 was wrong 1 of 2 (50 %) and question 1 was wrong 0 of 2.
        QCOMPARE(row(questions, 0), (QStringList{"2", textOf(2), "1", "1", "100 %"}));
        QCOMPARE(row(questions, 1), (QStringList{"3", textOf(3), "2", "1", "50 %"}));
        QCOMPARE(row(questions, 2), (QStringList{"1", textOf(1), "2", "0", "0 %"}));
        saveScreenshot(&results, QStringLiteral("ResultsWindow-questions"));
        // Choosing the other list by its file name shows its single question, from Оля's row.
        results.listCombo->setCurrentIndex(results.listCombo->findData(other));
        QCOMPARE(questions->rowCount(), 1);
    };
    const auto form = open();
    form->chooseList(1);
    QTest::mouseClick(form->resultsButton, Qt::LeftButton);
    QCOMPARE(m_dialogsShown, QStringList{"ResultsWindow"});
}

// «Выучено»: per pupil and list, the questions answered right the last three times,
// out of the questions the list holds now; a list no longer held counts those its
// rows name.
void TestPrintResults::resultsLearned()
{
    const int added = addList(QStringLiteral("Сложение"), 3);
    const QString mine = listFileName(added);
    // Петя answered question 1 right at 09:10, 09:20 and 09:30, so it is learned. Question 2 went
    // right, wrong, right, so it is not. Маша answered question 3 only once.
    writeJournal(Bom + Header + journalLine(mine, "09:10:00", "Петя", 1, "да", 4, "завершено")
                 + journalLine(mine, "09:10:00", "Петя", 2, "да", 4, "завершено")
                 + journalLine(mine, "09:20:00", "Петя", 1, "да", 4, "завершено")
                 + journalLine(mine, "09:20:00", "Петя", 2, "нет", 4, "завершено")
                 + journalLine(mine, "09:25:00", "Маша", 3, "да", 4, "победа")
                 + journalLine(mine, "09:30:00", "Петя", 1, "да", 4, "завершено")
                 + journalLine(mine, "09:30:00", "Петя", 2, "да", 4, "завершено")
                 + journalLine(QStringLiteral("gone.vqe"), "09:40:00", "Оля", 1, "да", 4, "победа")
                 + journalLine(QStringLiteral("gone.vqe"), "09:41:00", "Оля", 1, "да", 4, "победа")
                 + journalLine(QStringLiteral("gone.vqe"), "09:42:00", "Оля", 1, "да", 4, "победа"));
    m_actions << [&](QDialog &dialog) {
        auto &results = static_cast<ResultsWindow &>(dialog);
        results.resultTabs->setCurrentIndex(4);
        QCOMPARE(results.resultTabs->tabText(4), QStringLiteral("Выучено"));
        QVERIFY(results.learnedRuleLabel->isVisible());
        QTableWidget *learned = results.learnedGrid;
        // The counts are 1 of 3 for Петя and 0 of 3 for Маша, out of the 3 questions the list
        // holds. Оля's list file is gone, so her count is out of the 1 question her rows name.
        QCOMPARE(learned->rowCount(), 3);
        const auto row = [learned](int r) {
            return QStringList{learned->item(r, 0)->text(), learned->item(r, 1)->text(), learned->item(r, 2)->text()};
        };
        QCOMPARE(row(0), (QStringList{"Петя", "Сложение", "1 из 3"}));
        QCOMPARE(row(1), (QStringList{"Маша", "Сложение", "0 из 3"}));
        QCOMPARE(row(2), (QStringList{"Оля", "Сложение", "1 из 1"}));
        // learnedTable() keeps the file name beside the list name and gives the counts as bare
        // numbers.
        QCOMPARE(results.learnedTable().at(1), (QStringList{"Петя", "Сложение", mine, "1", "3"}));
        saveScreenshot(&results, QStringLiteral("ResultsWindow-learned"));
        // The strip narrows it to one pupil, as the other tabs.
        results.pupilCombo->setCurrentIndex(results.pupilCombo->findData(QStringLiteral("Петя")));
        QCOMPARE(learned->rowCount(), 1);
        QCOMPARE(row(0), (QStringList{"Петя", "Сложение", "1 из 3"}));
    };
    const auto form = open();
    QTest::mouseClick(form->resultsButton, Qt::LeftButton);
    QCOMPARE(m_dialogsShown, QStringList{"ResultsWindow"});
}

void TestPrintResults::resultsSave_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("lead"); // the start of the file
    // The pupil " Петя" keeps its leading space and is written in quotes.
    QTest::addRow("tasks") << 0 << "tasks" << Bom + "Дата;Время;Ученик;Список;Файл;Задано;Верно;Секунды;Итог\r\n"
                                                 "15.12.2026;09:10:00;\" Петя\";Сложение;";
    // An upper-case ".CSV" counts as an extension, so nothing is appended to the name.
    QTest::addRow("questions") << 1 << "questions.CSV"
                               << Bom + "Список;Файл;Номер;Вопрос;Задан;Неверно;Доля неверных, %\r\n"
                                        "Сложение;";
}

void TestPrintResults::resultsSave()
{
    QFETCH(int, tab);
    QFETCH(QString, chosen);
    QFETCH(QByteArray, lead);
    const int added = addList(QStringLiteral("Сложение"), 3);
    // A single row, for a pupil whose name starts with a space, on question 3.
    writeJournal(Bom + Header + journalLine(listFileName(added), "09:10:00", " Петя", 3, "нет", 65, "поражение"));
    // Sets the file the seam gives back when the save window asks where to save.
    m_chosenFile = m_dir->filePath(chosen);
    // A name without a dot gets ".csv": "tasks" is written as "tasks.csv", while "questions.CSV"
    // is kept as it is.
    const QString written = chosen.contains('.') ? m_chosenFile : m_chosenFile + ".csv";
    // Removing the file first means the first save asks nothing. The only question then comes from
    // the second save.
    QFile::remove(written);
    QByteArray expected, saved;
    m_actions << [&](QDialog &dialog) {
        auto &results = static_cast<ResultsWindow &>(dialog);
        results.resultTabs->setCurrentIndex(tab);
        // The saved file must match csvTable applied to the table the window exports for the
        // current tab.
        expected = csvTable(tab == 0 ? results.tasksTable() : results.questionsTable());
        QTest::mouseClick(results.saveButton, Qt::LeftButton);
        QFile file(written);
        if (file.open(QIODevice::ReadOnly))
            saved = file.readAll();
        // Saving again over it asks first; "no" keeps the file.
        m_messages->answers << false;
        // The file is cut to its first 3 bytes, so any rewrite by the refused second save would
        // show.
        QFile::resize(written, 3);
        QTest::mouseClick(results.saveButton, Qt::LeftButton);
    };
    const auto form = open();
    QTest::mouseClick(form->resultsButton, Qt::LeftButton);
    // The one message is the overwrite question.
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY(m_messages->texts().first().contains(QStringLiteral("уже существует")));
    QCOMPARE(saved, expected);
    QVERIFY2(saved.startsWith(lead), saved.constData());
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected.left(3)); // as it was before the refused second save
    // The file has two CRLF endings: the header and the single row.
    QCOMPARE(expected.count("\r\n"), 2);
}

namespace {

// Three days of two pupils on one list: Петя answers question 1 right on the 14th
// and wrong twice with 54 on the 15th; Маша answers question 1 wrong with 56 and
// question 2 right on the 15th, and both right on the 16th.
QByteArray twoPupilsJournal(const QString &file)
{
    // The row for " Петя", with a leading space, is counted as Петя. The pupil combo then lists
    // two pupils besides "все ученики".
    return Bom + Header + answeredLine(file, "14.12.2026", "09:00:00", "Петя", 1, "верно 1", true)
           + answeredLine(file, "15.12.2026", "09:00:00", "Петя", 1, "54", false)
           + answeredLine(file, "15.12.2026", "10:00:00", " Петя", 1, "54", false)
           + answeredLine(file, "15.12.2026", "11:00:00", "Маша", 1, "56", false)
           + answeredLine(file, "15.12.2026", "11:00:00", "Маша", 2, "верно 2", true)
           + answeredLine(file, "16.12.2026", "09:00:00", "Маша", 1, "верно 1", true)
           + answeredLine(file, "16.12.2026", "09:00:00", "Маша", 2, "верно 2", true);
}

} // namespace

// The strip narrows every tab to a pupil and some days; the wrong answers tab
// tells which wrong answers were chosen and how often; the chart has a bar per day.
void TestPrintResults::resultsByPupilAndDays()
{
    const int added = addList(QStringLiteral("Сложение"), 3);
    writeJournal(twoPupilsJournal(listFileName(added)));
    m_actions << [&](QDialog &dialog) {
        auto &results = static_cast<ResultsWindow &>(dialog);
        QVERIFY(results.filterStrip->isVisible() && results.filterStrip->isEnabled());
        QCOMPARE(results.pupilCombo->count(), 3);
        QCOMPARE(results.pupilCombo->currentText(), QStringLiteral("все ученики"));
        QCOMPARE(results.pupilCombo->itemText(1), QStringLiteral("Маша"));
        QCOMPARE(results.pupilCombo->itemText(2), QStringLiteral("Петя"));
        // The date range starts at the journal's first day and ends at its last.
        QCOMPARE(results.fromDate->date(), QDate(2026, 12, 14));
        QCOMPARE(results.toDate->date(), QDate(2026, 12, 16));
        // Five tasks: Петя on the 14th and twice on the 15th, and Маша on the 15th and the 16th.
        QCOMPARE(results.taskGrid->rowCount(), 5);

        // Everyone: question 1 was answered wrong three times, 54 twice.
        results.resultTabs->setCurrentIndex(2);
        QCOMPARE(results.wrongListCombo->currentText(), QStringLiteral("Сложение"));
        QCOMPARE(results.wrongGrid->rowCount(), 1);
        // Question 1 was answered wrong three times: «54» twice, both times by Петя, and «56»
        // once, by Маша.
        QCOMPARE(rowOf(results.wrongGrid, 0),
                 (QStringList{"1", textOf(1), "3", QStringLiteral("«54» — 2 раза, «56» — 1 раз")}));
        saveScreenshot(&results, QStringLiteral("ResultsWindow-wrong"));
        QVERIFY2(clippedCaptions(results.filterStrip).isEmpty(), qPrintable(clippedCaptions(results.filterStrip).join('\n')));
        const QSize size = results.size();
        results.resize(results.minimumSize()); // as narrow as it goes: the strip still whole
        // A zero wait lets the resize and its layout pass run before the captions are checked.
        QTest::qWait(0);
        QVERIFY2(clippedCaptions(results.filterStrip).isEmpty(), qPrintable(clippedCaptions(results.filterStrip).join('\n')));
        QVERIFY(results.filterStrip->width() >= results.filterStrip->minimumSizeHint().width());
        results.resize(size);

        // One pupil: her tasks, her wrong answers, her days.
        results.pupilCombo->setCurrentIndex(1);
        QCOMPARE(results.taskGrid->rowCount(), 2);
        for (int r = 0; r < 2; ++r)
            QCOMPARE(results.taskGrid->item(r, 2)->text(), QStringLiteral("Маша"));
        QCOMPARE(rowOf(results.wrongGrid, 0)[3], QStringLiteral("«56» — 1 раз"));
        // Маша's days: 2 answered and 1 right on the 15th, 2 answered and 2 right on the 16th.
        QCOMPARE(results.shareChart->days(),
                 (QList<DayShare>{{QDate(2026, 12, 15), 2, 1}, {QDate(2026, 12, 16), 2, 2}}));
        QVERIFY(results.shareChart->caption().startsWith(QStringLiteral("Маша, список «Сложение»")));
        results.resultTabs->setCurrentIndex(3);
        QCOMPARE(results.chartListCombo->currentText(), QStringLiteral("Сложение"));
        saveScreenshot(&results, QStringLiteral("ResultsWindow-chart"));

        // Some days: Петя's first day alone, then all days again.
        results.pupilCombo->setCurrentIndex(2);
        // Petя alone up to the 14th gives one task, no wrong answers and a single day with 1 of 1
        // right.
        results.toDate->setDate(QDate(2026, 12, 14));
        QCOMPARE(results.taskGrid->rowCount(), 1);
        QCOMPARE(results.wrongGrid->rowCount(), 0);
        QCOMPARE(results.shareChart->days(), (QList<DayShare>{{QDate(2026, 12, 14), 1, 1}}));
        // Moving the start past the end pulls the end along, so the range becomes just the 15th,
        // with 2 answered and none right.
        results.fromDate->setDate(QDate(2026, 12, 15)); // the range never turns backwards
        QCOMPARE(results.toDate->date(), QDate(2026, 12, 15));
        QCOMPARE(results.shareChart->days(), (QList<DayShare>{{QDate(2026, 12, 15), 2, 0}}));
        QTest::mouseClick(results.allDaysButton, Qt::LeftButton);
        QCOMPARE(results.fromDate->date(), QDate(2026, 12, 14));
        QCOMPARE(results.toDate->date(), QDate(2026, 12, 16));
        QCOMPARE(results.taskGrid->rowCount(), 3);
        results.questionGrid->sortItems(0);
        // For Петя over all days, question 1 was asked 3 times and wrong 2 times, and 2 of 3 shows
        // as 67 %.
        QCOMPARE(rowOf(results.questionGrid, 0), (QStringList{"1", textOf(1), "3", "2", "67 %"}));
        // A long school term: the dates thin out so that none touches another.
        QList<DayShare> term;
        // Ninety days of 10 answers each, with day % 11 right. The chart is only saved as a
        // screenshot and not compared.
        for (int day = 0; day < 90; ++day)
            term.append({QDate(2026, 9, 1).addDays(day), 10, day % 11});
        ShareChart chart;
        chart.setFont(results.font());
        chart.resize(results.shareChart->size());
        chart.setDays(term, QStringLiteral("Все ученики, список «Сложение»: доля верных ответов по дням"));
        saveScreenshot(&chart, QStringLiteral("ShareChart-term"));
        // Another list chosen on any tab is chosen on all of them.
        results.chartListCombo->setCurrentIndex(0);
        QCOMPARE(results.listCombo->currentIndex(), 0);
    };
    const auto form = open();
    QTest::mouseClick(form->resultsButton, Qt::LeftButton);
    QCOMPARE(m_dialogsShown, QStringList{"ResultsWindow"});
}

void TestPrintResults::resultsSaveTheNewTabs_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QByteArray>("expected");
    // Each wrong answer has a row with its count, more frequent first. FILE is replaced with the
    // list's file name before comparing.
    QTest::addRow("wrong answers") << 2
                                   << Bom + "Список;Файл;Номер;Вопрос;Неверный ответ;Сколько раз\r\n"
                                            "Сложение;FILE;1;Вопрос номер 1?;54;2\r\n"
                                            "Сложение;FILE;1;Вопрос номер 1?;56;1\r\n";
    // For all pupils, the 15th had 4 answers (two from Петя, two from Маша), 1 of them right,
    // which is 25 %.
    QTest::addRow("days") << 3
                          << Bom + "Ученик;Список;Файл;Дата;Отвечено;Верно;Доля верных, %\r\n"
                                   "все ученики;Сложение;FILE;14.12.2026;1;1;100\r\n"
                                   "все ученики;Сложение;FILE;15.12.2026;4;1;25\r\n"
                                   "все ученики;Сложение;FILE;16.12.2026;2;2;100\r\n";
}

void TestPrintResults::resultsSaveTheNewTabs()
{
    QFETCH(int, tab);
    QFETCH(QByteArray, expected);
    const int added = addList(QStringLiteral("Сложение"), 3);
    writeJournal(twoPupilsJournal(listFileName(added)));
    m_chosenFile = m_dir->filePath(QStringLiteral("table.csv"));
    QFile::remove(m_chosenFile);
    m_actions << [&](QDialog &dialog) {
        auto &results = static_cast<ResultsWindow &>(dialog);
        results.resultTabs->setCurrentIndex(tab);
        QTest::mouseClick(results.saveButton, Qt::LeftButton);
    };
    const auto form = open();
    // Selects list 0, the only list here, so the tabs open on it.
    form->chooseList(0);
    QTest::mouseClick(form->resultsButton, Qt::LeftButton);
    QFile file(m_chosenFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // replace changes expected in place, putting the list's file name where FILE stands before the
    // two texts are compared.
    QCOMPARE(QString::fromUtf8(file.readAll()), QString::fromUtf8(expected.replace("FILE", listFileName(added).toUtf8())));
}

QTEST_MAIN(TestPrintResults)
#include "tst_printresults.moc"
