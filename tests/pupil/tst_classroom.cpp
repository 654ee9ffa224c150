// The classroom settings file beside "VlmOpt.dat": its text, defaults for what is
// missing or not understood, the bound on its size, and failed saves.
#include "PupilFixture.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "pupil/ClassroomSettings.h"
#include "pupil/PupilSettings.h"
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using fixture::writeFile;

// Sets only the two flags and the name; every other member, such as questionChoice, keeps its
// default, so rows built here differ from ClassroomSettings() only in these three fields.
ClassroomSettings makeSettings(bool continueAfterWrong, const QString &name, bool readAloud)
{
    ClassroomSettings settings;
    settings.continueAfterWrong = continueAfterWrong;
    settings.pupilName = name;
    settings.readAloud = readAloud;
    return settings;
}

} // namespace

// Registers ClassroomSettings with Qt's meta-type system so that the QTest data columns below can
// hold it; each QCOMPARE of two settings uses its operator==.
Q_DECLARE_METATYPE(ClassroomSettings)

class TestClassroom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The folder is resolved once and shared by every test, which reads and writes the real
        // classroom file inside it.
        folder = SettingsFolder::ofProgram();
        QVERIFY(!folder.path.isEmpty());
        QVERIFY(classroomFilePath(folder).endsWith(QStringLiteral("/Kestrovik/Velmo/1.1/VlmClass.ini")));
    }
    void init()
    {
        // Runs before each test: removing the file keeps any test from seeing another's file, and
        // resetting the write faults undoes the failRename set in failedSaveKeepsOldFile.
        QFile::remove(classroomFilePath(folder));
        safeWriteFaults() = SafeWriteFaults();
    }

    void defaultsGiveTheOriginalBehaviour()
    {
        const ClassroomSettings settings;
        QVERIFY(!settings.continueAfterWrong);
        QVERIFY(settings.pupilName.isEmpty());
        QVERIFY(!settings.readAloud);
        QCOMPARE(settings.questionChoice, QuestionChoice::Random);
        MessageRecorder recorder;
        // Starts from non-default values so the next comparison proves that loadClassroom
        // overwrites every field when there is no file, rather than leaving them as they were.
        ClassroomSettings loaded = makeSettings(true, QStringLiteral("x"), true);
        loadClassroom(folder, loaded); // no file: the defaults, and no file is made
        QCOMPARE(loaded, ClassroomSettings());
        QVERIFY(!QFile::exists(classroomFilePath(folder)));
        QVERIFY(recorder.texts().isEmpty());
    }

    // The text as QSettings writes it, its lines ended by CRLF: a name that QSettings
    // would read otherwise stands in quotes, with \ before a quote or a backslash.
    void fileText_data()
    {
        // In every expected text the keys follow in alphabetical order under one [Classroom]
        // section, whatever order the struct holds them in.
        QTest::addColumn<ClassroomSettings>("settings");
        QTest::addColumn<QString>("text");
        QTest::addRow("Russian name") << makeSettings(true, QStringLiteral("Маша Петрова"), false)
                                      << "[Classroom]\r\nContinueAfterWrong=1\r\nPupilName=Маша Петрова\r\nReadAloud=0\r\n";
        QTest::addRow("defaults") << ClassroomSettings()
                                  << "[Classroom]\r\nContinueAfterWrong=0\r\nPupilName=\r\nReadAloud=0\r\n";
        QTest::addRow("quotes and a semicolon")
            << makeSettings(false, QStringLiteral("Петя \"Пушкин\"; 2 класс"), true)
            << "[Classroom]\r\nContinueAfterWrong=0\r\nPupilName=\"Петя \\\"Пушкин\\\"; 2 класс\"\r\nReadAloud=1\r\n";
        QTest::addRow("comma") << makeSettings(false, QStringLiteral("Иванов, Петя"), false)
                               << "[Classroom]\r\nContinueAfterWrong=0\r\nPupilName=\"Иванов, Петя\"\r\nReadAloud=0\r\n";
        QTest::addRow("backslash") << makeSettings(false, QStringLiteral("5\\Б"), false)
                                   << "[Classroom]\r\nContinueAfterWrong=0\r\nPupilName=5\\\\Б\r\nReadAloud=0\r\n";
    }
    void fileText()
    {
        QFETCH(ClassroomSettings, settings);
        QFETCH(QString, text);
        // The bytes are decoded as UTF-8, so the Cyrillic names must be stored as UTF-8 to match.
        QCOMPARE(QString::fromUtf8(classroomToBytes(settings)), text);
    }

    void readFile_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<ClassroomSettings>("expected");
        // The same values are expected from three differently laid out files: the saved text, the
        // LF text with a byte-order mark, and keys split around the section header.
        const ClassroomSettings all = makeSettings(true, QStringLiteral("Ваня"), true);
        QTest::addRow("saved text") << classroomToBytes(all) << all;
        QTest::addRow("LF line ends and a byte-order mark")
            << QByteArray("\xEF\xBB\xBF[Classroom]\nReadAloud=1\nContinueAfterWrong=1\nPupilName=Ваня\n") << all;
        QTest::addRow("empty file") << QByteArray() << ClassroomSettings();
        QTest::addRow("unknown keys and values skipped")
            << QByteArray("Colour=red\nContinueAfterWrong=yes\nReadAloud=2\n=1\ngarbage\n") << ClassroomSettings();
        // The length 8 is given because the literal starts with a zero byte, which would otherwise
        // end the array before any byte.
        QTest::addRow("binary bytes") << QByteArray("\0\1\2\xff\xfe=\n\r", 8) << ClassroomSettings();
        QTest::addRow("name cleaned on reading")
            << QByteArray("PupilName=  Аня\tБ  \r\n") << makeSettings(false, QStringLiteral("Аня Б"), false);
        // Within [Classroom], PupilName=Ваня wins over Оля from before the section; ReadAloud=x is
        // not understood there, so ReadAloud=1 from before the section stands.
        QTest::addRow("keys before any section, [Classroom] after them")
            << QByteArray("PupilName=Оля\nReadAloud=1\n[Classroom]\nPupilName=Ваня\nReadAloud=x\nContinueAfterWrong=1\n")
            << all;
        // Spaces around a flag's value are ignored: " 1 " and " 1" both read as true.
        QTest::addRow("flags with spaces around") << QByteArray("[Classroom]\nContinueAfterWrong = 1 \nReadAloud= 1\n")
                                                  << makeSettings(true, QString(), true);
        // "1,0" is read as a list rather than a flag, and an empty value is no flag, so both stay
        // false.
        QTest::addRow("flags as lists or empty") << QByteArray("[Classroom]\nContinueAfterWrong=1,0\nReadAloud=\n")
                                                 << ClassroomSettings();
        // With no [Classroom] section, the keys of another section are still taken.
        QTest::addRow("keys of another section") << QByteArray("[Other]\nReadAloud=1\nPupilName=Вова\n")
                                                 << makeSettings(false, QStringLiteral("Вова"), true);
        // [Classroom]'s own PupilName wins over [Other]'s, but ContinueAfterWrong, which
        // [Classroom] lacks, is still taken from [Other].
        QTest::addRow("[Classroom] before another section")
            << QByteArray("[Classroom]\nPupilName=Ваня\n[Other]\nPupilName=Вова\nContinueAfterWrong=1\n")
            << makeSettings(true, QStringLiteral("Ваня"), false);
        // A name with a comma, as the program wrote it before names were quoted.
        QTest::addRow("comma in a name written without quotes")
            << QByteArray("[Classroom]\r\nContinueAfterWrong=0\r\nPupilName=Иванов, Петя\r\nReadAloud=0\r\n")
            << makeSettings(false, QStringLiteral("Иванов, Петя"), false);
        // Sixty characters are stored; reading keeps the first MaxPupilNameLength of them.
        QTest::addRow("name cut to 50 characters")
            << (QByteArray("PupilName=") + QString(60, u'Я').toUtf8())
            << makeSettings(false, QString(MaxPupilNameLength, u'Я'), false);
    }
    void readFile()
    {
        QFETCH(QByteArray, stored);
        QFETCH(ClassroomSettings, expected);
        // The raw bytes are written unchanged; the recorder then shows that no row, malformed ones
        // included, produces a message.
        writeFile(classroomFilePath(folder), stored);
        MessageRecorder recorder;
        ClassroomSettings loaded;
        loadClassroom(folder, loaded);
        QCOMPARE(loaded, expected);
        QVERIFY(recorder.texts().isEmpty());
    }

    // «Выбор вопросов»: written only when adaptive, so that a file of the default
    // settings stays as it was; read from "random" or "adaptive", anything else
    // leaving the default.
    void questionChoice_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("adaptive");
        QTest::addRow("adaptive") << QByteArray("[Classroom]\nQuestionChoice=adaptive\n") << true;
        QTest::addRow("random") << QByteArray("[Classroom]\nQuestionChoice=random\n") << false;
        QTest::addRow("missing") << QByteArray("[Classroom]\nReadAloud=1\n") << false;
        // The value is matched case-sensitively, so "Adaptive" keeps Random.
        QTest::addRow("another spelling") << QByteArray("[Classroom]\nQuestionChoice=Adaptive\n") << false;
        QTest::addRow("a list") << QByteArray("[Classroom]\nQuestionChoice=adaptive,random\n") << false;
        QTest::addRow("before any section") << QByteArray("QuestionChoice=adaptive\n") << true;
    }
    void questionChoice()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, adaptive);
        writeFile(classroomFilePath(folder), stored);
        ClassroomSettings loaded;
        loadClassroom(folder, loaded);
        QCOMPARE(loaded.questionChoice, adaptive ? QuestionChoice::Adaptive : QuestionChoice::Random);

        // Every other field is default, so the written text differs from the defaults row only by
        // the QuestionChoice line, placed alphabetically between PupilName and ReadAloud.
        ClassroomSettings settings = makeSettings(false, QString(), false);
        settings.questionChoice = QuestionChoice::Adaptive;
        QCOMPARE(QString::fromUtf8(classroomToBytes(settings)),
                 QStringLiteral("[Classroom]\r\nContinueAfterWrong=0\r\nPupilName=\r\nQuestionChoice=adaptive\r\n"
                                "ReadAloud=0\r\n"));
        QVERIFY(saveClassroom(folder, settings));
        // loaded still holds what the row's file gave; the load after saving must replace it with
        // the saved values.
        loadClassroom(folder, loaded);
        QCOMPARE(loaded, settings);
    }

    // A file too large to be ours is refused before it is read, with one warning.
    void oversizedFileGivesDefaults()
    {
        // The bound is exceeded by the length of the first line; since that line would give true
        // if read, the default false shows the file was refused unread.
        writeFile(classroomFilePath(folder), "ContinueAfterWrong=1\n" + QByteArray(MaxClassroomFileSize, ' '));
        MessageRecorder recorder;
        ClassroomSettings loaded;
        loadClassroom(folder, loaded);
        QCOMPARE(loaded, ClassroomSettings());
        QCOMPARE(recorder.texts().size(), 1);
        QVERIFY(recorder.texts()[0].startsWith(QStringLiteral("Невозможно прочитать файл настроек класса")));
    }

    void saveAndLoad()
    {
        // The name holds quotes and a semicolon, which the file must quote and escape as in
        // fileText to read back.
        const ClassroomSettings saved = makeSettings(true, QStringLiteral("Петя \"Пушкин\"; 2 класс"), true);
        MessageRecorder recorder;
        QVERIFY(saveClassroom(folder, saved));
        ClassroomSettings loaded;
        loadClassroom(folder, loaded);
        QCOMPARE(loaded, saved);
        QVERIFY(recorder.texts().isEmpty());
    }

    // What the program writes, it reads back whatever the name holds.
    void namesReadBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("comma") << QStringLiteral("Иванов, Петя");
        // Each row holds something QSettings gives its own meaning to in an INI value: commas,
        // quotes, semicolons, backslashes, a leading @, brackets and "=", percent signs.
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
        MessageRecorder recorder;
        // readAloud is set as well so the round trip is checked on a second field beside the name.
        QVERIFY(saveClassroom(folder, makeSettings(false, name, true)));
        ClassroomSettings loaded;
        loadClassroom(folder, loaded);
        QCOMPARE(loaded, makeSettings(false, name, true));
        QVERIFY(recorder.texts().isEmpty());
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
        // The name is written raw, without the quoting classroomToBytes adds.
        writeFile(classroomFilePath(folder), "[Classroom]\r\nPupilName=" + name.toUtf8() + "\r\n");
        ClassroomSettings loaded;
        loadClassroom(folder, loaded);
        // The empty tag applies this expected failure to every row; Continue lets the test end
        // normally, and if the comparison ever passes QTest reports an unexpected pass, which
        // counts as a failure.
        QEXPECT_FAIL("", "QSettings takes quotes and \";\" in an INI value for its own syntax", Continue);
        QCOMPARE(loaded.pupilName, name);
    }

    void failedSaveKeepsOldFile()
    {
        const QByteArray old = classroomToBytes(makeSettings(false, QStringLiteral("Оля"), false));
        writeFile(classroomFilePath(folder), old);
        // With this fault set the save must report false, show one message and leave the old bytes
        // in place.
        safeWriteFaults().failRename = true;
        MessageRecorder recorder;
        QVERIFY(!saveClassroom(folder, makeSettings(true, QStringLiteral("Коля"), true)));
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Невозможно сохранить настройки класса.")});
        QCOMPARE(fixture::fileBytes(classroomFilePath(folder)), old);
    }

private:
    // Set in initTestCase and used by every test.
    SettingsFolder folder; // the program's settings folder
};

QTEST_MAIN(TestClassroom)
#include "tst_classroom.moc"
