// vqetool render: a scene as a PNG, for list authors and tests, without a window.
// vqetool render FILE N OUT.png [--hover K] [--hidden] [--result K right|wrong]
// Draws question N (from 0) of a list file on a 776x488 canvas as the editor's
// preview does (the scene, then the cards in stored order), or with card K
// highlighted, or with the show-answers button instead of the cards, or with
// card K replaced by its result word, and saves it as a PNG.
#include "Commands.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"

#include <QBuffer>
#include <QGuiApplication>
#include <optional>

namespace {

struct TRenderRequest
{
    QString File;
    int Number = 0;
    QString Out;
    std::optional<int> Hover;  // card K highlighted
    bool Hidden = false;       // the show-answers button instead of the cards
    std::optional<int> Result; // card K replaced by its result word
    bool Right = false;
};

bool ParseIndex(const QString &Text, int &Value)
{
    bool Ok = false;
    Value = Text.toInt(&Ok);
    return Ok && Value >= 0;
}

// Reads card K of an option, when given; gives what is wrong, or nothing.
QString ReadCard(const QCommandLineParser &Line, const QString &Option, std::optional<int> &Card)
{
    if (!Line.isSet(Option))
        return QString();
    int Value = 0;
    if (!ParseIndex(Line.value(Option), Value))
        return QStringLiteral("vqetool render: номер карточки (от 0) задан неверно: \"%1\"").arg(Line.value(Option));
    Card = Value;
    return QString();
}

// Fills Request from the words after "render"; gives what is wrong, or nothing.
// --result K takes the word right or wrong after its card: the word after the
// file, the number and the picture's name.
QString ReadRenderArgs(const QCommandLineParser &Line, TRenderRequest &Request)
{
    const QStringList Args = Line.positionalArguments();
    if (Args.size() < 3)
        return QStringLiteral("vqetool render: нужны файл списка, номер вопроса и имя PNG-файла");
    Request.File = Args[0];
    if (!ParseIndex(Args[1], Request.Number))
        return QStringLiteral("vqetool render: номер вопроса (от 0) задан неверно: \"%1\"").arg(Args[1]);
    Request.Out = Args[2];
    Request.Hidden = Line.isSet(QStringLiteral("hidden"));
    QString Wrong = ReadCard(Line, QStringLiteral("hover"), Request.Hover);
    if (Wrong.isEmpty())
        Wrong = ReadCard(Line, QStringLiteral("result"), Request.Result);
    if (!Wrong.isEmpty())
        return Wrong;
    const int Words = Request.Result ? 4 : 3;
    if (Args.size() != Words)
        return QStringLiteral("vqetool render: лишний, повторный или неполный параметр \"%1\"")
            .arg(Args.size() > Words ? Args[Words] : QStringLiteral("--result"));
    if (Request.Result) {
        const QString &Verdict = Args[3];
        if (Verdict != QLatin1String("right") && Verdict != QLatin1String("wrong"))
            return QStringLiteral("vqetool render: после номера карточки нужно right или wrong: \"%1\"").arg(Verdict);
        Request.Right = Verdict == QLatin1String("right");
    }
    if (Request.Hidden && (Request.Hover || Request.Result))
        return QStringLiteral("vqetool render: при --hidden карточек нет, --hover и --result с ним не задаются");
    return QString();
}

QImage RenderQuestion(const TVQuery &Question, const TRenderRequest &Request)
{
    SceneArtwork Artwork;
    Artwork.load();
    QImage Canvas(SceneWidth, SceneHeight, QImage::Format_RGB888);
    SceneCanvas Painter(&Canvas, Artwork);
    DrawScene(Painter, Question);
    if (Request.Hidden) {
        DrawShowAnswersButton(Painter, Question, false);
    } else {
        DrawAnswers(Painter, Question, Question.Answers, Request.Hover ? quint8(*Request.Hover) : NoAnswer);
        if (Request.Result)
            DrawAnswerResult(Painter, Question, Request.Right, *Request.Result);
    }
    return Canvas;
}

void Render(const TRenderRequest &Request)
{
    const int Count = GetQuestionCountOf(Request.File);
    if (Request.Number >= Count)
        throw EVelmoError(QStringLiteral("В списке \"%1\" вопросов: %2; вопроса с номером %3 нет.")
                              .arg(Request.File)
                              .arg(Count)
                              .arg(Request.Number));
    TVQuery Question;
    ReadQuestionFrom(Request.File, Request.Number, Question);
    const int Cards = int(Question.Answers.size());
    for (const std::optional<int> &Card : {Request.Hover, Request.Result})
        if (Card && *Card >= Cards)
            throw EVelmoError(QStringLiteral("У вопроса %1 ответов: %2; карточки с номером %3 нет.")
                                  .arg(Request.Number)
                                  .arg(Cards)
                                  .arg(*Card));

    const QImage Scene = RenderQuestion(Question, Request);

    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    if (!Scene.save(&Buffer, "PNG"))
        throw EVelmoError(ErrorKind::CannotWrite, Request.Out);
    SafeReplaceFile(Request.Out, Png);
}

} // namespace

int RunRender(const QCommandLineParser &line)
{
    TRenderRequest Request;
    const QString Wrong = ReadRenderArgs(line, Request);
    if (!Wrong.isEmpty()) {
        WriteErrorLine(Wrong);
        return UsageExitStatus;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) { // fonts need one
        WriteErrorLine(QStringLiteral("vqetool render: нет графического приложения для шрифтов"));
        return FailureExitStatus;
    }
    try {
        Render(Request);
    } catch (const EVelmoError &Error) {
        WriteErrorLine(Error.Message());
        return FailureExitStatus;
    }
    return 0;
}
