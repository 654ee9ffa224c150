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

    // The text as QSettings writes it, its lines ended by CRLF: a name that QSettings
    // would read otherwise stands in quotes, with \ before a quote or a backslash.
    void fileText_data()
    {
        QTest::addColumn<ClassroomSettings>("settings");
        QTest::addColumn<QString>("text");
        QTest::addRow("Russian name") << Settings(true, QStringLiteral("Маша Петрова"), false)
                                      << "[Classroom]\r\nContinueAfterWrong=1\r\nPupilName=Маша Петрова\r\nReadAloud=0\r\n";
        QTest::addRow("defaults") << ClassroomSettings()
                                  << "[Classroom]\r\nContinueAfterWrong=0\r\nPupilName=\r\nReadAloud=0\r\n";
        QTest::addRow("quotes and a semicolon")
            << Settings(false, QStringLiteral("Петя \"Пушкин\"; 2 класс"), true)
            << "[Classroom]\r\nContinueAfterWrong=0\r\nPupilName=\"Петя \\\"Пушкин\\\"; 2 класс\"\r\nReadAloud=1\r\n";
        QTest::addRow("comma") << Settings(false, QStringLiteral("Иванов, Петя"), false)
                               << "[Classroom]\r\nContinueAfterWrong=0\r\nPupilName=\"Иванов, Петя\"\r\nReadAloud=0\r\n";
        QTest::addRow("backslash") << Settings(false, QStringLiteral("5\\Б"), false)
                                   << "[Classroom]\r\nContinueAfterWrong=0\r\nPupilName=5\\\\Б\r\nReadAloud=0\r\n";
    }
    void fileText()
    {
        QFETCH(ClassroomSettings, settings);
        QFETCH(QString, text);
        QCOMPARE(QString::fromUtf8(classroomToBytes(settings)), text);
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
        QTest::addRow("keys before any section, [Classroom] after them")
            << QByteArray("PupilName=Оля\nReadAloud=1\n[Classroom]\nPupilName=Ваня\nReadAloud=x\nContinueAfterWrong=1\n")
            << all;
        QTest::addRow("flags with spaces around") << QByteArray("[Classroom]\nContinueAfterWrong = 1 \nReadAloud= 1\n")
                                                  << Settings(true, QString(), true);
        QTest::addRow("flags as lists or empty") << QByteArray("[Classroom]\nContinueAfterWrong=1,0\nReadAloud=\n")
                                                 << ClassroomSettings();
        QTest::addRow("keys of another section") << QByteArray("[Other]\nReadAloud=1\nPupilName=Вова\n")
                                                 << Settings(false, QStringLiteral("Вова"), true);
        QTest::addRow("[Classroom] before another section")
            << QByteArray("[Classroom]\nPupilName=Ваня\n[Other]\nPupilName=Вова\nContinueAfterWrong=1\n")
            << Settings(true, QStringLiteral("Ваня"), false);
        // A name with a comma, as the program wrote it before names were quoted.
        QTest::addRow("comma in a name written without quotes")
            << QByteArray("[Classroom]\r\nContinueAfterWrong=0\r\nPupilName=Иванов, Петя\r\nReadAloud=0\r\n")
            << Settings(false, QStringLiteral("Иванов, Петя"), false);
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

    // What the program writes, it reads back whatever the name holds.
    void namesReadBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("comma") << QStringLiteral("Иванов, Петя");
        QTest::addRow("commas, quotes, semicolons") << QStringLiteral("\"А\", \"Б\"; В, Г");
        QTest::addRow("backslashes") << QStringLiteral("5\\Б \\n \\x41");
        QTest::addRow("starts with @") << QStringLiteral("@Variant(Маша)");
        QTest::addRow("equals sign and brackets") << QStringLiteral("[a]=b #c");
        QTest::addRow("percent") << QStringLiteral("100% Оля");
        QTest::addRow("letters beyond Russian") << QStringLiteral("Zoë Ünal 李");
    }
    void namesReadBack()
    {
        QFETCH(QString, name);
        TMessageRecorder recorder;
        QVERIFY(saveClassroom(Folder, Settings(false, name, true)));
        ClassroomSettings loaded;
        loadClassroom(Folder, loaded);
        QCOMPARE(loaded, Settings(false, name, true));
        QVERIFY(recorder.Texts().isEmpty());
    }

    // Names the program wrote without quotes before QSettings read the file, which
    // QSettings reads otherwise: a quote is dropped, and a ";" begins a comment.
    void unquotedNamesQSettingsReadsOtherwise_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("quotes") << QStringLiteral("Петя \"Пушкин\"");
        QTest::addRow("semicolon") << QStringLiteral("Петя; 2 класс");
    }
    void unquotedNamesQSettingsReadsOtherwise()
    {
        QFETCH(QString, name);
        WriteFile(classroomFilePath(Folder), "[Classroom]\r\nPupilName=" + name.toUtf8() + "\r\n");
        ClassroomSettings loaded;
        loadClassroom(Folder, loaded);
        QEXPECT_FAIL("", "QSettings takes quotes and \";\" in an INI value for its own syntax", Continue);
        QCOMPARE(loaded.pupilName, name);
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
