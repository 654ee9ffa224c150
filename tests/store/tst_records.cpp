// Questions and their owning list.
#include "store/VClasses.h"
#include <QTest>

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
    try {
        list.Items(0);
        QFAIL("no error");
    } catch (const EListError &e) {
        QCOMPARE(e.Message(), QStringLiteral("ListIndexError"));
    }
    QVERIFY_THROWS_EXCEPTION(EListError, list.Delete(0));
    list.Clear();
    QCOMPARE(list.Count(), 0);
}

void TestRecords::indexOutOfBounds_data()
{
    QTest::addColumn<int>("index");
    QTest::addRow("negative") << -1;
    QTest::addRow("count") << 2;
}

void TestRecords::indexOutOfBounds()
{
    QFETCH(int, index);
    TVQLst list;
    new TVQuery(&list);
    new TVQuery(&list);
    QVERIFY_THROWS_EXCEPTION(EListError, list.Items(index));
    QVERIFY_THROWS_EXCEPTION(EListError, list.Delete(index));
    QCOMPARE(list.Count(), 2);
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
