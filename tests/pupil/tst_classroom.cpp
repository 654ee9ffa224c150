// The classroom settings file beside "VlmOpt.dat": its text, defaults for what is
// missing or not understood, the bound on its size, and failed saves.
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "pupil/ClassroomSettings.h"
#include "pupil/PupilSettings.h"
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

void WriteFile(const QString &Path, const QByteArray &Bytes)
{
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(Bytes), Bytes.size());
}

QByteArray ReadFile(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ClassroomSettings Settings(bool Continue, const QString &Name, bool ReadAloud)
{
    ClassroomSettings settings;
    settings.continueAfterWrong = Continue;
    settings.pupilName = Name;
    settings.readAloud = ReadAloud;
    return settings;
}

} // namespace

Q_DECLARE_METATYPE(ClassroomSettings)

class TestClassroom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Folder = SettingsFolder::ofProgram();
        QVERIFY(!Folder.path.isEmpty());
        QVERIFY(classroomFilePath(Folder).endsWith(QStringLiteral("/Kestrovik/Velmo/1.1/VlmClass.ini")));
    }
    void init()
    {
        QFile::remove(classroomFilePath(Folder));
        SafeWriteFaults() = TSafeWriteFaults();
    }

    void defaultsGiveTheOriginalBehaviour()
    {
        const ClassroomSettings settings;
        QVERIFY(!settings.continueAfterWrong);
        QVERIFY(settings.pupilName.isEmpty());
        QVERIFY(!settings.readAloud);
        TMessageRecorder recorder;
        ClassroomSettings loaded = Settings(true, QStringLiteral("x"), true);
        loadClassroom(Folder, loaded); // no file: the defaults, and no file is made
        QCOMPARE(loaded, ClassroomSettings());
        QVERIFY(!QFile::exists(classroomFilePath(Folder)));
        QVERIFY(recorder.Texts().isEmpty());
    }

    void fileText()
    {
        const QByteArray text = classroomToBytes(Settings(true, QStringLiteral("Маша Петрова"), false));
        QCOMPARE(text, QStringLiteral("[Classroom]\r\nContinueAfterWrong=1\r\nPupilName=Маша Петрова\r\n"
                                      "ReadAloud=0\r\n")
                           .toUtf8());
    }

    void readFile_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<ClassroomSettings>("expected");
        const ClassroomSettings all = Settings(true, QStringLiteral("Ваня"), true);
        QTest::addRow("saved text") << classroomToBytes(all) << all;
        QTest::addRow("LF line ends and a byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Classroom]\nReadAloud=1\nContinueAfterWrong=1\nPupilName=Ваня\n") << all;
        QTest::addRow("empty file") << QByteArray() << ClassroomSettings();
        QTest::addRow("unknown keys and values skipped")
            << QByteArray("Colour=red\nContinueAfterWrong=yes\nReadAloud=2\n=1\ngarbage\n") << ClassroomSettings();
        QTest::addRow("binary bytes") << QByteArray("\0\1\2\xff\xfe=\n\r", 8) << ClassroomSettings();
        QTest::addRow("name cleaned on reading")
            << QByteArray("PupilName=  Аня\tБ  \r\n") << Settings(false, QStringLiteral("Аня Б"), false);
        QTest::addRow("name cut to 50 characters")
            << (QByteArray("PupilName=") + QString(60, u'Я').toUtf8())
            << Settings(false, QString(MaxPupilNameLength, u'Я'), false);
    }
    void readFile()
    {
        QFETCH(QByteArray, stored);
        QFETCH(ClassroomSettings, expected);
        WriteFile(classroomFilePath(Folder), stored);
        TMessageRecorder recorder;
        ClassroomSettings loaded;
        loadClassroom(Folder, loaded);
        QCOMPARE(loaded, expected);
        QVERIFY(recorder.Texts().isEmpty());
    }

    // A file too large to be ours is refused before it is read, with one warning.
    void oversizedFileGivesDefaults()
    {
        WriteFile(classroomFilePath(Folder), "ContinueAfterWrong=1\n" + QByteArray(MaxClassroomFileSize, ' '));
        TMessageRecorder recorder;
        ClassroomSettings loaded;
        loadClassroom(Folder, loaded);
        QCOMPARE(loaded, ClassroomSettings());
        QCOMPARE(recorder.Texts().size(), 1);
        QVERIFY(recorder.Texts()[0].startsWith(QStringLiteral("Невозможно прочитать файл настроек класса")));
    }

    void saveAndLoad()
    {
        const ClassroomSettings saved = Settings(true, QStringLiteral("Петя \"Пушкин\"; 2 класс"), true);
        TMessageRecorder recorder;
        QVERIFY(saveClassroom(Folder, saved));
        ClassroomSettings loaded;
        loadClassroom(Folder, loaded);
        QCOMPARE(loaded, saved);
        QVERIFY(recorder.Texts().isEmpty());
    }

    void failedSaveKeepsOldFile()
    {
        const QByteArray old = classroomToBytes(Settings(false, QStringLiteral("Оля"), false));
        WriteFile(classroomFilePath(Folder), old);
        SafeWriteFaults().FailRename = true;
        TMessageRecorder recorder;
        QVERIFY(!saveClassroom(Folder, Settings(true, QStringLiteral("Коля"), true)));
        QCOMPARE(recorder.Texts(), QStringList{QStringLiteral("Невозможно сохранить настройки класса.")});
        QCOMPARE(ReadFile(classroomFilePath(Folder)), old);
    }

private:
    SettingsFolder Folder; // the program's settings folder
};

QTEST_MAIN(TestClassroom)
#include "tst_classroom.moc"
