// Every input of tests/data/regressions/ that once crashed, hung or ran away with
// memory in a reader, read again by that reader. The file name says which:
//   bmp-*        DecodeBmp              (a BMP image inside a list file)
//   bmpfile-*    DecodeBmpFile          (a ".bmp"/".dib" file of picture import)
//   list-*       every list-file reader (CheckFileFormat ... LoadQuestions, AddQuestion)
//                and the editor's (the index, texts on demand, a streamed save);
//                refused means LoadQuestions and the streamed save refused it
//   registry-*   RefreshFileList        (the registry file of a data folder)
//   picture-*    LoadPicture            (picture import; the extension picks the decoder)
//   options-*    loadSettings           (the settings file)
// A reader may refuse the input with EVelmoError; it must not crash or hang
// (the sanitizer build also checks every read and allocation). An input whose
// name ends in "-refused" must be refused.
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include "store/ListFileStream.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include "picture/GrUtils.h"
#include "pupil/PupilSettings.h"

namespace {

const QString RegressionFolder = QStringLiteral(VELMO_TEST_DATA_DIR "/regressions/");

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs one reader; a refusal is a fine outcome, anything else thrown is not.
// Gives whether the reader refused the input.
template <typename F>
bool Survives(F &&read)
{
    try {
        read();
        return false;
    } catch (const EVelmoError &e) {
        qInfo("refused: %s", qPrintable(e.Message()));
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
    bool ReadList(const QString &path);
    void ReadRegistry(const QByteArray &bytes);

    QTemporaryDir FDir;
    TMessageRecorder FMessages;
};

void TestRegressions::initTestCase()
{
    QVERIFY(FDir.isValid());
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
bool TestRegressions::ReadList(const QString &path)
{
    TListStore store(FDir.path());
    Survives([&] {
        CheckFileFormat(path);
        TListInfo info;
        ReadListInfo(path, info);
        store.AddFileInfo(path, info);
    });
    if (store.FileList().isEmpty())
        return true;
    int count = 0;
    Survives([&] { count = store.GetQuestionCount(0); });
    for (int n = -1; n <= std::max(count, 0); ++n) {
        TVQuery query;
        Survives([&] { store.ReadQuestion(0, n, query); });
    }
    QList<TVQuery> questions;
    const bool refused = Survives([&] { store.LoadQuestions(0, questions); });
    // The editor's way, on a copy: the index, the texts of every other question, a save.
    const QString streamed = path + QStringLiteral(".streamed");
    QFile::remove(streamed);
    QFile::copy(path, streamed);
    const bool streamRefused = Survives([&] {
        QList<TListQuestion> listed = ReadListIndex(streamed);
        for (int n = 0; n < listed.size(); n += 2)
            ReadListHead(streamed, listed[n], n);
        StreamSaveQuestions(streamed, store.FileList().first().Info, listed);
    });
    TVQuery added;
    added.Text = QStringLiteral("?");
    added.Answers = {QStringLiteral("a")};
    Survives([&] { store.AddQuestion(0, added); });
    return refused && streamRefused;
}

void TestRegressions::ReadRegistry(const QByteArray &bytes)
{
    const QString folder = FDir.path() + QStringLiteral("/data/");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    TListStore lists(folder);
    lists.CreateList({QStringLiteral("one"), QString()});
    lists.CreateList({QStringLiteral("two"), QString()});
    WriteAll(folder + QLatin1String(FileListName), bytes);
    TListStore store(folder);
    Survives([&] { (void)store.RefreshFileList(true); });
    for (const TEdtFileInfo &entry : store.FileList())
        QVERIFY2(entry.FileName.startsWith(folder), qPrintable(entry.FileName));
}

void TestRegressions::readersSurvive()
{
    QFETCH(QString, file);
    const QByteArray bytes = ReadAll(RegressionFolder + file);
    const bool mustRefuse = QFileInfo(file).completeBaseName().endsWith(QLatin1String("-refused"));
    bool refused = false;
    const QString kind = file.section(QLatin1Char('-'), 0, 0);
    // Each copy keeps the name's extension, which picture import goes by.
    const QString copy = FDir.path() + QLatin1Char('/') + file;
    WriteAll(copy, bytes);
    if (kind == QLatin1String("bmp")) {
        refused = Survives([&] { DecodeBmp(bytes); });
    } else if (kind == QLatin1String("bmpfile")) {
        refused = Survives([&] { DecodeBmpFile(bytes); });
    } else if (kind == QLatin1String("list")) {
        refused = ReadList(copy);
    } else if (kind == QLatin1String("registry")) {
        ReadRegistry(bytes);
    } else if (kind == QLatin1String("picture")) {
        QImage picture;
        refused = Survives([&] { LoadPicture(copy, picture); });
        if (!picture.isNull())
            QVERIFY(picture.width() <= MaxPictureWidth && picture.height() <= MaxPictureHeight);
    } else if (kind == QLatin1String("options")) {
        const SettingsFolder Folder{FDir.path() + QLatin1Char('/')};
        WriteAll(settingsFilePath(Folder), bytes);
        PupilSettings options;
        loadSettings(Folder, options);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown kind of regression input: ") + file));
    }
    if (mustRefuse)
        QVERIFY(refused);
}

QTEST_MAIN(TestRegressions)
#include "tst_regressions.moc"
