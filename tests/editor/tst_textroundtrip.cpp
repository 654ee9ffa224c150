// The editor's «Текст» button: the selected list written out as a list source with
// its pictures, and a list built from a source into the data folder, its messages
// shown in a window whose text can be selected and copied.
#include "WindowChecks.h"
#include "EditorControls.h"
#include "editor/EditorWindow.h"
#include "editor/Modal.h"
#include "editor/TextReportDialog.h"
#include "listsource/ListSource.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "scene/QuestionScene.h"
#include "store/ListStore.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one; exportAsksBeforeReplacing relies on this when no source file was ever written.
QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, so tests can drop files into a folder that does not yet exist. A
// failed QVERIFY or QCOMPARE here returns only from this helper; the failure is recorded, but the
// calling test keeps running.
void putFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Each pixel's colour comes from its coordinates, so the picture is not one flat colour. For
// example, pixel (2, 3) gets (14, 39, 6): 2·7, 3·13 and 2·3, each taken modulo 256.
QImage stripes(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelColor(x, y, QColor((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    return picture;
}

// What the report window showed.
struct ShownReport
{
    // The report dialog's window title, so export and import reports can be told apart.
    QString title;
    QString summary;
    QString text;
    // Taken from the report view when the dialog is shown. import() requires both this and
    // selectable, so the messages can be selected but not edited.
    bool readOnly = false;
    bool selectable = false;
    // Clipboard text after the dialog's copy button is pressed. The clipboard is cleared first, so
    // this holds only what that button put there.
    QString copied;
};

} // namespace

class TestTextRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void textButton();
    void textDialogs();
    void exportWritesSourceThatBuildsBack();
    void exportAsksBeforeReplacing_data();
    void exportAsksBeforeReplacing();
    void import_data();
    void import();
    void failedImportLeavesNoList();

private:
    // Loaded once for the whole run. It is handed to every editor and to checkListSource, so both
    // check pictures against the same artwork.
    SceneArtwork m_artwork;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ListStore> m_store;
    std::unique_ptr<MessageRecorder> m_messages;
    QList<ShownReport> m_reports;                   // the report windows shown, in order
    QList<FileDialogRequest::Mode> m_dialogKinds;  // the file dialogs asked for
    QStringList m_dialogTitles;                      // and their captions
    QString m_chosen;                                // what the file dialogs give
    // The handlers that were in place before init, kept so that cleanup can put them back.
    ModalHandler m_oldModal;
    FileDialogHandler m_oldFile;

    // Builds an editor on m_store and shows its window; the caller owns it.
    std::unique_ptr<EditorControls> open();
};

void TestTextRoundTrip::initTestCase()
{
    m_artwork.load();
}

// Every test starts from its own temporary folder with a "data" subfolder for the store, and with
// nothing recorded from earlier tests.
void TestTextRoundTrip::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<ListStore>(m_dir->filePath(QStringLiteral("data")));
    QVERIFY(QDir().mkpath(m_store->dataFolder()));
    m_messages = std::make_unique<MessageRecorder>();
    m_reports.clear();
    m_dialogKinds.clear();
    m_dialogTitles.clear();
    m_chosen.clear();
    // Stands in for showing a modal dialog. It accepts only a TextReportDialog, records what it
    // displays, presses Copy, then Close, so the report never waits for a user.
    m_oldModal = setModalHandler([this](QDialog &dialog) {
        auto *form = qobject_cast<TextReportDialog *>(&dialog);
        QVERIFY(form);
        // The screenshot name carries the data row tag with spaces turned into dashes, so each
        // import row gets its own file. For example, "errors keep the list out" becomes
        // "TextReportDialog-errors-keep-the-list-out".
        saveScreenshot(form, QStringLiteral("TextReportDialog-%1").arg(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-')));
        ShownReport shown{form->windowTitle(), form->summaryLabel->text(), form->reportView->toPlainText(),
                           form->reportView->isReadOnly(),
                           form->reportView->textInteractionFlags().testFlags(Qt::TextSelectableByMouse
                                                                             | Qt::TextSelectableByKeyboard),
                           QString()};
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(form->copyButton, Qt::LeftButton);
        shown.copied = QGuiApplication::clipboard()->text();
        m_reports << shown;
        QTest::mouseClick(form->closeButton, Qt::LeftButton);
    });
    // Records the kind and caption of every file dialog asked for and answers with m_chosen. An
    // empty m_chosen (the state after init) acts as a cancelled dialog.
    m_oldFile = setFileDialogHandler([this](const FileDialogRequest &request) {
        m_dialogKinds << request.mode;
        m_dialogTitles << request.title;
        return m_chosen;
    });
}

// Restores the saved handlers first, then releases the store before the temporary directory, which
// deletes the folder the store points at.
void TestTextRoundTrip::cleanup()
{
    setModalHandler(m_oldModal);
    setFileDialogHandler(m_oldFile);
    m_messages.reset();
    m_store.reset();
    m_dir.reset();
}

// Replaces the store with one built afresh from the same folder. The editor then starts from a
// store that carries no in-memory state from earlier calls in the test.
std::unique_ptr<EditorControls> TestTextRoundTrip::open()
{
    *m_store = ListStore(m_store->dataFolder());
    auto form = std::make_unique<EditorControls>(*m_store, m_artwork);
    form->window->show();
    return form;
}

// Checks the Текст button and its menu first with no list at all, then with one list. Export is
// enabled only once there is a list to write.
void TestTextRoundTrip::textButton()
{
    auto empty = open();
    QCOMPARE(empty->textButton->text(), QStringLiteral("Текст"));
    QCOMPARE(empty->textButton->parentWidget(), empty->toolStrip);
    QVERIFY(empty->textButton->isEnabled());
    QCOMPARE(empty->textButton->menu(), empty->textMenu);
    QCOMPARE(empty->exportTextAction->text(), QStringLiteral("Экспорт в текст…"));
    QCOMPARE(empty->importTextAction->text(), QStringLiteral("Импорт из текста…"));
    QVERIFY(!empty->exportTextAction->isEnabled()); // no list to write out
    QVERIFY(empty->importTextAction->isEnabled());
    QVERIFY2(clippedCaptions(empty->window).isEmpty(), qPrintable(clippedCaptions(empty->window).join(u'\n')));
    empty.reset(); // one editor at a time

    m_store->createList({QStringLiteral("Список"), QString()});
    const auto form = open();
    QVERIFY(form->exportTextAction->isEnabled());
    saveScreenshot(form->window, QStringLiteral("EditorWindow-text"));
    // Opens the menu at the button's top-left corner only long enough to take a screenshot, then
    // hides it.
    form->textMenu->popup(form->textButton->mapToGlobal(QPoint(0, 0)));
    saveScreenshot(form->textMenu, QStringLiteral("EditorWindow-text-menu"));
    form->textMenu->hide();
}

// Export asks for a folder, import for a source file.
void TestTextRoundTrip::textDialogs()
{
    m_store->createList({QStringLiteral("Список"), QString()});
    const auto form = open();
    QList<FileDialogRequest> asked;
    // Replaces the handler set in init for this test only; cleanup still restores the one saved
    // before init.
    setFileDialogHandler([&asked](const FileDialogRequest &request) {
        asked << request;
        return QString(); // cancelled
    });
    form->exportTextAction->trigger();
    form->importTextAction->trigger();
    QCOMPARE(asked.size(), 2);
    // Builds the real QFileDialog each request would show, so the checks see what a user would get
    // rather than just the request fields.
    const std::unique_ptr<QFileDialog> folder = makeFileDialog(form->window, asked.at(0));
    QCOMPARE(folder->fileMode(), QFileDialog::Directory);
    QCOMPARE(folder->acceptMode(), QFileDialog::AcceptOpen);
    QVERIFY(folder->testOption(QFileDialog::ShowDirsOnly));
    const std::unique_ptr<QFileDialog> source = makeFileDialog(form->window, asked.at(1));
    QCOMPARE(source->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(source->nameFilters(), (QStringList{QStringLiteral("Текстовые источники списков (*.txt)"),
                                                 QStringLiteral("Все файлы (*)")}));
    // Cancelling either dialog shows no message.
    QVERIFY(m_messages->texts().isEmpty());
}

void TestTextRoundTrip::exportWritesSourceThatBuildsBack()
{
    // The name contains "/" and "..", and the comment contains CRLF and leading spaces. These
    // check that the file name is made safe while the name and comment themselves come back
    // unchanged.
    m_store->createList({QStringLiteral("Дроби 1/2 и ../3"), QStringLiteral("Строка один.\r\n  Отступ.")});
    Question pictured;
    pictured.text = QStringLiteral("Что нарисовано?");
    // The leading space in " круги" must survive the round trip through the text source.
    pictured.answers = QStringList{QStringLiteral("полосы"), QStringLiteral(" круги"), QStringLiteral("ничего")};
    pictured.defPicture = false;
    pictured.picture = stripes(123, 77);
    Question plain;
    plain.text = QStringLiteral("Сколько будет 2 + 2?");
    plain.answers = QStringList{QStringLiteral("4"), QStringLiteral("5")};
    // The plain question is saved first and the pictured one second, which is why the picture file
    // is suffixed "-02".
    m_store->saveQuestions(0, {plain, pictured});
    const QString folder = m_dir->filePath(QStringLiteral("text"));
    QVERIFY(QDir().mkpath(folder));
    m_chosen = folder;

    const auto form = open();
    form->exportTextAction->trigger();
    QCOMPARE(m_dialogKinds, QList<FileDialogRequest::Mode>{FileDialogRequest::Folder});
    // In the file name each "/" becomes "_", while "." is kept, so "../3" turns into ".._3" and
    // names no other folder.
    QCOMPARE(m_dialogTitles, QStringList{QStringLiteral("Папка для файла «Дроби 1_2 и .._3.txt» и картинок к нему")});
    QCOMPARE(m_messages->texts(), QStringList());
    // Named after the list, with nothing of its name taken for a path.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("Дроби 1_2 и .._3-02.bmp"), QStringLiteral("Дроби 1_2 и .._3.txt")}));
    // Finished: where the files went, each path ready to be copied.
    QCOMPARE(m_reports.size(), 1);
    const QString where = QDir::toNativeSeparators(folder);
    QCOMPARE(m_reports.first().title, QStringLiteral("Экспорт в текст"));
    QCOMPARE(m_reports.first().summary,
             QStringLiteral("Список «Дроби 1/2 и ../3» записан в папку %1: текст списка — файл «Дроби 1_2 и .._3.txt», "
                            "картинки вопросов (1) — файлы рядом с ним. Из текста список снова собирает «Импорт из текста…».")
                 .arg(where));
    const QStringList paths{QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("Дроби 1_2 и .._3.txt"))),
                            QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("Дроби 1_2 и .._3-02.bmp")))};
    QCOMPARE(m_reports.first().text, paths.join(u'\n'));
    QCOMPARE(m_reports.first().copied, paths.join(u'\n'));

    // The exported source is read back and checked against the same artwork. Its questions must
    // then equal those stored in the list's own file.
    SourceReport report;
    SourceList source = readListSource(QDir(folder).filePath(QStringLiteral("Дроби 1_2 и .._3.txt")), report);
    checkListSource(source, report, m_artwork);
    QVERIFY2(!report.hasErrors(), qPrintable(report.lines().join(u'\n')));
    QCOMPARE(source.info.name, QStringLiteral("Дроби 1/2 и ../3"));
    QCOMPARE(source.info.comment, QStringLiteral("Строка один.\r\n  Отступ."));
    QList<Question> stored;
    loadQuestionsFrom(m_store->listEntry(0).fileName, stored);
    QCOMPARE(sourceQuestions(source), stored);
}

