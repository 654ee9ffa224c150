// Reading aloud without the window: the phrases read for a question, the signs
// of school texts put into words, how phrases are joined for an engine, which
// Russian voice is chosen, and the system's speech itself where speech-dispatcher
// with espeak-ng is installed: in any system language, and with no sound output.
#include "pupil/SpokenText.h"
#include "pupil/SystemSpeaker.h"
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <signal.h>

namespace {

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// speech-dispatcher set up for a machine that may have no sound card: espeak-ng
// alone, sound through libao's null driver, and an exit soon after the test.
const QByteArray SpeechdConf = "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                               "DefaultModule espeak-ng\n"
                               "Timeout 5\n";
const QByteArray NullSound = "AudioOutputMethod \"libao\"\n";
const QByteArray LibaoConf = "default_driver=null\n";
// A sound device that no machine has, as on a machine without a sound card.
const QByteArray MissingSoundDevice = "AudioOutputMethod \"oss\"\n"
                                      "AudioOSSDevice \"/nonexistent/velmo-test/dsp\"\n";

constexpr int SearchTimeout = 120000; // ms; starting the engine and listing its voices takes seconds
constexpr int SpeakTimeout = 60000;

// Why the system's speech cannot be tried here; empty when it can.
QString systemSpeechMissing()
{
#if defined(__SANITIZE_ADDRESS__)
    // Listing the engine's thousands of voices takes minutes in an instrumented build.
    return QStringLiteral("too slow with AddressSanitizer; the ordinary build runs it");
#endif
    if (QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty())
        return QStringLiteral("speech-dispatcher is not installed");
    if (!QFile::exists(QStringLiteral("/usr/lib/speech-dispatcher-modules/sd_espeak-ng")))
        return QStringLiteral("speech-dispatcher's espeak-ng module is not installed");
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                       + QStringLiteral("/texttospeech/libqtexttospeech_speechd.so")))
        return QStringLiteral("Qt's speech-dispatcher plugin is not installed");
    return QString();
}

// A speech-dispatcher of the test's own, started by the engine as on a pupil's
// machine: its socket is in a runtime folder of ours and it reads our settings.
// speech-dispatcher's client library keeps the first runtime folder it sees, so
// the folders are set once for the whole test, and each test ends the server it
// started (also when it hangs on a sound output that failed), so that the next
// one starts a server of its own with its own settings and environment.
class PrivateSpeechd
{
public:
    bool init()
    {
        config = home.filePath(QStringLiteral("config"));
        runtime = home.filePath(QStringLiteral("run"));
        return home.isValid() && QDir().mkpath(config + QStringLiteral("/speech-dispatcher"))
               && QDir().mkpath(runtime)
               && QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
               && writeText(home.filePath(QStringLiteral(".libao")), LibaoConf)
               && qputenv("HOME", QFile::encodeName(home.path()))
               && qputenv("XDG_CONFIG_HOME", QFile::encodeName(config))
               && qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    bool configure(const QByteArray &sound)
    {
        return writeText(config + QStringLiteral("/speech-dispatcher/speechd.conf"), sound + SpeechdConf);
    }
    void end()
    {
        const QString pidPath = runtime + QStringLiteral("/speech-dispatcher/pid/speech-dispatcher.pid");
        QFile pidFile(pidPath);
        if (!pidFile.open(QIODevice::ReadOnly))
            return;
        const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
        pidFile.close();
        if (pid > 0 && kill(pid, SIGTERM) == 0) {
            // A server whose sound output failed does not end on SIGTERM.
            if (!QTest::qWaitFor([pid] { return kill(pid, 0) != 0; }, 3000)) {
                kill(pid, SIGKILL);
                if (!QTest::qWaitFor([pid] { return kill(pid, 0) != 0; }, 3000))
                    qWarning("speech-dispatcher %d did not end", int(pid));
            }
        }
        QFile::remove(pidPath);
    }

private:
    QTemporaryDir home;
    QString config;
    QString runtime;
};

// espeak-ng's phonemes for text in its Russian voice, stress marks left out.
QString espeakPhonemes(const QString &text)
{
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-q"), QStringLiteral("-x"), QStringLiteral("-v"),
                                               QStringLiteral("ru"), text});
    if (!espeak.waitForFinished(30000))
        return QString();
    QString phonemes = QString::fromUtf8(espeak.readAllStandardOutput());
    phonemes.remove(u'\'').remove(u',');
    return phonemes;
}

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT

    PrivateSpeechd speechd;
    QByteArray lang = qgetenv("LANG");
    QByteArray lcAll = qgetenv("LC_ALL");

