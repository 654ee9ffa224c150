// The settings file: its byte layout, defaults, short and long files, failed
// saves, and the memory of recently asked questions.
#include "PupilFixture.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "pupil/PupilSettings.h"
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using fixture::writeFile;

// The record a first start writes: question count 3, hidden answers on, repeat on, then every
// memory entry free with each byte FreeByte, which loads back as -1 in both fields. It is one
// record long, 3 + AskedCount * AskedEntrySize bytes.
QByteArray defaultBytes()
{
    return QByteArray("\x03\x01\x01", 3) + QByteArray(AskedCount * AskedEntrySize, char(FreeByte));
}

// A record whose fields and every memory entry differ, to catch swapped offsets.
QByteArray patternBytes(quint8 qCount)
{
    // Zero-filled so that each memory entry's upper bytes are 0. Entry k then reads,
    // little-endian, listIndex k and questionIndex 100 + k, and no two fields hold the same value.
    QByteArray bytes(SettingsRecordSize, '\0');
    bytes[0] = char(qCount);
    // hideAnswers 0 differs from its default of 1, so a record read as defaults would show here.
    bytes[1] = 0;
    bytes[2] = 1;
    for (int k = 0; k < AskedCount; ++k) {
        // Offset 3 + 8k is the low byte of entry k's listIndex. The low byte of its questionIndex
        // is four bytes further on.
        bytes[3 + 8 * k] = char(k);          // listIndex = k
        bytes[3 + 8 * k + 4] = char(100 + k); // QuestionIndex = 100 + k
    }
    return bytes;
}

} // namespace

