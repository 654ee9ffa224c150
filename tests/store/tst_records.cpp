// Questions as values, and the checked access to a list of them.
#include "store/Question.h"
#include <QTest>
#include <functional>

// Each private slot is one Qt Test case; indexOutOfBounds_data fills a table that Qt Test feeds to
// indexOutOfBounds one row at a time, so the column names and types given in addColumn must match
// the QFETCH calls.
class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newQuestion();
    void copiesAreIndependent();
    void indexOutOfBounds_data();
    void indexOutOfBounds();
    void questionAtGivesTheQuestionItself();
};

void TestRecords::newQuestion()
{
    Question q;
    // A new question starts with defPicture set and every other member empty, so it shows the
    // default picture until a picture is given.
    QVERIFY(q.defPicture);
    QVERIFY(q.text.isEmpty());
    QVERIFY(q.answers.isEmpty());
    QVERIFY(q.picture.isNull()); // empty, yet a real object to assign to
}

void TestRecords::copiesAreIndependent()
{
    Question original;
    original.text = QStringLiteral("Что это?");
    original.answers = {QStringLiteral("кот"), QStringLiteral("пёс")};
    original.defPicture = false;
    original.picture = QImage(4, 3, QImage::Format_RGB888);
    original.picture.fill(Qt::red);

    // The copy is taken after the picture is filled red, so the blue fill below must detach it;
    // the red pixel that original keeps shows the two images no longer share their pixels.
    Question copy = original;
    QVERIFY(copy == original);
    copy.text = QStringLiteral("Кто это?");
    copy.answers[0] = QStringLiteral("лев");
    copy.picture.fill(Qt::blue);
    QCOMPARE(original.text, QStringLiteral("Что это?"));
    QCOMPARE(original.answers[0], QStringLiteral("кот"));
    QCOMPARE(original.picture.pixel(0, 0), qRgb(255, 0, 0));

    // Removing the first element moves copy to index 0, so comparing it there shows a Question
    // keeps its value when the list moves it.
    QList<Question> list{original, copy};
    list.removeAt(0);
    QVERIFY(list.at(0) == copy);
}

void TestRecords::indexOutOfBounds_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message"); // Russian: it may reach the last-resort error box
    QTest::addRow("empty list") << 0 << 0 << QStringLiteral("Нет вопроса с номером 0: список вопросов пуст.");
    QTest::addRow("negative") << 2 << -1 << QStringLiteral("Нет вопроса с номером -1: вопросов в списке 2.");
    QTest::addRow("count") << 2 << 2 << QStringLiteral("Нет вопроса с номером 2: вопросов в списке 2.");
}

void TestRecords::indexOutOfBounds()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, message);
    // A list made with count holds count default questions, so valid indexes run from 0 to count -
    // 1; the rows try the empty list, -1 and count itself.
    QList<Question> list(count);
    // messageOf turns each outcome into a string that QCOMPARE can show: the message of the
    // expected NoSuchQuestion error whose index and count match the row, a prefixed message for
    // any other VelmoError, or "no error" when nothing is thrown.
    const auto messageOf = [&](const std::function<void()> &fetch) {
        try {
            fetch();
        } catch (const VelmoError &e) {
            if (e.kind() != ErrorKind::NoSuchQuestion || e.index() != index || e.count() != count)
                return QStringLiteral("another error: ") + e.message();
            return e.message();
        }
        return QStringLiteral("no error");
    };
    QCOMPARE(messageOf([&] { questionAt(list, index); }), message);
    // std::as_const picks the const overload of questionAt, which must fail exactly like the
    // non-const one.
    QCOMPARE(messageOf([&] { questionAt(std::as_const(list), index); }), message);
    // A failed access must neither grow nor shrink the list.
    QCOMPARE(list.size(), count);
}

void TestRecords::questionAtGivesTheQuestionItself()
{
    QList<Question> list(3);
    // questionAt returns a reference, so writing through it changes the element stored in the
    // list.
    questionAt(list, 2).text = QStringLiteral("третий");
    QCOMPARE(list.at(2).text, QStringLiteral("третий"));
    // Comparing addresses shows that the const overload also gives the element itself and not a
    // copy.
    QCOMPARE(&questionAt(std::as_const(list), 1), &list.at(1));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
