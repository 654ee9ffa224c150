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
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"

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

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PutFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QImage Stripes(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelColor(x, y, QColor((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    return picture;
}

// What the report window showed.
struct TShownReport
{
    QString Title;
    QString Summary;
    QString Text;
    bool ReadOnly = false;
    bool Selectable = false;
    QString Copied;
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
    SceneArtwork FArtwork;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TListStore> FStore;
    std::unique_ptr<TMessageRecorder> FMessages;
    QList<TShownReport> FReports;                   // the report windows shown, in order
    QList<FileDialogRequest::Mode> FDialogKinds;  // the file dialogs asked for
    QStringList FDialogTitles;                      // and their captions
    QString FChosen;                                // what the file dialogs give
    ModalHandler FOldModal;
    FileDialogHandler FOldFile;

    std::unique_ptr<EditorControls> Open();
};

void TestTextRoundTrip::initTestCase()
{
    FArtwork.load();
}

void TestTextRoundTrip::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    FStore = std::make_unique<TListStore>(FDir->filePath(QStringLiteral("data")));
    QVERIFY(QDir().mkpath(FStore->DataFolder()));
    FMessages = std::make_unique<TMessageRecorder>();
    FReports.clear();
    FDialogKinds.clear();
    FDialogTitles.clear();
    FChosen.clear();
    FOldModal = setModalHandler([this](QDialog &dialog) {
        auto *form = qobject_cast<TextReportDialog *>(&dialog);
        QVERIFY(form);
        SaveScreenshot(form, QStringLiteral("TextReportDialog-%1").arg(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-')));
        TShownReport shown{form->windowTitle(), form->summaryLabel->text(), form->reportView->toPlainText(),
                           form->reportView->isReadOnly(),
                           form->reportView->textInteractionFlags().testFlags(Qt::TextSelectableByMouse
                                                                             | Qt::TextSelectableByKeyboard),
                           QString()};
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(form->copyButton, Qt::LeftButton);
        shown.Copied = QGuiApplication::clipboard()->text();
        FReports << shown;
        QTest::mouseClick(form->closeButton, Qt::LeftButton);
    });
    FOldFile = setFileDialogHandler([this](const FileDialogRequest &request) {
        FDialogKinds << request.mode;
        FDialogTitles << request.title;
        return FChosen;
    });
}

void TestTextRoundTrip::cleanup()
{
    setModalHandler(FOldModal);
    setFileDialogHandler(FOldFile);
    FMessages.reset();
    FStore.reset();
    FDir.reset();
}

std::unique_ptr<EditorControls> TestTextRoundTrip::Open()
{
    *FStore = TListStore(FStore->DataFolder());
    auto form = std::make_unique<EditorControls>(*FStore, FArtwork);
    form->window->show();
    return form;
}

void TestTextRoundTrip::textButton()
{
    auto empty = Open();
    QCOMPARE(empty->textButton->text(), QStringLiteral("Текст"));
    QCOMPARE(empty->textButton->parentWidget(), empty->toolStrip);
    QVERIFY(empty->textButton->isEnabled());
    QCOMPARE(empty->textButton->menu(), empty->textMenu);
    QCOMPARE(empty->exportTextAction->text(), QStringLiteral("Экспорт в текст…"));
    QCOMPARE(empty->importTextAction->text(), QStringLiteral("Импорт из текста…"));
    QVERIFY(!empty->exportTextAction->isEnabled()); // no list to write out
    QVERIFY(empty->importTextAction->isEnabled());
    QVERIFY2(ClippedCaptions(empty->window).isEmpty(), qPrintable(ClippedCaptions(empty->window).join(u'\n')));
    empty.reset(); // one editor at a time

    FStore->CreateList({QStringLiteral("Список"), QString()});
    const auto form = Open();
    QVERIFY(form->exportTextAction->isEnabled());
    SaveScreenshot(form->window, QStringLiteral("EditorWindow-text"));
    form->textMenu->popup(form->textButton->mapToGlobal(QPoint(0, 0)));
    SaveScreenshot(form->textMenu, QStringLiteral("EditorWindow-text-menu"));
    form->textMenu->hide();
}

// Export asks for a folder, import for a source file.
void TestTextRoundTrip::textDialogs()
{
    FStore->CreateList({QStringLiteral("Список"), QString()});
    const auto form = Open();
    QList<FileDialogRequest> asked;
    setFileDialogHandler([&asked](const FileDialogRequest &request) {
        asked << request;
        return QString(); // cancelled
    });
    form->exportTextAction->trigger();
    form->importTextAction->trigger();
    QCOMPARE(asked.size(), 2);
    const std::unique_ptr<QFileDialog> folder = makeFileDialog(form->window, asked.at(0));
    QCOMPARE(folder->fileMode(), QFileDialog::Directory);
    QCOMPARE(folder->acceptMode(), QFileDialog::AcceptOpen);
    QVERIFY(folder->testOption(QFileDialog::ShowDirsOnly));
    const std::unique_ptr<QFileDialog> source = makeFileDialog(form->window, asked.at(1));
    QCOMPARE(source->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(source->nameFilters(), (QStringList{QStringLiteral("Текстовые источники списков (*.txt)"),
                                                 QStringLiteral("Все файлы (*)")}));
    QVERIFY(FMessages->Texts().isEmpty());
}

void TestTextRoundTrip::exportWritesSourceThatBuildsBack()
{
    FStore->CreateList({QStringLiteral("Дроби 1/2 и ../3"), QStringLiteral("Строка один.\r\n  Отступ.")});
    TVQuery pictured;
    pictured.Text = QStringLiteral("Что нарисовано?");
    pictured.Answers = QStringList{QStringLiteral("полосы"), QStringLiteral(" круги"), QStringLiteral("ничего")};
    pictured.DefPicture = false;
    pictured.Picture = Stripes(123, 77);
    TVQuery plain;
    plain.Text = QStringLiteral("Сколько будет 2 + 2?");
    plain.Answers = QStringList{QStringLiteral("4"), QStringLiteral("5")};
    FStore->SaveQuestions(0, {plain, pictured});
    const QString folder = FDir->filePath(QStringLiteral("text"));
    QVERIFY(QDir().mkpath(folder));
    FChosen = folder;

    const auto form = Open();
    form->exportTextAction->trigger();
    QCOMPARE(FDialogKinds, QList<FileDialogRequest::Mode>{FileDialogRequest::Folder});
    QCOMPARE(FDialogTitles, QStringList{QStringLiteral("Папка для файла «Дроби 1_2 и .._3.txt» и картинок к нему")});
    QCOMPARE(FMessages->Texts(), QStringList());
    // Named after the list, with nothing of its name taken for a path.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("Дроби 1_2 и .._3-02.bmp"), QStringLiteral("Дроби 1_2 и .._3.txt")}));
    // Finished: where the files went, each path ready to be copied.
    QCOMPARE(FReports.size(), 1);
    const QString where = QDir::toNativeSeparators(folder);
    QCOMPARE(FReports.first().Title, QStringLiteral("Экспорт в текст"));
    QCOMPARE(FReports.first().Summary,
             QStringLiteral("Список «Дроби 1/2 и ../3» записан в папку %1: текст списка — файл «Дроби 1_2 и .._3.txt», "
                            "картинки вопросов (1) — файлы рядом с ним. Из текста список снова собирает «Импорт из текста…».")
                 .arg(where));
    const QStringList paths{QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("Дроби 1_2 и .._3.txt"))),
                            QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("Дроби 1_2 и .._3-02.bmp")))};
    QCOMPARE(FReports.first().Text, paths.join(u'\n'));
    QCOMPARE(FReports.first().Copied, paths.join(u'\n'));

    TSourceReport report;
    TSourceList source = ReadListSource(QDir(folder).filePath(QStringLiteral("Дроби 1_2 и .._3.txt")), report);
    CheckListSource(source, report, FArtwork);
    QVERIFY2(!report.HasErrors(), qPrintable(report.Lines().join(u'\n')));
    QCOMPARE(source.Info.Name, QStringLiteral("Дроби 1/2 и ../3"));
    QCOMPARE(source.Info.Comment, QStringLiteral("Строка один.\r\n  Отступ."));
    QList<TVQuery> stored;
    LoadQuestionsFrom(FStore->ListEntry(0).FileName, stored);
    QCOMPARE(SourceQueries(source), stored);
}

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
    FStore->CreateList({QStringLiteral("Счёт"), QString()});
    const QString folder = FDir->filePath(QStringLiteral("text"));
    const QString source = QDir(folder).filePath(QStringLiteral("Счёт.txt"));
    PutFile(QDir(folder).filePath(QStringLiteral("заметки.txt")), "notes");
    if (taken)
        PutFile(source, "a teacher's own text");
    FChosen = folder;
    FMessages->Answers << answer;

    const auto form = Open();
    form->exportTextAction->trigger();
    const QStringList asked = taken ? QStringList{QStringLiteral("В папке %1 уже есть файлы с теми же именами: "
                                                                 "Счёт.txt.\r\nЗаменить их?")
                                                      .arg(QDir::toNativeSeparators(folder))}
                                    : QStringList();
    QCOMPARE(FMessages->Texts(), asked);
    QCOMPARE(Bytes(source).startsWith("# "), written);
    QCOMPARE(FReports.size(), written ? 1 : 0); // told where the files went only when they were written
    QCOMPARE(Bytes(QDir(folder).filePath(QStringLiteral("заметки.txt"))), QByteArray("notes"));
}

