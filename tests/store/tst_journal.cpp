// The results journal's reader, on journals written byte by byte as the pupil
// program writes them, torn and damaged; the tables made from it; its rows written
// back. The writing itself is tested in tst_journalwriter.
#include "platform/VelmoError.h"
#include "store/JournalCsv.h"
#include "store/JournalStats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray Bom = "\xEF\xBB\xBF";
const QByteArray Header = "Дата;Время;Ученик;Список;Файл;Номер;Вопрос;Ответ;Верно;Секунды;Итог\r\n";

// A journal as the pupil program leaves it: two tasks, then a third cut short
// by a power failure in the middle of its write.
QByteArray realJournal()
{
    return Bom + Header
        // a won task of Петя: plain fields
        + "14.12.2026;09:05:00;Петя;Сложение;01-slozhenie.vqe;3;Сколько будет 2 + 2?;4;да;7;победа\r\n"
        + "14.12.2026;09:05:00;Петя;Сложение;01-slozhenie.vqe;1;Сколько будет 7 + 5?;12;да;11;победа\r\n"
        // a lost task of a pupil whose name has spaces around it: quoted fields with ; " and line breaks
        + "14.12.2026;10:15:30;\" Маша \";\"Слова; буквы\";04-orfografiya.vqe;2;\"Вставь букву:\r\nж...знь\";и;да;5;поражение\r\n"
        + "14.12.2026;10:15:30;\" Маша \";\"Слова; буквы\";04-orfografiya.vqe;7;\"Что значит \"\"чаща\"\"?\";лес;нет;20;поражение\r\n"
        // a cancelled task: the last question has no answer
        + "15.12.2026;08:00:01;;Сложение;01-slozhenie.vqe;3;Сколько будет 2 + 2?;5;нет;3;прервано\r\n"
        + "15.12.2026;08:00:01;;Сложение;01-slozhenie.vqe;5;Сколько будет 9 + 6?;;;40;прервано\r\n"
        // torn: the write stopped inside the quoted question
        + "15.12.2026;08:30:00;Петя;Сложение;01-slozhenie.vqe;4;\"Сколько будет";
}

JournalRow row(const char *date, const char *time, const char *pupil, const char *list, const char *file, int number,
                const char *question, const char *answer, JournalVerdict verdict, int seconds, const char *outcome)
{
    return {QString::fromUtf8(date), QString::fromUtf8(time), QString::fromUtf8(pupil), QString::fromUtf8(list),
            QString::fromUtf8(file), number, QString::fromUtf8(question), QString::fromUtf8(answer), verdict, seconds,
            QString::fromUtf8(outcome)};
}

QList<JournalRow> realJournalRows()
{
    using V = JournalVerdict;
    return {
        row("14.12.2026", "09:05:00", "Петя", "Сложение", "01-slozhenie.vqe", 3, "Сколько будет 2 + 2?", "4", V::Right, 7, "победа"),
        row("14.12.2026", "09:05:00", "Петя", "Сложение", "01-slozhenie.vqe", 1, "Сколько будет 7 + 5?", "12", V::Right, 11, "победа"),
        row("14.12.2026", "10:15:30", " Маша ", "Слова; буквы", "04-orfografiya.vqe", 2, "Вставь букву:\r\nж...знь", "и", V::Right, 5, "поражение"),
        row("14.12.2026", "10:15:30", " Маша ", "Слова; буквы", "04-orfografiya.vqe", 7, "Что значит \"чаща\"?", "лес", V::Wrong, 20, "поражение"),
        row("15.12.2026", "08:00:01", "", "Сложение", "01-slozhenie.vqe", 3, "Сколько будет 2 + 2?", "5", V::Wrong, 3, "прервано"),
        row("15.12.2026", "08:00:01", "", "Сложение", "01-slozhenie.vqe", 5, "Сколько будет 9 + 6?", "", V::NotAnswered, 40, "прервано"),
    };
}

