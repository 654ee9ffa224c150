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

QByteArray Utf8(const char *Text)
{
    return QByteArray(Text);
}

// The fields every row of a task in list "Тема" of "0.vqe", started 9 March 2026
// at 10:05:07, shares.
TJournalRow TaskRow(JournalOutcome outcome)
{
    TJournalRow row;
    row.Date = QStringLiteral("09.03.2026");
    row.Time = QStringLiteral("10:05:07");
    row.Pupil = QStringLiteral("Маша");
    row.List = QStringLiteral("Тема");
    row.File = QStringLiteral("0.vqe");
    row.Outcome = journalOutcomeText(outcome);
    row.TaskTime = QStringLiteral("0:00:21"); // the right card of learning mode counts too
    return row;
}

TJournalRow QuestionRow(const TJournalRow &task, int number, const QString &question, const QString &answer,
                        TJournalVerdict verdict, int seconds, const QString &rightAnswer, int place)
{
    TJournalRow row = task;
    row.Number = number;
    row.Question = question;
    row.Answer = answer;
    row.Verdict = verdict;
    row.Seconds = seconds;
    row.RightAnswer = rightAnswer;
    row.Place = place;
    return row;
}

// A task of two questions.
QList<TJournalRow> SmallTask(JournalOutcome outcome = JournalOutcome::Finished)
{
    const TJournalRow task = TaskRow(outcome);
    return {QuestionRow(task, 3, QStringLiteral("Сколько?"), QStringLiteral("5"), TJournalVerdict::Wrong, 4,
                        QStringLiteral("6"), 1),
            QuestionRow(task, 1, QStringLiteral("Где?"), QStringLiteral("Тут"), TJournalVerdict::Right, 12,
                        QStringLiteral("Тут"), 2)};
}

const QByteArray Header = Utf8("Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог;"
                               "Время задания;Верный ответ;Место в задании\r\n");
const QByteArray SmallRows = Utf8("09.03.2026;10:05:07;Маша;Тема;0.vqe;3;Сколько?;5;нет;4;завершено;0:00:21;6;1\r\n"
                                  "09.03.2026;10:05:07;Маша;Тема;0.vqe;1;Где?;Тут;да;12;завершено;0:00:21;Тут;2\r\n");
