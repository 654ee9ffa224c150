// What the question scene shows, item by item, for screen readers: the same
// geometry the drawing uses.
#include "scene/SceneItems.h"
#include "scene/QuestionScene.h"

namespace {

const QString ShowAnswersCaption = QStringLiteral("Показать варианты ответа");
const QString PictureName = QStringLiteral("Картинка к вопросу");

} // namespace

// Numbers count from 1, so index 0 with answer "15" gives "1: 15".
QString cardName(int index, const QString &answer)
{
    return QStringLiteral("%1: %2").arg(index + 1).arg(answer);
}

QList<SceneItem> questionItems(SceneCanvas &canvas, const Question &question, const QStringList &answers,
                               bool answersShown)
{
    QList<SceneItem> items;
    QRect rect;
    // The same rect is reused: each get call overwrites it before its item is appended, so items
    // come out in reading order.
    getQuestionRect(canvas, question, rect);
    items.append({QAccessible::StaticText, question.text, rect});
    getPictureRect(canvas, question, rect);
    items.append({QAccessible::Graphic, PictureName, rect});
    // While answers are hidden, the answers list is ignored and only the button follows the
    // picture.
    if (!answersShown) {
        getShowAnswersRect(canvas, question, rect);
        items.append({QAccessible::Button, ShowAnswersCaption, rect, SceneItem::ShowAnswers});
        return items;
    }
    for (int i = 0; i < answers.size(); ++i) {
        getAnswerRect(canvas, question, i, rect);
        // The target is the card's display position, the same value a click on that card yields.
        items.append({QAccessible::Button, cardName(i, answers[i]), rect, i});
    }
    return items;
}

namespace {

SceneItem *cardItem(QList<SceneItem> &items, int index)
{
    // ShowAnswers is excluded so that index 100 never matches the button. A card already marked
    // has target NoPress, so marking it again finds nothing.
    for (SceneItem &item : items)
        if (item.target == index && index != SceneItem::ShowAnswers)
            return &item;
    return nullptr;
}

} // namespace

void markAnswerResult(QList<SceneItem> &items, int index, bool isRight)
{
    if (SceneItem *card = cardItem(items, index))
        *card = {QAccessible::StaticText, isRight ? QStringLiteral("Правильно!") : QStringLiteral("Ошибка"), card->rect};
}

void markRightAnswer(QList<SceneItem> &items, int index, const QString &answer)
{
    if (SceneItem *card = cardItem(items, index))
        *card = {QAccessible::StaticText, QStringLiteral("Верный ответ: %1").arg(answer), card->rect};
}
