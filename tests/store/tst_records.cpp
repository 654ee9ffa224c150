// Questions as values, and the checked access to a list of them.
#include "store/VClasses.h"
#include <QTest>
#include <functional>

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newQuestion();
    void copiesAreIndependent();
    void indexOutOfBounds_data();
    void indexOutOfBounds();
    void queryAtGivesTheQuestionItself();
};

void TestRecords::newQuestion()
{
    TVQuery q;
    QVERIFY(q.DefPicture);
    QVERIFY(q.Text.isEmpty());
    QVERIFY(q.Answers.isEmpty());
    QVERIFY(q.Picture.isNull()); // empty, yet a real object to assign to
}

void TestRecords::copiesAreIndependent()
{
    TVQuery original;
    original.Text = QStringLiteral("Что это?");
    original.Answers = {QStringLiteral("кот"), QStringLiteral("пёс")};
    original.DefPicture = false;
    original.Picture = QImage(4, 3, QImage::Format_RGB888);
    original.Picture.fill(Qt::red);

    TVQuery copy = original;
    QVERIFY(copy == original);
    copy.Text = QStringLiteral("Кто это?");
    copy.Answers[0] = QStringLiteral("лев");
    copy.Picture.fill(Qt::blue);
    QCOMPARE(original.Text, QStringLiteral("Что это?"));
    QCOMPARE(original.Answers[0], QStringLiteral("кот"));
    QCOMPARE(original.Picture.pixel(0, 0), qRgb(255, 0, 0));

    QList<TVQuery> list{original, copy};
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
    QList<TVQuery> list(count);
    const auto messageOf = [&](const std::function<void()> &fetch) {
        try {
            fetch();
        } catch (const EVelmoError &e) {
            if (e.kind() != ErrorKind::NoSuchQuestion || e.index() != index || e.count() != count)
                return QStringLiteral("another error: ") + e.Message();
            return e.Message();
        }
        return QStringLiteral("no error");
    };
    QCOMPARE(messageOf([&] { QueryAt(list, index); }), message);
    QCOMPARE(messageOf([&] { QueryAt(std::as_const(list), index); }), message);
    QCOMPARE(list.size(), count);
}

void TestRecords::queryAtGivesTheQuestionItself()
{
    QList<TVQuery> list(3);
    QueryAt(list, 2).Text = QStringLiteral("третий");
    QCOMPARE(list.at(2).Text, QStringLiteral("третий"));
    QCOMPARE(&QueryAt(std::as_const(list), 1), &list.at(1));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