void TestTextRoundTrip::import_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("summary");  // empty: no window
    QTest::addColumn<QStringList>("lines");

    QTest::addRow("good source") << QByteArray("name: Новый\ncomment: Для проверки.\n\n? Что это?\n= кот\n- пёс\npicture: cat.bmp\n")
                                 << true << QString() << QStringList();
    QTest::addRow("look-alikes replaced with a warning")
        << QByteArray("name: Счёт\n? Сколько будет 5 − 3?\n= 2\n- 8\n") << true
        << QStringLiteral("Список «Счёт» импортирован (вопросов: 1). Предупреждения:")
        << QStringList{QStringLiteral("source.txt:2: предупреждение: заменены знаки без кодировки Windows-1251: «−» на «-»")};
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
    FStore->CreateList({QStringLiteral("Свой"), QString()});
    const QString folder = FDir->filePath(QStringLiteral("text"));
    PutFile(QDir(folder).filePath(QStringLiteral("source.txt")), source);
    QVERIFY(Stripes(60, 40).save(QDir(folder).filePath(QStringLiteral("cat.bmp")), "BMP"));
    FChosen = QDir(folder).filePath(QStringLiteral("source.txt"));

    const auto form = Open();
    form->importTextAction->trigger();
    QCOMPARE(FDialogKinds, QList<FileDialogRequest::Mode>{FileDialogRequest::Open});
    QCOMPARE(FMessages->Texts(), QStringList());
    QCOMPARE(form->listCombo->count(), imported ? 2 : 1);
    QCOMPARE(FStore->FileList().size(), imported ? 2 : 1);
    QCOMPARE(QDir(FStore->DataFolder()).entryList({QStringLiteral("*.vqe")}).size(), imported ? 2 : 1);
    if (imported) {
        QCOMPARE(form->listCombo->currentIndex(), 1);
        TSourceReport report;
        TSourceList built = ReadListSource(FChosen, report);
        CheckListSource(built, report, FArtwork);
        QList<TVQuery> stored;
        LoadQuestionsFrom(FStore->ListEntry(1).FileName, stored);
        QCOMPARE(stored, SourceQueries(built));
        QCOMPARE(FStore->ListEntry(1).Info.Name, built.Info.Name);
        QCOMPARE(form->questionCountLabel->text(), QStringLiteral("Кол-во вопросов: %1").arg(stored.size()));
    }
    if (summary.isEmpty()) {
        QCOMPARE(FReports.size(), 0);
        return;
    }
    QCOMPARE(FReports.size(), 1);
    const TShownReport &shown = FReports.first();
    QCOMPARE(shown.Title, QStringLiteral("Импорт из текста"));
    QCOMPARE(shown.Summary, summary);
    QCOMPARE(shown.Text, lines.join(u'\n'));
    QVERIFY(shown.ReadOnly && shown.Selectable);
    QCOMPARE(shown.Copied, lines.join(u'\n'));
}