// A journal as the program wrote it before the task's time, the right answer and the
// place in the task were recorded.
const QByteArray OldHeader = Utf8("Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог\r\n");
const QByteArray OldRows = Utf8("08.03.2026;11:00:00;Петя;Тема;0.vqe;2;Когда?;Сейчас;да;7;победа\r\n");

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

    QTemporaryDir Folder;
    QString Path;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(Folder.isValid());
        Path = Folder.filePath(QLatin1String(JournalFileName));
    }
    void init()
    {
        QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(Path);
    }

    // One quoting for the journal and the tables saved in its conventions.
    void fieldQuoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        QTest::addRow("plain") << "Сколько будет 2+2?" << Utf8("Сколько будет 2+2?");
        QTest::addRow("empty") << "" << QByteArray();
        QTest::addRow("semicolon") << "a;b" << QByteArray("\"a;b\"");
        QTest::addRow("quotes doubled") << "Он сказал \"да\"" << Utf8("\"Он сказал \"\"да\"\"\"");
        QTest::addRow("quoted word alone") << "\"чаща\"" << Utf8("\"\"\"чаща\"\"\"");
        QTest::addRow("CRLF kept as LF") << "строка 1\r\nстрока 2" << Utf8("\"строка 1\nстрока 2\"");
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
        QCOMPARE(CsvField(text).toUtf8(), field);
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
        const QByteArray rows = journalRows(SmallTask(JournalOutcome(end)));
        const QList<QByteArray> lines = rows.split('\n');
        QCOMPARE(lines.size(), 3); // two rows and nothing after the last CRLF
        for (int i = 0; i < 2; ++i)
            QVERIFY(lines[i].contains((';' + text + ";0:00:21;").toUtf8()));
    }

    void newFileGetsMarkAndHeader()
    {
        appendToJournal(Path, SmallTask());
        QCOMPARE(ReadWholeFile(Path), Bom + Header + SmallRows);
        appendToJournal(Path, SmallTask()); // appended without a second header
        QCOMPARE(ReadWholeFile(Path), Bom + Header + SmallRows + SmallRows);
    }

    void emptyFileGetsMarkAndHeader()
    {
        SafeReplaceFile(Path, QByteArray());
        appendToJournal(Path, SmallTask());
        QCOMPARE(ReadWholeFile(Path), Bom + Header + SmallRows);
    }

    // What the pupil program writes, the editor's reader reads back field for field:
    // quoted texts with ";", quotes and line breaks, an unanswered question, and a
    // torn row left before the second task, which the writer cuts off.
    void readerReadsWhatIsWritten()
    {
        QList<TJournalRow> first = SmallTask(JournalOutcome::Cancelled);
        first[0].Question = QStringLiteral("Строка 1\nстрока 2; \"в кавычках\"");
        first[1].Answer.clear();
        first[1].Verdict = TJournalVerdict::NotAnswered;
        appendToJournal(Path, first);
        {
            QFile file(Path);
            QVERIFY(file.open(QIODevice::Append));
            file.write(Utf8("09.03.2026;10:06:00;Маша;Тема;0.vqe;2;оборван"));
        }
        appendToJournal(Path, SmallTask(JournalOutcome::Won));

        const TJournal journal = ReadJournalFile(Path);
        QCOMPARE(journal.Rows.size(), 4);
        QCOMPARE(journal.SkippedRows, 0);
        const TJournalRow &quoted = journal.Rows[0];
        QCOMPARE(quoted.Date, QStringLiteral("09.03.2026"));
        QCOMPARE(quoted.Time, QStringLiteral("10:05:07"));
        QCOMPARE(quoted.Pupil, QStringLiteral("Маша"));
        QCOMPARE(quoted.List, QStringLiteral("Тема"));
        QCOMPARE(quoted.File, QStringLiteral("0.vqe"));
        QCOMPARE(quoted.Number, 3);
        QCOMPARE(quoted.Question, first[0].Question);
        QCOMPARE(quoted.Verdict, TJournalVerdict::Wrong);
        QCOMPARE(quoted.Seconds, 4);
        QCOMPARE(quoted.Outcome, QStringLiteral("прервано"));
        QCOMPARE(quoted.TaskTime, QStringLiteral("0:00:21"));
        QCOMPARE(quoted.RightAnswer, QStringLiteral("6"));
        QCOMPARE(quoted.Place, 1);
        QCOMPARE(journal.Rows[1].Place, 2);
        QCOMPARE(journal.Rows[1].Answer, QString());
        QCOMPARE(journal.Rows[1].Verdict, TJournalVerdict::NotAnswered);
        QCOMPARE(journal.Rows[2].Verdict, TJournalVerdict::Wrong);
        QCOMPARE(journal.Rows[3].Verdict, TJournalVerdict::Right);
        QCOMPARE(journal.Rows[3].Outcome, QStringLiteral("победа"));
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
        QList<TJournalRow> task = SmallTask();
        task[0].Question = question;
        task[1].RightAnswer = question;
        appendToJournal(Path, task);
        appendToJournal(Path, SmallTask());
        const TJournal journal = ReadJournalFile(Path);
        QCOMPARE(journal.SkippedRows, 0);
        QCOMPARE(journal.Rows.size(), 4);
        QCOMPARE(journal.Rows[0].Question, read);
        QCOMPARE(journal.Rows[1].RightAnswer, read);
        task[0].Question = task[1].RightAnswer = read;
        QCOMPARE(journal.Rows.mid(0, 2), task);
        QCOMPARE(journal.Rows.mid(2), SmallTask());
    }

    // A row torn just after a line break inside its question is known for torn, since
    // only CRLF ends a row: it is cut away and the next task's rows read whole.
    void tornAfterALineBreakInsideAField()
    {
        QList<TJournalRow> first = SmallTask(JournalOutcome::Cancelled);
        first[1].Question = QStringLiteral("Первая строка\r\nвторая");
        appendToJournal(Path, first);
        QByteArray bytes = ReadWholeFile(Path);
        const qsizetype secondLine = bytes.indexOf(Utf8("вторая"));
        QVERIFY(secondLine > 0);
        bytes.truncate(secondLine); // torn right after the line break
        SafeReplaceFile(Path, bytes);
        appendToJournal(Path, SmallTask(JournalOutcome::Won));
        const TJournal journal = ReadJournalFile(Path);
        QCOMPARE(journal.SkippedRows, 0);
        QCOMPARE(journal.Rows, QList<TJournalRow>{first[0]} + SmallTask(JournalOutcome::Won));
    }

    // A journal written before the last three fields gets their labels with the first
    // task appended to it; its rows stay as they were, and both kinds are read.
    void olderJournalGetsTheNewHeader_data()
    {
        QTest::addColumn<QByteArray>("tail"); // what follows the old rows
        QTest::addRow("whole") << QByteArray();
        QTest::addRow("torn last row") << Utf8("08.03.2026;11:0");
    }
    void olderJournalGetsTheNewHeader()
    {
        QFETCH(QByteArray, tail);
        SafeReplaceFile(Path, Bom + OldHeader + OldRows + tail);
        appendToJournal(Path, SmallTask());
        QCOMPARE(ReadWholeFile(Path), Bom + Header + OldRows + SmallRows);
        appendToJournal(Path, SmallTask());
        QCOMPARE(ReadWholeFile(Path), Bom + Header + OldRows + SmallRows + SmallRows);

        const TJournal journal = ReadJournalFile(Path);
        QCOMPARE(journal.SkippedRows, 0);
        QCOMPARE(journal.Rows.size(), 5);
        QCOMPARE(journal.Rows[0].Pupil, QStringLiteral("Петя"));
        QCOMPARE(journal.Rows[0].TaskTime, QString());
        QCOMPARE(journal.Rows[0].Place, 0);
        QCOMPARE(journal.Rows[1].TaskTime, QStringLiteral("0:00:21"));
    }

    void taskWithoutRowsWritesNothing()
    {
        appendToJournal(Path, {});
        QVERIFY(!QFile::exists(Path));
    }

    void unansweredQuestionAndQuotedFields()
    {
        TJournalRow task = TaskRow(JournalOutcome::Cancelled);
        task.Pupil.clear();
        task.List = QStringLiteral("Слова; \"трудные\"");
        const TJournalRow row = QuestionRow(task, 10, QStringLiteral("Первая строка\r\nвторая"), QString(),
                                            TJournalVerdict::NotAnswered, 0, QStringLiteral("да; нет"), 1);
        QCOMPARE(journalRows({row}), Utf8("09.03.2026;10:05:07;;\"Слова; \"\"трудные\"\"\";0.vqe;10;"
                                         "\"Первая строка\nвторая\";;;0;прервано;0:00:21;\"да; нет\";1\r\n"));
    }

    // A row torn by an earlier failure is cut away; the rows before it stay.
    void tornLastRow_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("kept");
        const QByteArray whole = Bom + Header + SmallRows;
        QTest::addRow("torn in a field") << whole + Utf8("09.03.2026;10:0") << whole;
        QTest::addRow("torn in an open quote") << whole + Utf8("09.03.2026;10:05:07;;\"Слова; ") << whole;
        QTest::addRow("torn after CR") << whole + Utf8("09.03.2026;10:05:07;Маша;Тема;0.vqe;1;Где?;Тут;да;12;победа\r")
                                       << whole;
        QTest::addRow("torn with a line break inside a field") << whole + Utf8("a;\"b\nc") << whole;
        QTest::addRow("torn header") << Bom + Utf8("Дата;Вре") << Bom + Header;
        QTest::addRow("torn mark") << QByteArray("\xEF\xBB") << Bom + Header;
    }
    void tornLastRow()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, kept);
        SafeReplaceFile(Path, before);
        appendToJournal(Path, SmallTask());
        QCOMPARE(ReadWholeFile(Path), kept + SmallRows);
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
            QVERIFY(QDir().mkpath(Path));
        } else {
            SafeReplaceFile(Path, before);
            QVERIFY(QFile::setPermissions(Path, QFile::ReadOwner));
            if (QFile(Path).open(QIODevice::WriteOnly | QIODevice::Append))
                QSKIP("this account writes read-only files");
        }
        try {
            appendToJournal(Path, SmallTask());
            QFAIL("the write was not refused");
        } catch (const EVelmoError &Error) {
            QCOMPARE(Error.Message(), QStringLiteral("Невозможно записать журнал результатов %1.")
                                          .arg(QDir::toNativeSeparators(Path)));
        }
        if (folder)
            QVERIFY(QDir(Path).removeRecursively());
        else
            QCOMPARE(ReadWholeFile(Path), before);
    }

    void journalInAMissingFolder()
    {
        const QString path = Folder.filePath(QStringLiteral("missing/VlmJournal.csv"));
        QVERIFY_THROWS_EXCEPTION(EVelmoError, appendToJournal(path, SmallTask()));
        QVERIFY(!QFile::exists(path));
    }

};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journalwriter.moc"