const QByteArray GoodLine = "15.12.2026;08:00:01;Петя;Список;a.vqe;1;Вопрос;Ответ;да;3;победа";

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsARealJournal();
    void skipsWhatItCannotRead_data();
    void skipsWhatItCannotRead();
    void missingFileFails();
    void longJournalReadFromItsEnd();
    void writtenRowsReadBack();
    void pathBesideThePupilSettings();
    void tasks();
    void lists();
    void hardestQuestionsFirst();
    void wrongAnswersMostChosenFirst();
    void filterByPupilAndDays_data();
    void filterByPupilAndDays();
    void pupilsAndDays();
    void dailyShares();
};

void TestJournal::readsARealJournal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(JournalFileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(realJournal()), realJournal().size());
    file.close();
    const Journal journal = readJournalFile(path);
    QCOMPARE(journal.rows, realJournalRows());
    QCOMPARE(journal.skippedRows, 1); // the torn last line
    QVERIFY(!journal.onlyTheEnd);
}

void TestJournal::skipsWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("skipped");
    const QByteArray good = GoodLine + "\r\n";
    QTest::addRow("empty file") << QByteArray() << 0 << 0;
    QTest::addRow("byte-order mark alone") << Bom << 0 << 0;
    QTest::addRow("header alone") << Bom + Header << 0 << 0;
    QTest::addRow("no byte-order mark, no header") << good << 1 << 0;
    QTest::addRow("LF line ends") << Header.chopped(2) + "\n" + GoodLine + "\n" << 1 << 0;
    QTest::addRow("blank lines") << "\r\n" + good + "\r\n\r\n" + good << 2 << 0;
    QTest::addRow("torn: no line end") << good + GoodLine << 1 << 1;
    QTest::addRow("torn: open quote") << good + "15.12.2026;08:00:01;\"Петя\r\n" << 1 << 1;
    QTest::addRow("torn: inside a line end") << good + GoodLine + "\r" << 1 << 1;
    QTest::addRow("ten fields") << "15.12.2026;08:00:01;Петя;Список;a.vqe;1;Вопрос;да;3;победа\r\n" + good << 1 << 1;
    QTest::addRow("twelve fields") << GoodLine + ";x\r\n" + good << 1 << 1;
    QTest::addRow("bad date") << "31.02.2026" + GoodLine.mid(10) + "\r\n" + good << 1 << 1;
    QTest::addRow("bad time") << GoodLine.left(11) + "25:00:00" + GoodLine.mid(19) + "\r\n" + good << 1 << 1;
    QTest::addRow("number 0") << QByteArray(GoodLine).replace(";1;", ";0;") + "\r\n" + good << 1 << 1;
    QTest::addRow("number not a number") << QByteArray(GoodLine).replace(";1;", ";один;") + "\r\n" + good << 1 << 1;
    QTest::addRow("negative seconds") << QByteArray(GoodLine).replace(";3;", ";-3;") + "\r\n" + good << 1 << 1;
    QTest::addRow("unknown verdict") << QByteArray(GoodLine).replace(";да;", ";может;") + "\r\n" + good << 1 << 1;
    QTest::addRow("no file name") << QByteArray(GoodLine).replace(";a.vqe;", ";;") + "\r\n" + good << 1 << 1;
    QTest::addRow("quote inside a field") << QByteArray(GoodLine).replace("Вопрос", "Воп\"рос") + "\r\n" + good << 1 << 1;
    QTest::addRow("text after a closing quote") << QByteArray(GoodLine).replace("Вопрос", "\"Вопрос\"x") + "\r\n" + good
                                                << 1 << 1;
    QTest::addRow("binary garbage") << QByteArray("\x00\xFF\xFE;;\r\n", 7) + good << 1 << 1;
    QTest::addRow("a quote that never closes") << "15.12.2026;08:00:01;\"Петя;x\r\n" + good.repeated(100) << 100 << 1;
    QTest::addRow("a quote that never closes, no line end") << good + "\"" + QByteArray(5000, 'x') << 1 << 1;
    QTest::addRow("a header that is not the first line") << good + Header + good << 2 << 1;
    // Rows with the task's clock reading, the right answer and the place in the task.
    const QByteArray fourteen = GoodLine + ";0:01:05;Ответ;2";
    QTest::addRow("today's header alone") << Bom + journalHeader().join(u';').toUtf8() + "\r\n" << 0 << 0;
    QTest::addRow("fourteen fields") << fourteen + "\r\n" + good << 2 << 0;
    QTest::addRow("thirteen fields") << GoodLine + ";0:01:05;Ответ\r\n" + good << 1 << 1;
    QTest::addRow("bad clock reading") << QByteArray(fourteen).replace("0:01:05", "0:1:05") + "\r\n" + good << 1 << 1;
    QTest::addRow("place 0") << fourteen.chopped(1) + "0\r\n" + good << 1 << 1;
}

