#pragma once
// Shared set-up of the window tests: a data folder seeded with small lists, and a
// main window whose random draws, clock and timers the test controls.
#include "pupil/PupilWindow.h"
#include "pupil/PlayArea.h"
#include "scene/QuestionScene.h"
#include "store/JournalCsv.h"
#include "store/ListStore.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>
#include <memory>

namespace fixture {

inline QString questionText(int list, int question)
{
    return QStringLiteral("Вопрос %1.%2").arg(list).arg(question);
}

// Empties the data folder `folder` and registers one list per entry of sizes, list i
// holding sizes[i] questions of answerCount answers ("Верно i.q" first). The
// window reads the registry itself.
inline void seedLists(const QString &folder, const QList<int> &sizes, int answerCount = 3)
{
    QVERIFY(!folder.isEmpty());
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    ListStore store(folder);
    for (int list = 0; list < sizes.size(); ++list) {
        store.createList(ListInfo{QStringLiteral("Тема %1").arg(list), QString()});
        for (int q = 0; q < sizes[list]; ++q) {
            Question question;
            question.text = questionText(list, q);
            for (int a = 0; a < answerCount; ++a)
                question.answers.append(a == 0 ? QStringLiteral("Верно %1.%2").arg(list).arg(q)
                                            : QStringLiteral("Ответ %1").arg(a));
            store.addQuestion(list, question);
        }
    }
}

// The journal's rows of question `question` of list `list` (as seedLists makes it)
// answered wrong three times, one task a minute apart on 1 December 2026.
inline QList<JournalRow> thriceMissedRows(int list, int question)
{
    QList<JournalRow> rows;
    for (int i = 0; i < 3; ++i) {
        JournalRow row;
        row.date = QStringLiteral("01.12.2026");
        row.time = QStringLiteral("10:0%1:00").arg(i);
        row.list = QStringLiteral("Тема %1").arg(list);
        row.file = QString::number(list) + QLatin1String(ListFileExt);
        row.number = question + 1;
        row.question = questionText(list, question);
        row.answer = QStringLiteral("Ответ 1");
        row.verdict = JournalVerdict::Wrong;
        row.outcome = QStringLiteral("завершено");
        row.taskTime = QStringLiteral("0:00:10");
        row.rightAnswer = QStringLiteral("Верно %1.%2").arg(list).arg(question);
        row.place = 1;
        rows.append(row);
    }
    return rows;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QString listFile(const QString &folder, int list)
{
    return folder + QString::number(list) + QLatin1String(ListFileExt);
}

// The scene rectangle of the answer card at position of the window's current question,
// measured on the window's own play area.
inline QRect cardRectOf(const PupilWindow &form, int position)
{
    QRect r;
    form.playArea->measure([&](SceneCanvas &canvas) { getAnswerRect(canvas, form.task().question(), position, r); });
    return r;
}

// The widget point of the play area shown over the centre of scene pixel point.
inline QPoint widgetPointOf(const PlayArea &area, const QPoint &point)
{
    const QPointF centre = area.origin() + (QPointF(point) + QPointF(0.5, 0.5)) * area.scale();
    return QPoint(qFloor(centre.x()), qFloor(centre.y()));
}

} // namespace fixture