// Covers loading, saving and the byte layout of the settings record, and the add, match and drop
// rules of the asked-question memory. Each test starts with no settings file and no injected write
// faults.
class TestPupilSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The folder must end with '/', since settingsFilePath appends the file name directly
        // after it.
        folder = SettingsFolder::ofProgram();
        QVERIFY(!folder.path.isEmpty());
        QVERIFY(QDir(folder.path).exists());
        QVERIFY(folder.path.endsWith(u'/'));
        QVERIFY(settingsFilePath(folder).endsWith(QStringLiteral("/Kestrovik/Velmo/1.1/VlmOpt.dat")));
    }
    void init()
    {
        // Removes the file and resets the fault switches, so a failRename set by one data row
        // cannot reach the next test.
        QFile::remove(settingsFilePath(folder));
        safeWriteFaults() = SafeWriteFaults();
    }

    // questionCount is set to 9 first, so the check proves that loading overwrote it with the
    // default 3 rather than leaving it.
    void firstStartWritesDefaults()
    {
        MessageRecorder recorder;
        PupilSettings opt;
        opt.questionCount = 9;
        loadSettings(folder, opt);
        QCOMPARE(opt.questionCount, quint8(3));
        QCOMPARE(opt.hideAnswers, quint8(1));
        QCOMPARE(opt.repeatWrong, quint8(1));
        for (const AskedQuestion &entry : opt.asked) {
            QCOMPARE(entry.listIndex, -1);
            QCOMPARE(entry.questionIndex, -1);
        }
        // With no file present, loadSettings writes the defaults at once, byte for byte.
        QCOMPARE(fixture::fileBytes(settingsFilePath(folder)), defaultBytes());
        // A first start is not an error and shows no message.
        QVERIFY(recorder.texts().isEmpty());
    }

    void loadFile_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<quint8>("qcount");
        QTest::addColumn<QByteArray>("afterLoad"); // the file right after loadSettings

        // Each row gives the stored bytes, the question count loadSettings should yield, and the
        // file's bytes right after loading. A valid record leaves the file untouched.
        QTest::addRow("exact record") << patternBytes(5) << quint8(5) << patternBytes(5);
        QTest::addRow("count 4 not offered by the dialog") << patternBytes(4) << quint8(4) << patternBytes(4);
        QTest::addRow("count 1, the least") << patternBytes(1) << quint8(1) << patternBytes(1);
        QTest::addRow("count 10, the most") << patternBytes(10) << quint8(10) << patternBytes(10);
        // A count no task can have reads as the default; the file stays as it is until saved.
        QTest::addRow("count 0: default") << patternBytes(0) << quint8(3) << patternBytes(0);
        QTest::addRow("count 11: default") << patternBytes(11) << quint8(3) << patternBytes(11);
        QTest::addRow("count 255: default") << patternBytes(255) << quint8(3) << patternBytes(255);
        // One byte short of the record, the whole file is rejected, as settingsFromBytes rejects
        // 162 bytes. The file is rewritten with the defaults.
        QTest::addRow("162 bytes: defaults, rewritten") << patternBytes(5).left(162) << quint8(3) << defaultBytes();
        QTest::addRow("empty file: defaults") << QByteArray() << quint8(3) << defaultBytes();
        const QByteArray longer = patternBytes(8) + QByteArray(37, 'x');
        // The 37 extra bytes are ignored on load and left in the file. The first 163 bytes give
        // the count 8.
        QTest::addRow("200 bytes: first 163 used") << longer << quint8(8) << longer;
    }
    void loadFile()
    {
        QFETCH(QByteArray, stored);
        QFETCH(quint8, qcount);
        QFETCH(QByteArray, afterLoad);
        writeFile(settingsFilePath(folder), stored);
        MessageRecorder recorder;
        PupilSettings opt;
        loadSettings(folder, opt);
        QCOMPARE(opt.questionCount, qcount);
        QCOMPARE(fixture::fileBytes(settingsFilePath(folder)), afterLoad);
        QVERIFY(recorder.texts().isEmpty());
        // The next save writes exactly the record.
        saveSettings(folder, opt);
        // Whatever was stored, the next save is exactly one record long. A longer file is cut
        // back, and an out-of-range count is written as the 3 it was read as.
        QCOMPARE(fixture::fileBytes(settingsFilePath(folder)).size(), SettingsRecordSize);
        QCOMPARE(fixture::fileBytes(settingsFilePath(folder)), settingsToBytes(opt));
    }

    void recordLayoutIsLittleEndian()
    {
        PupilSettings opt;
        opt.questionCount = 10;
        opt.hideAnswers = 0;
        opt.repeatWrong = 1;
        // Worked bytes: 0x01020304 is stored as 04 03 02 01 and -2 as fe ff ff ff (two's
        // complement), both low byte first.
        opt.asked[0] = {0x01020304, -2};
        opt.asked[19] = {7, 0x7fffffff};
        const QByteArray bytes = settingsToBytes(opt);
        QCOMPARE(bytes.size(), 163);
        QCOMPARE(bytes.left(3), QByteArray("\x0a\x00\x01", 3));
        QCOMPARE(bytes.mid(3, 8), QByteArray("\x04\x03\x02\x01\xfe\xff\xff\xff", 8));
        // asked[1] was never set, so it keeps the free value -1, which is eight 0xff bytes.
        QCOMPARE(bytes.mid(11, 8), QByteArray(8, char(0xff)));
        // Entry 19 starts at 3 + 19 * 8 = 155. 0x7fffffff is stored as ff ff ff 7f.
        QCOMPARE(bytes.mid(155, 8), QByteArray("\x07\x00\x00\x00\xff\xff\xff\x7f", 8));

        PupilSettings back;
        QVERIFY(settingsFromBytes(bytes, back));
        QCOMPARE(settingsToBytes(back), bytes);
        // The 163-byte record survives a round trip, and one byte less is refused.
        QVERIFY(!settingsFromBytes(bytes.left(162), back));
    }

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addRow("rename fails") << "rename";
        QTest::addRow("file write-protected") << "readOnly";
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(QString, failure);
        writeFile(settingsFilePath(folder), patternBytes(5));
        // The permissions are kept so they can be restored, or init could not remove a
        // write-protected file for the next test.
        const QFile::Permissions writable = QFile::permissions(settingsFilePath(folder));
        if (failure == "rename")
            safeWriteFaults().failRename = true;
        else
            QVERIFY(QFile::setPermissions(settingsFilePath(folder), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        MessageRecorder recorder;
        PupilSettings opt;
        // A default record differs from patternBytes(5), so any overwrite would show in the final
        // comparison.
        saveSettings(folder, opt);
        saveSettings(folder, opt); // every save warns again
        // Restored before the checks, so a failing QCOMPARE still leaves a writable file behind.
        QFile::setPermissions(settingsFilePath(folder), writable);
        const QString warning = QStringLiteral("Невозможно перезаписать файл настроек.");
        // The same warning is shown once for each of the two saves.
        QCOMPARE(recorder.texts(), (QStringList{warning, warning}));
        QCOMPARE(fixture::fileBytes(settingsFilePath(folder)), patternBytes(5));
    }

    void noSettingsFolder()
    {
        MessageRecorder recorder;
        PupilSettings opt;
        opt.questionCount = 8;
        // A default-constructed SettingsFolder names no folder. Loading still gives the defaults,
        // and its attempt to write them yields the single "cannot save" message.
        loadSettings(SettingsFolder(), opt); // defaults, whose save is refused
        QCOMPARE(opt.questionCount, quint8(3));
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Невозможно сохранить настройки.")});
        // Nothing was written into the program's real folder either.
        QVERIFY(!QFile::exists(settingsFilePath(folder)));
    }

    void askedMemory()
    {
        // Value-initialised entries are free, which is (-1, -1), since a free entry is the one
        // thing that matches (-1, -1).
        AskedQuestions asked{};
        QVERIFY(isNotAsked(0, 0, asked));
        QVERIFY(!isNotAsked(-1, -1, asked)); // a free entry matches only (-1, -1)
        // 21 pushes of (1, 0) to (1, 20) into 20 slots: each push shifts the older entries down
        // one, so the first push drops out.
        for (int q = 0; q < AskedCount + 1; ++q)
            addAsked(1, q, asked);
        // The oldest of 21 pushes fell out; the newest is last.
        QVERIFY(isNotAsked(1, 0, asked));
        QVERIFY(!isNotAsked(1, 1, asked));
        QVERIFY(!isNotAsked(1, 20, asked));
        QVERIFY(isNotAsked(2, 20, asked)); // both fields must match
        // The oldest surviving push, q = 1, now sits in slot 0, and the newest, q = 20, in slot
        // 19.
        QCOMPARE(asked[0].questionIndex, 1);
        QCOMPARE(asked[19].questionIndex, 20);
    }

private:
    SettingsFolder folder; // the program's settings folder
};

// The settings tests create no widgets, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestPupilSettings)
#include "tst_pupilsettings.moc"