void TestJournal::skipsWhatItCannotRead()
{
    QFETCH(QByteArray, text);
    QFETCH(int, rows);
    QFETCH(int, skipped);
    const Journal journal = parseJournal(text);
    QCOMPARE(journal.rows.size(), rows);
    QCOMPARE(journal.skippedRows, skipped);
    for (const JournalRow &row : journal.rows)
        QCOMPARE(row.question, QStringLiteral("Вопрос"));
}

void TestJournal::missingFileFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(JournalFileName);
    try {
        readJournalFile(path);
        QFAIL("no error");
    } catch (const VelmoError &error) {
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
    }
}

// A journal longer than is read: its newest rows are read, the beginning is not,
// nor the row the read began inside.
void TestJournal::longJournalReadFromItsEnd()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(JournalFileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray line = GoodLine + "\r\n";
    constexpr qint64 maxRead = 64 * 1024;
    file.write(Bom + Header);
    file.write(line.repeated(maxRead / line.size() + 100));
    const QByteArray newest = realJournal().mid(Bom.size() + Header.size());
    file.write(newest);
    file.close();
    QVERIFY(MaxJournalRead > maxRead);
    QVERIFY(!readJournalFile(path).onlyTheEnd); // read whole at the program's limit
    const Journal journal = readJournalFile(path, maxRead);
    QVERIFY(journal.onlyTheEnd);
    QCOMPARE(journal.skippedRows, 1); // the torn last line; the cut first one is not a row
    const qint64 before = maxRead - newest.size(); // the bytes of good lines read
    QVERIFY(before % line.size() != 0);                   // the read begins inside a line
    QCOMPARE(journal.rows.size(), before / line.size() + realJournalRows().size());
    QCOMPARE(journal.rows.mid(journal.rows.size() - 6), realJournalRows());
}

// The rows read, written again by the journal's writer under the older header, are
// the journal's very bytes, but for the line break inside a field, which is written
// as LF; they read back as the same rows.
void TestJournal::writtenRowsReadBack()
{
    const QList<JournalRow> rows = realJournalRows(); // rows as older journals hold them
    const QByteArray bytes = csvTable({journalHeader().mid(0, OldJournalFieldCount)}) + journalRows(rows);
    QVERIFY(bytes.startsWith(Bom + Header));
    QVERIFY(bytes.endsWith("\r\n"));
    QByteArray expected = realJournal().left(realJournal().lastIndexOf("\r\n") + 2);
    expected.replace("Вставь букву:\r\nж...знь", "Вставь букву:\nж...знь");
    QCOMPARE(bytes, expected);
    const Journal journal = parseJournal(bytes);
    QCOMPARE(journal.skippedRows, 0);
    QList<JournalRow> written = rows;
    written[2].question = QStringLiteral("Вставь букву:\nж...знь");
    QCOMPARE(journal.rows, written);
}

void TestJournal::pathBesideThePupilSettings()
{
    // The tests run with XDG_DATA_HOME set to a folder of their own.
    const QString data = QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME"));
    QVERIFY(!data.isEmpty());
    QCOMPARE(journalFilePath(), data + "/Kestrovik/Velmo/1.1/VlmJournal.csv");
}

