#pragma once
// Shared set-up of the window tests: a data folder seeded with small lists, and a
// main window whose random draws, clock and timers the test controls.
#include "pupil/PupilWindow.h"
#include "pupil/PlayArea.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>
#include <memory>

namespace fixture {

inline QString QuestionText(int List, int Question)
{
    return QStringLiteral("Вопрос %1.%2").arg(List).arg(Question);
}

// Empties the data folder Folder and registers one list per entry of Sizes, list i
// holding Sizes[i] questions of AnswerCount answers ("Верно i.q" first). The
// window reads the registry itself.
inline void SeedLists(const QString &Folder, const QList<int> &Sizes, int AnswerCount = 3)
{
    QVERIFY(!Folder.isEmpty());
    QDir(Folder).removeRecursively();
    QVERIFY(QDir().mkpath(Folder));
    TListStore store(Folder);
    for (int list = 0; list < Sizes.size(); ++list) {
        store.CreateList(TListInfo{QStringLiteral("Тема %1").arg(list), QString()});
        for (int q = 0; q < Sizes[list]; ++q) {
            TVQuery query;
            query.Text = QuestionText(list, q);
            for (int a = 0; a < AnswerCount; ++a)
                query.Answers.append(a == 0 ? QStringLiteral("Верно %1.%2").arg(list).arg(q)
                                            : QStringLiteral("Ответ %1").arg(a));
            store.AddQuestion(list, query);
        }
    }
}

inline QByteArray FileBytes(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString ListFile(const QString &Folder, int List)
{
    return Folder + QString::number(List) + QLatin1String(ListFileExt);
}

// The scene rectangle of the answer card at Position of the window's current question,
// measured on the window's own play area.
inline QRect CardRectOf(const PupilWindow &Form, int Position)
{
    QRect r;
    Form.playArea->measure([&](SceneCanvas &canvas) { GetAnswerRect(canvas, Form.task().question(), Position, r); });
    return r;
}

// The widget point of the play area shown over the centre of scene pixel P.
inline QPoint WidgetPointOf(const PlayArea &Area, const QPoint &P)
{
    const QPointF centre = Area.origin() + (QPointF(P) + QPointF(0.5, 0.5)) * Area.scale();
    return QPoint(qFloor(centre.x()), qFloor(centre.y()));
}

} // namespace fixture