// A list whose questions cannot be written is not left behind empty.
void TestTextRoundTrip::failedImportLeavesNoList()
{
    FStore->CreateList({QStringLiteral("Свой"), QString()});
    const QString folder = FDir->filePath(QStringLiteral("text"));
    PutFile(QDir(folder).filePath(QStringLiteral("source.txt")), "name: Новый\n? Что это?\n= кот\n- пёс\npicture: big.bmp\n");
    QVERIFY(Stripes(240, 150).save(QDir(folder).filePath(QStringLiteral("big.bmp")), "BMP")); // two chunks
    FChosen = QDir(folder).filePath(QStringLiteral("source.txt"));
    const auto form = Open();
    const QStringList filesBefore = QDir(FStore->DataFolder()).entryList(QDir::Files);
    const QByteArray registryBefore = Bytes(FStore->DataFolder() + QLatin1String(FileListName));

    SafeWriteFaults().FailWrite = 2; // the list file is created whole, its questions fail
    form->importTextAction->trigger();
    SafeWriteFaults() = TSafeWriteFaults();

    QCOMPARE(FMessages->Texts().size(), 1);
    QVERIFY2(FMessages->Texts().constFirst().startsWith(QStringLiteral("Невозможно записать файл")),
             qPrintable(FMessages->Texts().constFirst()));
    QCOMPARE(FStore->FileList().size(), 1);
    QCOMPARE(form->listCombo->count(), 1);
    QCOMPARE(form->listCombo->currentIndex(), 0);
    QCOMPARE(QDir(FStore->DataFolder()).entryList(QDir::Files), filesBefore);
    QCOMPARE(Bytes(FStore->DataFolder() + QLatin1String(FileListName)), registryBefore);
    QCOMPARE(FReports.size(), 0);
}

QTEST_MAIN(TestTextRoundTrip)
#include "tst_textroundtrip.moc"