void TestJournal::tasks()
{
    const QList<JournalTask> tasks = journalTasks(parseJournal(realJournal()));
    QCOMPARE(tasks.size(), 3);
    QCOMPARE(tasks[0].pupil, QStringLiteral("Петя"));
    QCOMPARE((QList<int>{tasks[0].asked, tasks[0].right, tasks[0].seconds}), (QList<int>{2, 2, 18}));
    QCOMPARE(tasks[0].outcome, QStringLiteral("победа"));
    QCOMPARE(tasks[1].pupil, QStringLiteral(" Маша "));
    QCOMPARE(tasks[1].list, QStringLiteral("Слова; буквы"));
    QCOMPARE((QList<int>{tasks[1].asked, tasks[1].right, tasks[1].seconds}), (QList<int>{2, 1, 25}));
    QCOMPARE(tasks[2].date + " " + tasks[2].time, QStringLiteral("15.12.2026 08:00:01"));
    QCOMPARE((QList<int>{tasks[2].asked, tasks[2].right, tasks[2].seconds}), (QList<int>{2, 0, 43}));
    QCOMPARE(tasks[2].outcome, QStringLiteral("прервано"));

    // A task written with its clock reading takes its time from it: the questions' own
    // seconds leave out the right card of learning mode.
    const QByteArray learning =
        "16.12.2026;10:00:00;Петя;Сложение;01-slozhenie.vqe;3;Сколько будет 2 + 2?;5;нет;9;завершено;0:00:39;4;1\r\n"
        "16.12.2026;10:00:00;Петя;Сложение;01-slozhenie.vqe;1;Сколько будет 7 + 5?;12;да;10;завершено;0:00:39;12;2\r\n";
    const Journal withClock = parseJournal(Bom + Header + learning);
    QCOMPARE(withClock.skippedRows, 0);
    QCOMPARE(withClock.rows[1].rightAnswer, QStringLiteral("12"));
    const QList<JournalTask> timed = journalTasks(withClock);
    QCOMPARE(timed.size(), 1);
    QCOMPARE(timed[0].seconds, 39);
}

void TestJournal::lists()
{
    QByteArray text = realJournal();
    text.chop(text.size() - text.lastIndexOf("\r\n") - 2);
    text += QByteArray(GoodLine).replace(";Список;a.vqe;", ";Сложение до 20;01-slozhenie.vqe;") + "\r\n";
    const QList<JournalList> lists = journalLists(parseJournal(text));
    QCOMPARE(lists.size(), 2);
    QCOMPARE(lists[0].file, QStringLiteral("01-slozhenie.vqe"));
    QCOMPARE(lists[0].name, QStringLiteral("Сложение до 20")); // renamed since: the latest name
    QCOMPARE(lists[1].file, QStringLiteral("04-orfografiya.vqe"));
}

void TestJournal::hardestQuestionsFirst()
{
    // Question A: 1 wrong of 4; B: 2 of 2; C: 1 of 2; D: 0 of 2 (and once left unanswered);
    // E: 1 of 2 but later in the list; F only shown, by a task cut short: in no figure.
    QByteArray text = Header;
    const auto add = [&](int number, const char *question, const char *verdict) {
        text += "15.12.2026;08:00:01;;Список;a.vqe;" + QByteArray::number(number) + ";" + question + ";x;" + verdict
            + ";1;победа\r\n";
    };
    for (const char *v : {"да", "нет", "да", "да"})
        add(1, "A", v);
    for (const char *v : {"нет", "нет"})
        add(2, "B", v);
    for (const char *v : {"нет", "да"})
        add(6, "E", v);
    for (const char *v : {"да", "нет"})
        add(3, "C", v);
    for (const char *v : {"да", "", "да"})
        add(4, "D", v);
    add(5, "F", "");
    add(9, "other list", "нет");
    text.replace("a.vqe;9;", "b.vqe;9;");
    const QList<QuestionStats> stats = questionStats(parseJournal(text), QStringLiteral("a.vqe"));
    QStringList order;
    for (const QuestionStats &s : stats)
        order << QStringLiteral("%1 %2 %3/%4").arg(s.number).arg(s.text).arg(s.wrong).arg(s.asked);
    QCOMPARE(order, (QStringList{"2 B 2/2", "3 C 1/2", "6 E 1/2", "1 A 1/4", "4 D 0/2"}));
}

