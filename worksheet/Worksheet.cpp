/*
 * Builds printable worksheet copies from a question list with a generator seeded by the caller, so
 * equal seeds give equal sheets. chosenPlaces picks which questions appear. Each variant may then
 * shuffle their order, and it always shuffles every question's answers, with differentOrder
 * steering each copy away from orders earlier copies used. printedQuestion records where the right
 * answer landed, which answerKeyLine turns into a letter for the key.
 */
#include "worksheet/Worksheet.h"
#include "store/Question.h"

#include <QRandomGenerator>
#include <algorithm>
#include <numeric>

namespace {

// Draws enough for a copy to differ from the earlier ones; past it, a repeat is allowed.
constexpr int DrawsToDiffer = 64;

// Fisher-Yates over count places.
QList<int> shuffledOrder(qsizetype count, QRandomGenerator &random)
{
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Walks down from the last place, swapping each with one drawn from 0 to itself, so every
    // order is equally likely.
    for (qsizetype i = order.size() - 1; i > 0; --i)
        std::swap(order[i], order[qsizetype(random.bounded(quint32(i + 1)))]);
    return order;
}

// An order no earlier copy had (earlier), the first place (the right answer's)
// moved away from where the last copy had it, as far as draws allow.
QList<int> differentOrder(qsizetype count, const QList<QList<int>> &earlier, QRandomGenerator &random)
{
    QList<int> order = shuffledOrder(count, random);
    if (earlier.isEmpty())
        return order;
    const auto differs = [&](const QList<int> &candidate) {
        if (earlier.contains(candidate))
            return false;
        const QList<int> &last = earlier.last();
        // With fewer than two places the right answer cannot move, so only novelty is asked.
        return count < 2 || candidate.indexOf(0) != last.indexOf(0);
    };
    // At most 64 draws in all, counting the first: with one answer the only order, [0], repeats
    // every earlier copy, so all draws are spent and the repeat kept.
    for (int draw = 1; draw < DrawsToDiffer && !differs(order); ++draw)
        order = shuffledOrder(count, random);
    return order;
}

// The places from 0 of the questions printed.
QList<int> chosenPlaces(qsizetype total, const WorksheetChoice &choice, QRandomGenerator &random)
{
    QList<int> places;
    if (choice.questions.isEmpty()) {
        places.resize(total);
        std::iota(places.begin(), places.end(), 0);
    } else {
        for (int place : choice.questions)
            if (place >= 0 && place < total)
                places.append(place);
        // Out-of-range places are dropped and repeats removed: {5, 2, 2, 99} of 10 questions gives
        // {2, 5}.
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
    }
    // A subset is drawn only when randomCount is positive and below the count, then sorted back
    // into source order.
    if (choice.randomCount > 0 && choice.randomCount < places.size()) {
        const QList<int> order = shuffledOrder(places.size(), random);
        QList<int> drawn;
        for (qsizetype i = 0; i < choice.randomCount; ++i)
            drawn.append(places.at(order.at(i)));
        std::sort(drawn.begin(), drawn.end());
        places = drawn;
    }
    return places;
}

WorksheetQuestion printedQuestion(const Question &question, int source, const QList<int> &order)
{
    WorksheetQuestion printed;
    printed.text = question.text;
    printed.hasPicture = !question.defPicture;
    printed.source = source;
    // The correct answer is answers[0] of the record.
    for (int place = 0; place < order.size(); ++place) {
        printed.answers.append(question.answers.at(order[place]));
        // Records the printed place of the record's answer 0; with no answers it is never set.
        if (order[place] == 0)
            printed.rightPlace = place;
    }
    return printed;
}

} // namespace

QList<Worksheet> makeWorksheets(const QString &title, const QList<Question> &questions,
                                const WorksheetChoice &choice, quint32 seed)
{
    QRandomGenerator random(seed);
    const QList<int> places = chosenPlaces(questions.size(), choice, random);
    // At least one variant is always made, so makeWorksheet can take first().
    const int variants = std::clamp(choice.variants, 1, MaxWorksheetVariants);
    QList<Worksheet> sheets;
    QList<QList<int>> questionOrders;
    QList<QList<QList<int>>> answerOrders(places.size()); // of each place, the copies' orders so far
    for (int variant = 1; variant <= variants; ++variant) {
        Worksheet sheet;
        sheet.title = title;
        if (variants > 1)
            sheet.variant = QStringLiteral("Вариант %1").arg(variant);
        QList<int> order(places.size());
        std::iota(order.begin(), order.end(), 0);
        if (choice.shuffleQuestions) {
            order = differentOrder(places.size(), questionOrders, random);
            questionOrders.append(order);
        }
        for (int at : std::as_const(order)) {
            const Question &question = questions.at(places.at(at));
            // Answer orders are kept per chosen question, not per printed position, so a question
            // is compared across variants wherever it lands.
            const QList<int> answers = differentOrder(question.answers.size(), answerOrders[at], random);
            answerOrders[at].append(answers);
            sheet.questions.append(printedQuestion(question, places.at(at), answers));
        }
        sheets.append(sheet);
    }
    return sheets;
}

Worksheet makeWorksheet(const QString &title, const QList<Question> &questions, quint32 seed)
{
    return makeWorksheets(title, questions, WorksheetChoice(), seed).first();
}

QString answerLetter(int place)
{
    // Russian lists skip the letters that read like others (й, ё, ъ, ы, ь).
    static const QString Letters = QStringLiteral("абвгдежзиклмнопрстуфхцчшщэюя");
    if (place >= 0 && place < Letters.size())
        return Letters.at(place) + QStringLiteral(")");
    return QStringLiteral("%1)").arg(place + 1);
}

QString answerKeyLine(const Worksheet &sheet, int questionNo)
{
    const int right = sheet.questions.at(questionNo).rightPlace;
    // Numbers count from 1: questionNo 2 with rightPlace 1 gives "3 — " and the second letter with
    // its bracket.
    return QStringLiteral("%1 — %2").arg(questionNo + 1).arg(right >= 0 ? answerLetter(right) : QStringLiteral("нет ответа"));
}

QString answerKeyTitle(const Worksheet &sheet)
{
    const QString title = QStringLiteral("Ответы");
    return sheet.variant.isEmpty() ? title : title + QStringLiteral(" — ") + sheet.variant;
}