// taken: a "Счёт.txt" already sits in the chosen folder. answer: the reply queued for the replace
// question. written: whether the export must then write the source and report it.
void TestTextRoundTrip::exportAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("written");
    QTest::addRow("new folder, no question") << false << false << true;
    QTest::addRow("taken, replaced") << true << true << true;
    QTest::addRow("taken, kept") << true << false << false;
}

void TestTextRoundTrip::exportAsksBeforeReplacing()
{
    QFETCH(bool, taken);
    QFETCH(bool, answer);
    QFETCH(bool, written);
    m_store->createList({QStringLiteral("Счёт"), QString()});
    const QString folder = m_dir->filePath(QStringLiteral("text"));
    const QString source = QDir(folder).filePath(QStringLiteral("Счёт.txt"));
    // An unrelated file with a different name. Every row checks that it is left untouched, so only
    // same-named files are ever replaced.
    putFile(QDir(folder).filePath(QStringLiteral("заметки.txt")), "notes");
    if (taken)
        putFile(source, "a teacher's own text");
    m_chosen = folder;
    // Queued for the recorder to return when the replace question is asked; rows where nothing is
    // taken never consume it.
    m_messages->answers << answer;

    const auto form = open();
    form->exportTextAction->trigger();
    const QStringList asked = taken ? QStringList{QStringLiteral("В папке %1 уже есть файлы с теми же именами: "
                                                                 "Счёт.txt.\r\nЗаменить их?")
                                                      .arg(QDir::toNativeSeparators(folder))}
                                    : QStringList();
    QCOMPARE(m_messages->texts(), asked);
    // A freshly written source starts with "# ", while the old file does not. In the "new folder"
    // row no file existed before, so an empty read would give false.
    QCOMPARE(bytes(source).startsWith("# "), written);
    QCOMPARE(m_reports.size(), written ? 1 : 0); // told where the files went only when they were written
    QCOMPARE(bytes(QDir(folder).filePath(QStringLiteral("заметки.txt"))), QByteArray("notes"));
}