void TestJournal::wrongAnswersMostChosenFirst()
{
    QByteArray text = Header;
    for (const char *answer : {"54", "48", "54", "56", "48", "54"})
        text += QByteArray("15.12.2026;08:00:01;;Список;a.vqe;1;7 · 8;") + answer + ";нет;1;поражение\r\n";
    text += "15.12.2026;08:00:01;;Список;a.vqe;1;7 · 8;56;да;1;победа\r\n"; // a right answer is no wrong one
    text += "15.12.2026;08:00:01;;Список;a.vqe;2;6 · 7;;;1;прервано\r\n";     // unanswered: none either
    const QList<QuestionStats> stats = questionStats(parseJournal(text), QStringLiteral("a.vqe"));
    QCOMPARE(stats.size(), 1);
    QCOMPARE(stats[0].wrong, 6);
    QCOMPARE(stats[0].wrongAnswers, (QList<AnswerCount>{{"54", 3}, {"48", 2}, {"56", 1}}));
}

void TestJournal::filterByPupilAndDays_data()
{
    QTest::addColumn<QVariant>("pupil"); // a string, or nothing for everyone
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<int>>("rows"); // of realJournalRows
    QTest::addRow("everything") << QVariant() << QDate() << QDate() << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::addRow("a name with spaces around it") << QVariant(QStringLiteral("Маша")) << QDate() << QDate() << QList<int>{2, 3};
    QTest::addRow("no name") << QVariant(QString()) << QDate() << QDate() << QList<int>{4, 5};
    QTest::addRow("nobody of that name") << QVariant(QStringLiteral("Вася")) << QDate() << QDate() << QList<int>{};
    QTest::addRow("from a day") << QVariant() << QDate(2026, 12, 15) << QDate() << QList<int>{4, 5};
    QTest::addRow("up to a day") << QVariant() << QDate() << QDate(2026, 12, 14) << QList<int>{0, 1, 2, 3};
    QTest::addRow("one day, one pupil") << QVariant(QStringLiteral("Петя")) << QDate(2026, 12, 14) << QDate(2026, 12, 14)
                                        << QList<int>{0, 1};
    QTest::addRow("days without rows") << QVariant() << QDate(2027, 1, 1) << QDate(2027, 2, 1) << QList<int>{};
}

void TestJournal::filterByPupilAndDays()
{
    QFETCH(QVariant, pupil);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<int>, rows);
    const Journal journal = parseJournal(realJournal());
    JournalFilter filter;
    if (pupil.isValid())
        filter.pupil = pupil.toString();
    filter.from = from;
    filter.to = to;
    const Journal kept = filterJournal(journal, filter);
    QList<JournalRow> expected;
    for (int r : rows)
        expected << realJournalRows().at(r);
    QCOMPARE(kept.rows, expected);
    QCOMPARE(kept.skippedRows, journal.skippedRows);
}

void TestJournal::pupilsAndDays()
{
    const Journal journal = parseJournal(realJournal());
    QCOMPARE(journalPupils(journal), (QStringList{"", "Маша", "Петя"}));
    QCOMPARE(journalDays(journal), std::make_pair(QDate(2026, 12, 14), QDate(2026, 12, 15)));
    QCOMPARE(journalDays(Journal()), std::make_pair(QDate(), QDate()));
    QCOMPARE(journalDate(QStringLiteral("29.02.2028")), QDate(2028, 2, 29));
    QCOMPARE(journalDate(QStringLiteral("29.02.2027")), QDate());
    QCOMPARE(journalDate(QStringLiteral("1.12.2026")), QDate());
}

void TestJournal::dailyShares()
{
    QByteArray text = Header;
    const auto add = [&](const char *date, const char *file, const char *verdict) {
        text += QByteArray(date) + ";08:00:01;;Список;" + file + ";1;Вопрос;x;" + verdict + ";1;победа\r\n";
    };
    add("16.12.2026", "a.vqe", "да");
    add("14.12.2026", "a.vqe", "нет");
    add("16.12.2026", "a.vqe", "нет");
    add("16.12.2026", "a.vqe", "да");
    add("16.12.2026", "a.vqe", ""); // not answered: in no day's figures
    add("15.12.2026", "b.vqe", "да"); // another list
    add("03.01.2027", "a.vqe", "да");
    QCOMPARE(::dailyShares(parseJournal(text), QStringLiteral("a.vqe")),
             (QList<DayShare>{{QDate(2026, 12, 14), 1, 0}, {QDate(2026, 12, 16), 3, 2}, {QDate(2027, 1, 3), 1, 1}}));
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
