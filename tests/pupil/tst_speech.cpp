// Reading aloud without the window: the phrases read for a question, how they
// are joined for an engine, which Russian voice is chosen, and the system's
// speech itself where speech-dispatcher with espeak-ng is installed.
#include "pupil/SystemSpeech.h"
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool WriteText(const QString &Path, const QByteArray &Text)
{
    QFile file(Path);
    return file.open(QIODevice::WriteOnly) && file.write(Text) == Text.size();
}

// speech-dispatcher set up for a machine that may have no sound card: espeak-ng
// alone, sound through libao's null driver, and an exit soon after the test.
const QByteArray SpeechdConf = "AudioOutputMethod \"libao\"\n"
                               "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                               "DefaultModule espeak-ng\n"
                               "Timeout 5\n";
const QByteArray LibaoConf = "default_driver=null\n";

constexpr int SearchTimeout = 120000; // ms; starting the engine and listing its voices takes seconds
constexpr int SpeakTimeout = 60000;

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answerNumberWords_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("word");
        QTest::addRow("first") << 1 << "один";
        QTest::addRow("second") << 2 << "два";
        QTest::addRow("third") << 3 << "три";
        QTest::addRow("fourth") << 4 << "четыре";
        QTest::addRow("fifth") << 5 << "пять";
        QTest::addRow("sixth in digits") << 6 << "6";
    }
    void answerNumberWords()
    {
        QFETCH(int, number);
        QFETCH(QString, word);
        QCOMPARE(AnswerNumberWord(number), word);
    }

    void questionReading_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("reading");
        QTest::addRow("three answers") << "Сколько будет 9 + 6?" << QStringList{"15", "14", "16"}
                                       << QStringList{"Сколько будет 9 + 6?", "один: 15", "два: 14", "три: 16"};
        QTest::addRow("five answers")
            << "Какой месяц первый?" << QStringList{"май", "январь", "март", "июнь", "август"}
            << QStringList{"Какой месяц первый?", "один: май",     "два: январь",
                           "три: март",           "четыре: июнь", "пять: август"};
        QTest::addRow("answers hidden") << "Как называется эта фигура?" << QStringList{}
                                        << QStringList{"Как называется эта фигура?"};
        QTest::addRow("line breaks read as spaces")
            << "У Маши 3 яблока.\r\nСколько  всего?" << QStringList{"два\nяблока"}
            << QStringList{"У Маши 3 яблока. Сколько всего?", "один: два яблока"};
    }
    void questionReading()
    {
        QFETCH(QString, question);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, reading);
        QCOMPARE(QuestionReading(question, answers), reading);
        QCOMPARE(AnswersReading(answers), reading.mid(1));
    }

    void joinPhrases_data()
    {
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QString>("text");
        QTest::addRow("stops added") << QStringList{"Сколько будет 9 + 6?", "один: 15", "два: 14"}
                                     << "Сколько будет 9 + 6? один: 15. два: 14.";
        QTest::addRow("stops kept") << QStringList{"Верно.", "один: Ура!", "два: Ну…"}
                                    << "Верно. один: Ура! два: Ну…";
        QTest::addRow("empty phrases left out") << QStringList{"", "  ", "один: да"} << "один: да.";
        QTest::addRow("nothing") << QStringList{} << "";
    }
    void joinPhrases()
    {
        QFETCH(QStringList, phrases);
        QFETCH(QString, text);
        QCOMPARE(JoinPhrases(phrases), text);
    }

    void preferredVoice_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("preferred");
        QTest::addRow("espeak-ng only") << QStringList{"Russian", "Russian+Anna", "Russian (Latvia)+male1"} << -1;
        QTest::addRow("another voice installed") << QStringList{"Russian", "Russian+Anna", "Elena", "Aleksandr"} << 2;
        QTest::addRow("no voices") << QStringList{} << -1;
    }
    void preferredVoice()
    {
        QFETCH(QStringList, names);
        QFETCH(int, preferred);
        QCOMPARE(PreferredVoice(names), preferred);
    }

    // Where speech-dispatcher, its espeak-ng module and Qt's plugin for it are
    // installed, a Russian voice is found and a question is read to its end.
    void systemSpeakerReadsAQuestion()
    {
#if defined(__SANITIZE_ADDRESS__)
        // Listing the engine's thousands of voices takes minutes in an instrumented build.
        QSKIP("too slow with AddressSanitizer; the ordinary build runs it");
#endif
        if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty())
            QSKIP("speech-dispatcher is not installed");
        if (!QFile::exists(QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_espeak-ng")))
            QSKIP("speech-dispatcher's espeak-ng module is not installed");
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                           + QStringLiteral("/texttospeech/libqtexttospeech_speechd.so")))
            QSKIP("Qt's speech-dispatcher plugin is not installed");

        // A speech-dispatcher of the test's own, started by the first client: its
        // socket is in our runtime folder and it reads our settings.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString config = home.filePath(QStringLiteral("config"));
        const QString runtime = home.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(config + QStringLiteral("/speech-dispatcher")));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(WriteText(config + QStringLiteral("/speech-dispatcher/speechd.conf"), SpeechdConf));
        QVERIFY(WriteText(home.filePath(QStringLiteral(".libao")), LibaoConf));
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

        TSystemSpeaker speaker;
        QSignalSpy found(&speaker, &TSpeaker::AvailabilityChanged);
        QCOMPARE(speaker.Unavailable(), SpeechSearching);
        speaker.Prepare();
        QVERIFY(speaker.Searching());
        QVERIFY(found.wait(SearchTimeout));
        QVERIFY(!speaker.Searching());
        QCOMPARE(speaker.Unavailable(), QString());
        QVERIFY2(speaker.VoiceName().startsWith(QStringLiteral("Russian")), qPrintable(speaker.VoiceName()));

        QSignalSpy spoken(&speaker, &TSystemSpeaker::Spoken);
        speaker.Say(QuestionReading(QStringLiteral("Сколько будет два плюс два?"), {"четыре", "пять"}));
        QVERIFY(spoken.wait(SpeakTimeout));
        QCOMPARE(spoken.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