// One row per source text. An empty summary means that no report window may appear at all.
void TestTextRoundTrip::import_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("summary");  // empty: no window
    QTest::addColumn<QStringList>("lines");

    // A clean source imports without any window. Its cat.bmp is created by import() next to
    // source.txt.
    QTest::addRow("good source") << QByteArray("name: Новый\ncomment: Для проверки.\n\n? Что это?\n= кот\n- пёс\npicture: cat.bmp\n")
                                 << true << QString() << QStringList();
    QTest::addRow("look-alikes replaced with a warning")
        << QByteArray("name: Счёт\n? Сколько будет 5 − 3?\n= 2\n- 8\n") << true
        << QStringLiteral("Список «Счёт» импортирован (вопросов: 1). Предупреждения:")
        << QStringList{QStringLiteral("source.txt:2: предупреждение: заменены знаки без кодировки Windows-1251: «−» на «-»")};
    // Three separate errors, each reported with its line: a duplicate answer, a question with no
    // correct answer, and a missing picture file.
    QTest::addRow("errors keep the list out")
        << QByteArray("name: Плохой\n? Вопрос\n= 1\n- 1\n\n? Второй\n- 2\npicture: none.bmp\n") << false
        << QStringLiteral("Список не импортирован: источник «source.txt» нужно исправить (ошибок: 3). "
                          "В каждой строке ниже — имя файла, номер строки источника и что не так.")
        << QStringList{QStringLiteral("source.txt:4: ответ «1» уже есть в строке 3"),
                       QStringLiteral("source.txt:6: нет правильного ответа: у вопроса должна быть строка «= ...»"),
                       QStringLiteral("source.txt:8: файл картинки не найден: «none.bmp»")};
    // Saved in Windows-1251: the first line it trips on says so, and nothing after it
    // is read (its answers would only seem to stand before any question).
    QTest::addRow("not in UTF-8")
        << QByteArray("name: \xD1\xF7\xB8\xF2\n? \xD1\xEA\xEE\xEB\xFC\xEA\xEE?\n= 12\n- 11\n- 13\n") << false
        << QStringLiteral("Список не импортирован: источник «source.txt» нужно исправить (ошибок: 1). "
                          "В каждой строке ниже — имя файла, номер строки источника и что не так.")
        << QStringList{QStringLiteral("source.txt:1: строка не в кодировке UTF-8: источник списка должен быть "
                                      "сохранён в кодировке UTF-8, дальше файл не читается")};
}

