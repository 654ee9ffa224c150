#pragma once
#include "scene/SceneArtwork.h"
#include "store/Question.h"
#include <QAccessible>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// One thing a scene shows, as a screen reader reads it: the question as text, the
// picture as a graphic, a card or the show-answers button as a button, a feedback
// word or a result as text. Its place is in scene coordinates (776x488).
struct SceneItem
{
    QAccessible::Role role = QAccessible::StaticText;
    QString name;
    QRect rect;
    // What pressing it does, as a click does it: a card's display position, or
    // ShowAnswers; NoPress for an item that cannot be pressed.
    int target = NoPress;

    static constexpr int NoPress = -1;
    static constexpr int ShowAnswers = 100;

    bool operator==(const SceneItem &) const = default;
};

// A card's name: its number from 1 and its text, «1: 15».
QString cardName(int index, const QString &answer);

// A question as drawn: its text, its picture, then the cards of answers in the order
// given, or the show-answers button while they are hidden.
QList<SceneItem> questionItems(SceneCanvas &canvas, const Question &question, const QStringList &answers,
                               bool answersShown);
// After an answer: card index becomes its feedback word («Правильно!», «Ошибка»).
void markAnswerResult(QList<SceneItem> &items, int index, bool isRight);
// Learning mode: card index shows the right answer.
void markRightAnswer(QList<SceneItem> &items, int index, const QString &answer);
// The end of a learning task as drawResultScene draws it: «Правильно N из M», each
// answer in order, the time.
QList<SceneItem> resultItems(SceneCanvas &canvas, const QList<bool> &answers, const QString &time);
