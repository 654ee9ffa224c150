// vqetool render: a scene as a PNG, for list authors and tests, without a window.
// vqetool render FILE N OUT.png [--hover K] [--hidden] [--result K right|wrong]
// Draws question N (from 0) of a list file on a 776x488 canvas as the editor's
// preview does (the scene, then the cards in stored order), or with card K
// highlighted, or with the show-answers button instead of the cards, or with
// card K replaced by its result word, and saves it as a PNG.
#include "Commands.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "scene/QuestionScene.h"
#include "store/ListStore.h"

#include <QBuffer>
#include <QGuiApplication>
#include <optional>

namespace {

struct RenderRequest
{
    QString file;
    int number = 0;
    QString out;
    std::optional<int> hover;  // card K highlighted
    bool hidden = false;       // the show-answers button instead of the cards
    std::optional<int> result; // card K replaced by its result word
    bool right = false;
};

bool parseIndex(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= 0;
}

// Reads card K of an option, when given; gives what is wrong, or nothing.
QString readCard(const QCommandLineParser &line, const QString &option, std::optional<int> &card)
{
    if (!line.isSet(option))
        return QString();
    int value = 0;
    if (!parseIndex(line.value(option), value))
        return QStringLiteral("vqetool render: номер карточки (от 0) задан неверно: \"%1\"").arg(line.value(option));
    card = value;
    return QString();
}

// Fills request from the words after "render"; gives what is wrong, or nothing.
// --result K takes the word right or wrong after its card: the word after the
// file, the number and the picture's name.
QString readRenderArgs(const QCommandLineParser &line, RenderRequest &request)
{
    const QStringList args = line.positionalArguments();
    if (args.size() < 3)
        return QStringLiteral("vqetool render: нужны файл списка, номер вопроса и имя PNG-файла");
    request.file = args[0];
    if (!parseIndex(args[1], request.number))
        return QStringLiteral("vqetool render: номер вопроса (от 0) задан неверно: \"%1\"").arg(args[1]);
    request.out = args[2];
    request.hidden = line.isSet(QStringLiteral("hidden"));
    QString wrong = readCard(line, QStringLiteral("hover"), request.hover);
    if (wrong.isEmpty())
        wrong = readCard(line, QStringLiteral("result"), request.result);
    if (!wrong.isEmpty())
        return wrong;
    const int words = request.result ? 4 : 3;
    if (args.size() != words)
        return QStringLiteral("vqetool render: лишний, повторный или неполный параметр \"%1\"")
            .arg(args.size() > words ? args[words] : QStringLiteral("--result"));
    if (request.result) {
        const QString &verdict = args[3];
        if (verdict != QLatin1String("right") && verdict != QLatin1String("wrong"))
            return QStringLiteral("vqetool render: после номера карточки нужно right или wrong: \"%1\"").arg(verdict);
        request.right = verdict == QLatin1String("right");
    }
    if (request.hidden && (request.hover || request.result))
        return QStringLiteral("vqetool render: при --hidden карточек нет, --hover и --result с ним не задаются");
    return QString();
}

QImage renderQuestion(const Question &question, const RenderRequest &request)
{
    SceneArtwork artwork;
    artwork.load();
    QImage canvas(SceneWidth, SceneHeight, QImage::Format_RGB888);
    SceneCanvas painter(&canvas, artwork);
    drawScene(painter, question);
    if (request.hidden) {
        drawShowAnswersButton(painter, question, false);
    } else {
        drawAnswers(painter, question, question.answers, request.hover ? quint8(*request.hover) : NoAnswer);
        if (request.result)
            drawAnswerResult(painter, question, request.right, *request.result);
    }
    return canvas;
}

void render(const RenderRequest &request)
{
    const int count = getQuestionCountOf(request.file);
    if (request.number >= count)
        throw VelmoError(QStringLiteral("В списке \"%1\" вопросов: %2; вопроса с номером %3 нет.")
                              .arg(request.file)
                              .arg(count)
                              .arg(request.number));
    Question question;
    readQuestionFrom(request.file, request.number, question);
    const int cards = int(question.answers.size());
    for (const std::optional<int> &card : {request.hover, request.result})
        if (card && *card >= cards)
            throw VelmoError(QStringLiteral("У вопроса %1 ответов: %2; карточки с номером %3 нет.")
                                  .arg(request.number)
                                  .arg(cards)
                                  .arg(*card));

    const QImage scene = renderQuestion(question, request);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!scene.save(&buffer, "PNG"))
        throw VelmoError(ErrorKind::CannotWrite, request.out);
    safeReplaceFile(request.out, png);
}

} // namespace

int runRender(const QCommandLineParser &line)
{
    RenderRequest request;
    const QString wrong = readRenderArgs(line, request);
    if (!wrong.isEmpty()) {
        writeErrorLine(wrong);
        return UsageExitStatus;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) { // fonts need one
        writeErrorLine(QStringLiteral("vqetool render: нет графического приложения для шрифтов"));
        return FailureExitStatus;
    }
    try {
        render(request);
    } catch (const VelmoError &error) {
        writeErrorLine(error.message());
        return FailureExitStatus;
    }
    return 0;
}