void TestTextRoundTrip::import()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, imported);
    QFETCH(QString, summary);
    QFETCH(QStringList, lines);
    // One list already exists, so a successful import makes a second one at index 1. That is why
    // the counts below are 2 against 1.
    m_store->createList({QStringLiteral("Свой"), QString()});
    const QString folder = m_dir->filePath(QStringLiteral("text"));
    putFile(QDir(folder).filePath(QStringLiteral("source.txt")), source);
    QVERIFY(stripes(60, 40).save(QDir(folder).filePath(QStringLiteral("cat.bmp")), "BMP"));
    m_chosen = QDir(folder).filePath(QStringLiteral("source.txt"));

    const auto form = open();
    form->importTextAction->trigger();
    QCOMPARE(m_dialogKinds, QList<FileDialogRequest::Mode>{FileDialogRequest::Open});
    QCOMPARE(m_messages->texts(), QStringList());
    QCOMPARE(form->listCombo->count(), imported ? 2 : 1);
    QCOMPARE(m_store->fileList().size(), imported ? 2 : 1);
    // Counting .vqe files in the data folder catches a list file left on disk even when the
    // registry does not name it.
    QCOMPARE(QDir(m_store->dataFolder()).entryList({QStringLiteral("*.vqe")}).size(), imported ? 2 : 1);
    if (imported) {
        QCOMPARE(form->listCombo->currentIndex(), 1);
        SourceReport report;
        // Reads the chosen source again independently, so what the import stored can be compared
        // with what the source describes.
        SourceList built = readListSource(m_chosen, report);
        checkListSource(built, report, m_artwork);
        QList<Question> stored;
        loadQuestionsFrom(m_store->listEntry(1).fileName, stored);
        QCOMPARE(stored, sourceQuestions(built));
        QCOMPARE(m_store->listEntry(1).info.name, built.info.name);
        // The question counter must already show the new list, matching its stored questions.
        QCOMPARE(form->questionCountLabel->text(), QStringLiteral("Кол-во вопросов: %1").arg(stored.size()));
    }
    if (summary.isEmpty()) {
        QCOMPARE(m_reports.size(), 0);
        return;
    }
    QCOMPARE(m_reports.size(), 1);
    const ShownReport &shown = m_reports.first();
    QCOMPARE(shown.title, QStringLiteral("Импорт из текста"));
    QCOMPARE(shown.summary, summary);
    QCOMPARE(shown.text, lines.join(u'\n'));
    // The message view must allow selection by mouse and keyboard without allowing edits.
    QVERIFY(shown.readOnly && shown.selectable);
    QCOMPARE(shown.copied, lines.join(u'\n'));
}

