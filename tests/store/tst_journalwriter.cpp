// Writing the results journal: the header and byte-order mark of a new file, the rows
// of a task with the quoting a spreadsheet expects, appending, what is written read
// back by the journal's reader, a torn last row left by an earlier failure, and a
// journal that cannot be written.
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/JournalCsv.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

// The fields every row of a task in list "Тема" of "0.vqe", started 9 March 2026
// at 10:05:07, shares.
JournalRow taskRow(JournalOutcome outcome)
{
    JournalRow row;
    row.date = QStringLiteral("09.03.2026");
    row.time = QStringLiteral("10:05:07");
    row.pupil = QStringLiteral("Маша");
    row.list = QStringLiteral("Тема");
    row.file = QStringLiteral("0.vqe");
    row.outcome = journalOutcomeText(outcome);
    row.taskTime = QStringLiteral("0:00:21"); // the right card of learning mode counts too
    return row;
}

JournalRow questionRow(const JournalRow &task, int number, const QString &question, const QString &answer,
                        JournalVerdict verdict, int seconds, const QString &rightAnswer, int place)
{
    JournalRow row = task;
    row.number = number;
    row.question = question;
    row.answer = answer;
    row.verdict = verdict;
    row.seconds = seconds;
    row.rightAnswer = rightAnswer;
    row.place = place;
    return row;
}

// A task of two questions.
QList<JournalRow> smallTask(JournalOutcome outcome = JournalOutcome::Finished)
{
    const JournalRow task = taskRow(outcome);
    return {questionRow(task, 3, QStringLiteral("Сколько?"), QStringLiteral("5"), JournalVerdict::Wrong, 4,
                        QStringLiteral("6"), 1),
            questionRow(task, 1, QStringLiteral("Где?"), QStringLiteral("Тут"), JournalVerdict::Right, 12,
                        QStringLiteral("Тут"), 2)};
}

const QByteArray Header = utf8("Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог;"
                               "Время задания;Верный ответ;Место в задании\r\n");
const QByteArray SmallRows = utf8("09.03.2026;10:05:07;Маша;Тема;0.vqe;3;Сколько?;5;нет;4;завершено;0:00:21;6;1\r\n"
                                  "09.03.2026;10:05:07;Маша;Тема;0.vqe;1;Где?;Тут;да;12;завершено;0:00:21;Тут;2\r\n");
