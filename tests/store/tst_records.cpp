// Questions and their owning list.
#include "store/VClasses.h"
#include <QTest>
#include <functional>

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newQuestion();
    void emptyListRefusesItems();
    void indexOutOfBounds_data();
    void indexOutOfBounds();
    void ownedQuestionsJoinAndLeave();
    void deleteOnlyQuestionDropsList();
    void clearDestroysEveryQuestion();
};

void TestRecords::newQuestion()
{
    TVQuery q;
    QVERIFY(q.DefPicture);
    QVERIFY(q.Text.isEmpty());
    QVERIFY(q.Answers.isEmpty());
    QCOMPARE(q.Owner(), nullptr);
    QVERIFY(q.Picture.isNull()); // empty, yet a real object to assign to
}

void TestRecords::emptyListRefusesItems()
{
    TVQLst list;
    QCOMPARE(list.Count(), 0);
    QVERIFY(!list.HasList());
    QVERIFY_THROWS_EXCEPTION(EListError, list.Items(0));
    QVERIFY_THROWS_EXCEPTION(EListError, list.Delete(0));
    list.Clear();
    QCOMPARE(list.Count(), 0);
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
    TVQLst list;
    for (int i = 0; i < count; ++i)
        new TVQuery(&list);
    const auto messageOf = [](const std::function<void()> &fetch) {
        try {
            fetch();
        } catch (const EListError &e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    };
    QCOMPARE(messageOf([&] { list.Items(index); }), message);
    QCOMPARE(messageOf([&] { list.Delete(index); }), message);
    QCOMPARE(list.Count(), count);
}

void TestRecords::ownedQuestionsJoinAndLeave()
{
    TVQLst list;
    auto *a = new TVQuery(&list);
    auto *b = new TVQuery(&list);
    auto *c = new TVQuery(&list);
    QCOMPARE(list.Count(), 3);
    QCOMPARE(list.Items(2), c);
    QCOMPARE(b->Owner(), &list);
    delete b;
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Items(0), a);
    QCOMPARE(list.Items(1), c);
    {
        TVQuery free; // a free-standing question touches no list
    }
    QCOMPARE(list.Count(), 2);
    list.Delete(0);
    QCOMPARE(list.Items(0), c);
}

void TestRecords::deleteOnlyQuestionDropsList()
{
    TVQLst list;
    new TVQuery(&list);
    list.Delete(0);
    QCOMPARE(list.Count(), 0);
    QVERIFY(!list.HasList());
    new TVQuery(&list);
    QVERIFY(list.HasList());
    QCOMPARE(list.Count(), 1);
}

void TestRecords::clearDestroysEveryQuestion()
{
    TVQLst list;
    for (int i = 0; i < 3; ++i)
        new TVQuery(&list);
    list.Clear();
    QCOMPARE(list.Count(), 0);
    QVERIFY(!list.HasList());
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