// A list whose questions cannot be written is not left behind empty.
void TestTextRoundTrip::failedImportLeavesNoList()
{
    m_store->createList({QStringLiteral("Свой"), QString()});
    const QString folder = m_dir->filePath(QStringLiteral("text"));
    putFile(QDir(folder).filePath(QStringLiteral("source.txt")), "name: Новый\n? Что это?\n= кот\n- пёс\npicture: big.bmp\n");
    // A 240×150 picture makes the list file need more than one write, so failing the second write
    // hits the questions part.
    QVERIFY(stripes(240, 150).save(QDir(folder).filePath(QStringLiteral("big.bmp")), "BMP")); // two chunks
    m_chosen = QDir(folder).filePath(QStringLiteral("source.txt"));
    const auto form = open();
    const QStringList filesBefore = QDir(m_store->dataFolder()).entryList(QDir::Files);
    // The registry's bytes before the import; a failed import must leave them exactly as they
    // were.
    const QByteArray registryBefore = bytes(m_store->dataFolder() + QLatin1String(FileListName));

    safeWriteFaults().failWrite = 2; // the list file is created whole, its questions fail
    form->importTextAction->trigger();
    // Clears the fault at once, so no later write in this test or in cleanup fails.
    safeWriteFaults() = SafeWriteFaults();

    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY2(m_messages->texts().constFirst().startsWith(QStringLiteral("Невозможно записать файл")),
             qPrintable(m_messages->texts().constFirst()));
    QCOMPARE(m_store->fileList().size(), 1);
    QCOMPARE(form->listCombo->count(), 1);
    QCOMPARE(form->listCombo->currentIndex(), 0);
    // The data folder's file listing and the registry must be exactly as before, so no
    // half-written or empty list remains.
    QCOMPARE(QDir(m_store->dataFolder()).entryList(QDir::Files), filesBefore);
    QCOMPARE(bytes(m_store->dataFolder() + QLatin1String(FileListName)), registryBefore);
    QCOMPARE(m_reports.size(), 0);
}

// Provides main() and runs every private slot of TestTextRoundTrip, with init and cleanup around
// each test function.
QTEST_MAIN(TestTextRoundTrip)
#include "tst_textroundtrip.moc"