// A journal as the program wrote it before the task's time, the right answer and the
// place in the task were recorded.
const QByteArray OldHeader = utf8("Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог\r\n");
const QByteArray OldRows = utf8("08.03.2026;11:00:00;Петя;Тема;0.vqe;2;Когда?;Сейчас;да;7;победа\r\n");

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    QString path;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        path = folder.filePath(QLatin1String(JournalFileName));
    }
    void init()
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path);
    }

    // One quoting for the journal and the tables saved in its conventions.
    void fieldQuoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        QTest::addRow("plain") << "Сколько будет 2+2?" << utf8("Сколько будет 2+2?");
        QTest::addRow("empty") << "" << QByteArray();
        QTest::addRow("semicolon") << "a;b" << QByteArray("\"a;b\"");
        QTest::addRow("quotes doubled") << "Он сказал \"да\"" << utf8("\"Он сказал \"\"да\"\"\"");
        QTest::addRow("quoted word alone") << "\"чаща\"" << utf8("\"\"\"чаща\"\"\"");
        QTest::addRow("CRLF kept as LF") << "строка 1\r\nстрока 2" << utf8("\"строка 1\nстрока 2\"");
        QTest::addRow("CR alone kept as LF") << "a\rb" << QByteArray("\"a\nb\"");
        QTest::addRow("CR CR LF") << "a\r\r\nb" << QByteArray("\"a\n\nb\"");
        QTest::addRow("LF") << "a\nb" << QByteArray("\"a\nb\"");
        QTest::addRow("leading space") << " a" << QByteArray("\" a\"");
        QTest::addRow("trailing space") << "a " << QByteArray("\"a \"");
        QTest::addRow("inner space only") << "a b" << QByteArray("a b");
    }
    void fieldQuoting()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, field);
        QCOMPARE(csvField(text).toUtf8(), field);
    }

    void endOfTask_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::addRow("won") << int(JournalOutcome::Won) << "победа";
        QTest::addRow("lost") << int(JournalOutcome::Lost) << "поражение";
        QTest::addRow("finished in learning mode") << int(JournalOutcome::Finished) << "завершено";
        QTest::addRow("cancelled") << int(JournalOutcome::Cancelled) << "прервано";
    }
    void endOfTask()
    {
        QFETCH(int, end);
        QFETCH(QString, text);
        const QByteArray rows = journalRows(smallTask(JournalOutcome(end)));
        const QList<QByteArray> lines = rows.split('\n');
        QCOMPARE(lines.size(), 3); // two rows and nothing after the last CRLF
        for (int i = 0; i < 2; ++i)
            QVERIFY(lines[i].contains((';' + text + ";0:00:21;").toUtf8()));
    }

    void newFileGetsMarkAndHeader()
    {
        appendToJournal(path, smallTask());
        QCOMPARE(readWholeFile(path), Bom + Header + SmallRows);
        appendToJournal(path, smallTask()); // appended without a second header
        QCOMPARE(readWholeFile(path), Bom + Header + SmallRows + SmallRows);
    }

    void emptyFileGetsMarkAndHeader()
    {
        safeReplaceFile(path, QByteArray());
        appendToJournal(path, smallTask());
        QCOMPARE(readWholeFile(path), Bom + Header + SmallRows);
    }

    // What the pupil program writes, the editor's reader reads back field for field:
    // quoted texts with ";", quotes and line breaks, an unanswered question, and a
    // torn row left before the second task, which the writer cuts off.
    void readerReadsWhatIsWritten()
    {
        QList<JournalRow> first = smallTask(JournalOutcome::Cancelled);
        first[0].question = QStringLiteral("Строка 1\nстрока 2; \"в кавычках\"");
        first[1].answer.clear();
        first[1].verdict = JournalVerdict::NotAnswered;
        appendToJournal(path, first);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write(utf8("09.03.2026;10:06:00;Маша;Тема;0.vqe;2;оборван"));
        }
        appendToJournal(path, smallTask(JournalOutcome::Won));

        const Journal journal = readJournalFile(path);
        QCOMPARE(journal.rows.size(), 4);
        QCOMPARE(journal.skippedRows, 0);
        const JournalRow &quoted = journal.rows[0];
        QCOMPARE(quoted.date, QStringLiteral("09.03.2026"));
        QCOMPARE(quoted.time, QStringLiteral("10:05:07"));
        QCOMPARE(quoted.pupil, QStringLiteral("Маша"));
        QCOMPARE(quoted.list, QStringLiteral("Тема"));
        QCOMPARE(quoted.file, QStringLiteral("0.vqe"));
        QCOMPARE(quoted.number, 3);
        QCOMPARE(quoted.question, first[0].question);
        QCOMPARE(quoted.verdict, JournalVerdict::Wrong);
        QCOMPARE(quoted.seconds, 4);
        QCOMPARE(quoted.outcome, QStringLiteral("прервано"));
        QCOMPARE(quoted.taskTime, QStringLiteral("0:00:21"));
        QCOMPARE(quoted.rightAnswer, QStringLiteral("6"));
        QCOMPARE(quoted.place, 1);
        QCOMPARE(journal.rows[1].place, 2);
        QCOMPARE(journal.rows[1].answer, QString());
        QCOMPARE(journal.rows[1].verdict, JournalVerdict::NotAnswered);
        QCOMPARE(journal.rows[2].verdict, JournalVerdict::Wrong);
        QCOMPARE(journal.rows[3].verdict, JournalVerdict::Right);
        QCOMPARE(journal.rows[3].outcome, QStringLiteral("победа"));
    }

    // A question's line breaks, quotes and semicolons read back; its line breaks as LF,
    // the one kind a field holds.
    void questionTextReadsBack_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("read");
        QTest::addRow("CRLF") << "Вставь букву:\r\nж...знь" << "Вставь букву:\nж...знь";
        QTest::addRow("CR alone") << "a\rb" << "a\nb";
        QTest::addRow("LF") << "a\nb" << "a\nb";
        QTest::addRow("line break at the end") << "a\r\n" << "a\n";
        QTest::addRow("quotes and semicolons") << "Что значит \"чаща\"; \"лес\"?" << "Что значит \"чаща\"; \"лес\"?";
        QTest::addRow("all of them, spaces around")
            << " \"1\";\r\n\"2\"\r;\n3 " << " \"1\";\n\"2\"\n;\n3 ";
    }
    void questionTextReadsBack()
    {
        QFETCH(QString, question);
        QFETCH(QString, read);
        QList<JournalRow> task = smallTask();
        task[0].question = question;
        task[1].rightAnswer = question;
        appendToJournal(path, task);
        appendToJournal(path, smallTask());
        const Journal journal = readJournalFile(path);
        QCOMPARE(journal.skippedRows, 0);
        QCOMPARE(journal.rows.size(), 4);
        QCOMPARE(journal.rows[0].question, read);
        QCOMPARE(journal.rows[1].rightAnswer, read);
        task[0].question = task[1].rightAnswer = read;
        QCOMPARE(journal.rows.mid(0, 2), task);
        QCOMPARE(journal.rows.mid(2), smallTask());
    }

    // A row torn just after a line break inside its question is known for torn, since
    // only CRLF ends a row: it is cut away and the next task's rows read whole.
    void tornAfterALineBreakInsideAField()
    {
        QList<JournalRow> first = smallTask(JournalOutcome::Cancelled);
        first[1].question = QStringLiteral("Первая строка\r\nвторая");
        appendToJournal(path, first);
        QByteArray bytes = readWholeFile(path);
        const qsizetype secondLine = bytes.indexOf(utf8("вторая"));
        QVERIFY(secondLine > 0);
        bytes.truncate(secondLine); // torn right after the line break
        safeReplaceFile(path, bytes);
        appendToJournal(path, smallTask(JournalOutcome::Won));
        const Journal journal = readJournalFile(path);
        QCOMPARE(journal.skippedRows, 0);
        QCOMPARE(journal.rows, QList<JournalRow>{first[0]} + smallTask(JournalOutcome::Won));
    }

    // A journal written before the last three fields gets their labels with the first
    // task appended to it; its rows stay as they were, and both kinds are read.
    void olderJournalGetsTheNewHeader_data()
    {
        QTest::addColumn<QByteArray>("tail"); // what follows the old rows
        QTest::addRow("whole") << QByteArray();
        QTest::addRow("torn last row") << utf8("08.03.2026;11:0");
    }
    void olderJournalGetsTheNewHeader()
    {
        QFETCH(QByteArray, tail);
        safeReplaceFile(path, Bom + OldHeader + OldRows + tail);
        appendToJournal(path, smallTask());
        QCOMPARE(readWholeFile(path), Bom + Header + OldRows + SmallRows);
        appendToJournal(path, smallTask());
        QCOMPARE(readWholeFile(path), Bom + Header + OldRows + SmallRows + SmallRows);

        const Journal journal = readJournalFile(path);
        QCOMPARE(journal.skippedRows, 0);
        QCOMPARE(journal.rows.size(), 5);
        QCOMPARE(journal.rows[0].pupil, QStringLiteral("Петя"));
        QCOMPARE(journal.rows[0].taskTime, QString());
        QCOMPARE(journal.rows[0].place, 0);
        QCOMPARE(journal.rows[1].taskTime, QStringLiteral("0:00:21"));
    }

    void taskWithoutRowsWritesNothing()
    {
        appendToJournal(path, {});
        QVERIFY(!QFile::exists(path));
    }

    void unansweredQuestionAndQuotedFields()
    {
        JournalRow task = taskRow(JournalOutcome::Cancelled);
        task.pupil.clear();
        task.list = QStringLiteral("Слова; \"трудные\"");
        const JournalRow row = questionRow(task, 10, QStringLiteral("Первая строка\r\nвторая"), QString(),
                                            JournalVerdict::NotAnswered, 0, QStringLiteral("да; нет"), 1);
        QCOMPARE(journalRows({row}), utf8("09.03.2026;10:05:07;;\"Слова; \"\"трудные\"\"\";0.vqe;10;"
                                         "\"Первая строка\nвторая\";;;0;прервано;0:00:21;\"да; нет\";1\r\n"));
    }

    // A row torn by an earlier failure is cut away; the rows before it stay.
    void tornLastRow_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("kept");
        const QByteArray whole = Bom + Header + SmallRows;
        QTest::addRow("torn in a field") << whole + utf8("09.03.2026;10:0") << whole;
        QTest::addRow("torn in an open quote") << whole + utf8("09.03.2026;10:05:07;;\"Слова; ") << whole;
        QTest::addRow("torn after CR") << whole + utf8("09.03.2026;10:05:07;Маша;Тема;0.vqe;1;Где?;Тут;да;12;победа\r")
                                       << whole;
        QTest::addRow("torn with a line break inside a field") << whole + utf8("a;\"b\nc") << whole;
        QTest::addRow("torn header") << Bom + utf8("Дата;Вре") << Bom + Header;
        QTest::addRow("torn mark") << QByteArray("\xEF\xBB") << Bom + Header;
    }
    void tornLastRow()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, kept);
        safeReplaceFile(path, before);
        appendToJournal(path, smallTask());
        QCOMPARE(readWholeFile(path), kept + SmallRows);
    }

    // A journal that cannot be opened for writing: read-only, or a folder in its place.
    void unwritableJournal_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addRow("read-only file") << false;
        QTest::addRow("a folder of that name") << true;
    }
    void unwritableJournal()
    {
        QFETCH(bool, folder);
        const QByteArray before = Bom + Header + SmallRows;
        if (folder) {
            QVERIFY(QDir().mkpath(path));
        } else {
            safeReplaceFile(path, before);
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
            if (QFile(path).open(QIODevice::WriteOnly | QIODevice::Append))
                QSKIP("this account writes read-only files");
        }
        try {
            appendToJournal(path, smallTask());
            QFAIL("the write was not refused");
        } catch (const VelmoError &error) {
            QCOMPARE(error.message(), QStringLiteral("Невозможно записать журнал результатов %1.")
                                          .arg(QDir::toNativeSeparators(path)));
        }
        if (folder)
            QVERIFY(QDir(path).removeRecursively());
        else
            QCOMPARE(readWholeFile(path), before);
    }

    void journalInAMissingFolder()
    {
        const QString path = folder.filePath(QStringLiteral("missing/VlmJournal.csv"));
        QVERIFY_THROWS_EXCEPTION(VelmoError, appendToJournal(path, smallTask()));
        QVERIFY(!QFile::exists(path));
    }

};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journalwriter.moc"
