// Every input of tests/data/regressions/ that once crashed, hung or ran away with
// memory in a reader, read again by that reader. The file name says which:
//   bmp-*        decodeBmp              (a BMP image inside a list file)
//   bmpfile-*    decodeBmpFile          (a ".bmp"/".dib" file of picture import)
//   list-*       every list-file reader (checkFileFormat ... loadQuestions, addQuestion)
//                and the editor's (the index, texts on demand, a streamed save);
//                refused means loadQuestions and the streamed save refused it
//   registry-*   refreshFileList        (the registry file of a data folder)
//   picture-*    loadPicture            (picture import; the extension picks the decoder)
//   options-*    loadSettings           (the settings file)
// A reader may refuse the input with VelmoError; it must not crash or hang
// (the sanitizer build also checks every read and allocation). An input whose
// name ends in "-refused" must be refused.
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include "store/ListFileStream.h"
#include "store/ListStore.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include "picture/PictureImport.h"
#include "pupil/PupilSettings.h"

namespace {

const QString RegressionFolder = QStringLiteral(VELMO_TEST_DATA_DIR "/regressions/");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs one reader; a refusal is a fine outcome, anything else thrown is not.
// Gives whether the reader refused the input.
template <typename F>
bool survives(F &&read)
{
    try {
        read();
        return false;
    } catch (const VelmoError &e) {
        qInfo("refused: %s", qPrintable(e.message()));
        return true;
    }
}

} // namespace

class TestRegressions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readersSurvive_data();
    void readersSurvive();

private:
    bool readList(const QString &path);
    void readRegistry(const QByteArray &bytes);

    QTemporaryDir m_dir;
    MessageRecorder m_messages;
};

void TestRegressions::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestRegressions::readersSurvive_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = QDir(RegressionFolder).entryList(QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << name;
}

// Gives whether the whole load and the editor's streamed save both refused the file.
bool TestRegressions::readList(const QString &path)
{
    ListStore store(m_dir.path());
    survives([&] {
        checkFileFormat(path);
        ListInfo info;
        readListInfo(path, info);
        store.addFileInfo(path, info);
    });
    if (store.fileList().isEmpty())
        return true;
    int count = 0;
    survives([&] { count = store.getQuestionCount(0); });
    for (int n = -1; n <= std::max(count, 0); ++n) {
        Question question;
        survives([&] { store.readQuestion(0, n, question); });
    }
    QList<Question> questions;
    const bool refused = survives([&] { store.loadQuestions(0, questions); });
    // The editor's way, on a copy: the index, the texts of every other question, a save.
    const QString streamed = path + QStringLiteral(".streamed");
    QFile::remove(streamed);
    QFile::copy(path, streamed);
    const bool streamRefused = survives([&] {
        QList<ListQuestion> listed = readListIndex(streamed);
        for (int n = 0; n < listed.size(); n += 2)
            readListHead(streamed, listed[n], n);
        streamSaveQuestions(streamed, store.fileList().first().info, listed);
    });
    Question added;
    added.text = QStringLiteral("?");
    added.answers = {QStringLiteral("a")};
    survives([&] { store.addQuestion(0, added); });
    return refused && streamRefused;
}

void TestRegressions::readRegistry(const QByteArray &bytes)
{
    const QString folder = m_dir.path() + QStringLiteral("/data/");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    ListStore lists(folder);
    lists.createList({QStringLiteral("one"), QString()});
    lists.createList({QStringLiteral("two"), QString()});
    writeAll(folder + QLatin1String(FileListName), bytes);
    ListStore store(folder);
    survives([&] { (void)store.refreshFileList(true); });
    for (const ListEntry &entry : store.fileList())
        QVERIFY2(entry.fileName.startsWith(folder), qPrintable(entry.fileName));
}

void TestRegressions::readersSurvive()
{
    QFETCH(QString, file);
    const QByteArray bytes = readAll(RegressionFolder + file);
    const bool mustRefuse = QFileInfo(file).completeBaseName().endsWith(QLatin1String("-refused"));
    bool refused = false;
    const QString kind = file.section(QLatin1Char('-'), 0, 0);
    // Each copy keeps the name's extension, which picture import goes by.
    const QString copy = m_dir.path() + QLatin1Char('/') + file;
    writeAll(copy, bytes);
    if (kind == QLatin1String("bmp")) {
        refused = survives([&] { decodeBmp(bytes); });
    } else if (kind == QLatin1String("bmpfile")) {
        refused = survives([&] { decodeBmpFile(bytes); });
    } else if (kind == QLatin1String("list")) {
        refused = readList(copy);
    } else if (kind == QLatin1String("registry")) {
        readRegistry(bytes);
    } else if (kind == QLatin1String("picture")) {
        QImage picture;
        refused = survives([&] { loadPicture(copy, picture); });
        if (!picture.isNull())
            QVERIFY(picture.width() <= MaxPictureWidth && picture.height() <= MaxPictureHeight);
    } else if (kind == QLatin1String("options")) {
        const SettingsFolder folder{m_dir.path() + QLatin1Char('/')};
        writeAll(settingsFilePath(folder), bytes);
        PupilSettings options;
        loadSettings(folder, options);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown kind of regression input: ") + file));
    }
    if (mustRefuse)
        QVERIFY(refused);
}

QTEST_MAIN(TestRegressions)
#include "tst_regressions.moc"