private Q_SLOTS:
    void initTestCase() { QVERIFY(speechd.init()); }
    // Each test starts with the language the test was started in.
    void cleanup()
    {
        speechd.end();
        qputenv("LANG", lang);
        if (lcAll.isEmpty())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", lcAll);
    }

    void answerOrdinalWords_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("word");
        QTest::addRow("first") << 1 << "первый";
        QTest::addRow("second") << 2 << "второй";
        QTest::addRow("third") << 3 << "третий";
        QTest::addRow("fourth") << 4 << "четвёртый";
        QTest::addRow("fifth") << 5 << "пятый";
        QTest::addRow("sixth in digits") << 6 << "6";
    }
    void answerOrdinalWords()
    {
        QFETCH(int, number);
        QFETCH(QString, word);
        QCOMPARE(answerOrdinalWord(number), word);
    }

    void questionReading_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("reading");
        QTest::addRow("three answers")
            << "Сколько будет 9 + 6?" << QStringList{"15", "14", "16"}
            << QStringList{"Сколько будет 9 плюс 6?", "Ответ первый: 15", "Ответ второй: 14", "Ответ третий: 16"};
        QTest::addRow("five answers")
            << "Какой месяц первый?" << QStringList{"май", "январь", "март", "июнь", "август"}
            << QStringList{"Какой месяц первый?", "Ответ первый: май",      "Ответ второй: январь",
                           "Ответ третий: март",  "Ответ четвёртый: июнь", "Ответ пятый: август"};
        QTest::addRow("answers hidden") << "Как называется эта фигура?" << QStringList{}
                                        << QStringList{"Как называется эта фигура?"};
        QTest::addRow("line breaks read as spaces")
            << "У Маши 3 яблока.\r\nСколько  всего?" << QStringList{"два\nяблока"}
            << QStringList{"У Маши 3 яблока. Сколько всего?", "Ответ первый: два яблока"};
        QTest::addRow("signs as answers")
            << "Какой знак надо поставить между 8 + 5 и 12?" << QStringList{">", "<", "="}
            << QStringList{"Какой знак надо поставить между 8 плюс 5 и 12?", "Ответ первый: больше",
                           "Ответ второй: меньше", "Ответ третий: равно"};
        QTest::addRow("negative and expression answers")
            << "Сколько будет 3 - 5?" << QStringList{"-2", "2", "5 - 3"}
            << QStringList{"Сколько будет 3 минус 5?", "Ответ первый: минус 2", "Ответ второй: 2",
                           "Ответ третий: 5 минус 3"};
    }
    void questionReading()
    {
        QFETCH(QString, question);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, reading);
        QCOMPARE(::questionReading(question, answers), reading);
        QCOMPARE(answersReading(answers), reading.mid(1));
    }

    // School texts as the shipped lists and teachers write them.
    void spokenText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        // Arithmetic.
        QTest::addRow("sum") << "Сколько будет 9 + 6?" << "Сколько будет 9 плюс 6?";
        QTest::addRow("sum of three") << "Сколько будет 3 + 4 + 5?" << "Сколько будет 3 плюс 4 плюс 5?";
        QTest::addRow("difference") << "Сколько будет 14 - 6?" << "Сколько будет 14 минус 6?";
        QTest::addRow("differences") << "Сколько будет 15 - 5 - 3?" << "Сколько будет 15 минус 5 минус 3?";
        QTest::addRow("no spaces") << "9+6=15, 14-6=8" << "9 плюс 6 равно 15, 14 минус 6 равно 8";
        QTest::addRow("minus sign") << "14 − 6 = 8" << "14 минус 6 равно 8";
        QTest::addRow("en dash as minus") << "14 – 6" << "14 минус 6";
        QTest::addRow("em dash as minus") << "20 — 7 = ?" << "20 минус 7 равно ?";
        QTest::addRow("negative number") << "Температура -5 градусов" << "Температура минус 5 градусов";
        QTest::addRow("middle dot") << "Сколько будет 6 · 7?" << "Сколько будет 6 умножить на 7?";
        QTest::addRow("times sign") << "3×5" << "3 умножить на 5";
        QTest::addRow("asterisk") << "4 * 8 = 32" << "4 умножить на 8 равно 32";
        QTest::addRow("division by colon") << "Сколько будет 56 : 8?" << "Сколько будет 56 разделить на 8?";
        QTest::addRow("colon without spaces") << "56:8" << "56 разделить на 8";
        QTest::addRow("division sign") << "63 ÷ 9" << "63 разделить на 9";
        QTest::addRow("gaps to fill") << "8 + □ = 12, ? - 3 = 5" << "8 плюс □ равно 12, ? минус 3 равно 5";
        QTest::addRow("brackets") << "(3 + 4) · 2" << "(3 плюс 4) умножить на 2";
        QTest::addRow("comparisons") << "8 + 5 > 12, 3 < 4, 5 ≥ 5, 2 ≤ 3, 4 ≠ 5"
                                     << "8 плюс 5 больше 12, 3 меньше 4, 5 больше или равно 5, "
                                        "2 меньше или равно 3, 4 не равно 5";
        QTest::addRow("comparisons typed") << "5 >= 5, 2 <= 3" << "5 больше или равно 5, 2 меньше или равно 3";
        QTest::addRow("percent") << "Скидка 50%" << "Скидка 50 процентов";
        QTest::addRow("one percent") << "1 % и 21%" << "1 процент и 21 процент";
        QTest::addRow("few percent") << "3% и 2,5%" << "3 процента и 2,5 процента";
        QTest::addRow("eleven percent") << "11% и 12%" << "11 процентов и 12 процентов";
        // Signs alone, as answers.
        QTest::addRow("greater alone") << ">" << "больше";
        QTest::addRow("less alone") << " < " << "меньше";
        QTest::addRow("equals alone") << "=" << "равно";
        QTest::addRow("plus alone") << "+" << "плюс";
        QTest::addRow("minus alone") << "-" << "минус";
        QTest::addRow("times alone") << "·" << "умножить";
        QTest::addRow("division alone") << ":" << "разделить";
        QTest::addRow("greater or equal alone") << "≥" << "больше или равно";
        // What stays as written.
        QTest::addRow("hyphen in words") << "Безударные гласные и жи-ши, ча-ща" << "Безударные гласные и жи-ши, ча-ща";
        QTest::addRow("hyphen in pronoun") << "Кто-то постучал" << "Кто-то постучал";
        QTest::addRow("dash between words") << "Какое из этих слов — глагол?" << "Какое из этих слов — глагол?";
        QTest::addRow("dash before a number") << "Ручка стоит 15 рублей, а тетрадь — 7 рублей."
                                              << "Ручка стоит 15 рублей, а тетрадь — 7 рублей.";
        QTest::addRow("hyphen between words") << "Волк - хищник" << "Волк - хищник";
        QTest::addRow("number with ending") << "Во 2-м ряду" << "Во 2-м ряду";
        QTest::addRow("range with en dash") << "Для 2–3 класса" << "Для 2–3 класса";
        QTest::addRow("colon after a word")
            << "Продолжи ряд чисел: 1, 2, 4, 8, …" << "Продолжи ряд чисел: 1, 2, 4, 8, …";
        QTest::addRow("colon in a sentence") << "Что тяжелее: груша или яблоко?" << "Что тяжелее: груша или яблоко?";
        QTest::addRow("time of day")
            << "Урок начался в 8:30 и закончился в 9:15." << "Урок начался в 8:30 и закончился в 9:15.";
        QTest::addRow("time at midnight") << "в 0:05" << "в 0:05";
        QTest::addRow("no time: hours") << "48:12" << "48 разделить на 12";
        QTest::addRow("no time: minutes") << "8:75" << "8 разделить на 75";
        QTest::addRow("no time: spaces") << "12 : 30" << "12 разделить на 30";
        QTest::addRow("decimal") << "1,5 и 2.5" << "1,5 и 2.5";
        QTest::addRow("percent alone in words") << "Что такое %?" << "Что такое %?";
        QTest::addRow("footnote star") << "Слово* с пометкой" << "Слово* с пометкой";
        QTest::addRow("line breaks") << "Сколько будет\n9 +\r\n6?" << "Сколько будет 9 плюс 6?";
    }
    void spokenText()
    {
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        QCOMPARE(::spokenText(text), spoken);
    }

    // The words really reach the voice: espeak-ng's Russian voice, which skips
    // «-» between numbers and says nothing for a lone «>», speaks them.
    void spokenWordsReachTheVoice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addRow("plus") << "Сколько будет 9 + 6?" << "плюс";
        QTest::addRow("minus") << "Сколько будет 14 - 6?" << "минус";
        QTest::addRow("times") << "Сколько будет 6 · 7?" << "умножить";
        QTest::addRow("division") << "Сколько будет 56 : 8?" << "разделить";
        QTest::addRow("greater") << ">" << "больше";
        QTest::addRow("less") << "<" << "меньше";
        QTest::addRow("equals") << "=" << "равно";
        QTest::addRow("percent") << "50%" << "процентов";
    }
    void spokenWordsReachTheVoice()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
            QSKIP("espeak-ng is not installed");
        const QString wordPhonemes = espeakPhonemes(word).trimmed();
        QVERIFY(!wordPhonemes.isEmpty());
        const QString phonemes = espeakPhonemes(::spokenText(text));
        QVERIFY2(phonemes.contains(wordPhonemes), qPrintable(phonemes + QStringLiteral(" / ") + wordPhonemes));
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
        QCOMPARE(::joinPhrases(phrases), text);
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
        QCOMPARE(::preferredVoice(names), preferred);
    }

    // Where speech-dispatcher, its espeak-ng module and Qt's plugin for it are
    // installed, a Russian voice is found and a question is read to its end,
    // whatever the system's language: speech-dispatcher started with a locale
    // that is not installed would not start at all.
    void systemSpeakerReadsAQuestion_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addRow("Russian") << QByteArray("ru_RU.UTF-8") << QByteArray();
        QTest::addRow("C") << QByteArray("C") << QByteArray();
        QTest::addRow("English") << QByteArray("en_US.UTF-8") << QByteArray();
        QTest::addRow("locale not installed") << QByteArray("ru_RU.UTF-8") << QByteArray("zz_ZZ.UTF-8");
    }
    void systemSpeakerReadsAQuestion()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, lcAll);
        const QString missing = systemSpeechMissing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY(speechd.configure(NullSound));
        qputenv("LANG", lang);
        qunsetenv("LC_ALL");
        if (!lcAll.isEmpty())
            qputenv("LC_ALL", lcAll);

        SystemSpeaker speaker;
        QSignalSpy found(&speaker, &Speaker::availabilityChanged);
        QCOMPARE(speaker.unavailable(), SpeechSearching);
        speaker.prepare();
        QVERIFY(speaker.searching());
        QVERIFY(found.wait(SearchTimeout));
        QVERIFY(!speaker.searching());
        QCOMPARE(speaker.unavailable(), QString());
        QVERIFY2(speaker.voiceName().startsWith(QStringLiteral("Russian")), qPrintable(speaker.voiceName()));

        QSignalSpy spoken(&speaker, &SystemSpeaker::spoken);
        speaker.say(::questionReading(QStringLiteral("Сколько будет 2 + 2?"), {"4", "5"}));
        QVERIFY(spoken.wait(SpeakTimeout));
        QCOMPARE(spoken.count(), 1);
        QCOMPARE(speaker.unavailable(), QString());
    }

    // speech-dispatcher whose sound output cannot be opened says nothing of it:
    // the text never ends. The speaker then stops it and says that there is no
    // sound output.
    void systemSpeakerWithoutSound()
    {
        const QString missing = systemSpeechMissing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY(speechd.configure(MissingSoundDevice));

        SystemSpeaker speaker;
        QSignalSpy changed(&speaker, &Speaker::availabilityChanged);
        speaker.prepare();
        QVERIFY(changed.wait(SearchTimeout));
        QCOMPARE(speaker.unavailable(), QString());

        QSignalSpy spoken(&speaker, &SystemSpeaker::spoken);
        const QStringList phrases = ::questionReading(QStringLiteral("Сколько будет 2 + 2?"), {"4", "5"});
        speaker.say(phrases);
        QVERIFY(changed.wait(silenceLimitMs(::joinPhrases(phrases)) + SpeakTimeout));
        QCOMPARE(speaker.unavailable(), SpeechNoSound);
        QCOMPARE(spoken.count(), 0);
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
