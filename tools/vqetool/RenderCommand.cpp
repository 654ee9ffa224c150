// vqetool render: a scene as a PNG, for list authors and tests, without a window.
#include "tools/vqetool/RenderCommand.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "scene/VlmUtils.h"
#include "store/VEdUtils.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>
#include <optional>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
const QString Usage =
    QStringLiteral("usage: vqetool render FILE N OUT.png [--hover K] [--hidden] [--result K right|wrong]");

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

// Fills Request from the words after "render"; gives what is wrong, or nothing.
QString ParseRenderArgs(const QStringList &Args, TRenderRequest &Request)
{
    if (Args.size() < 3)
        return QStringLiteral("render needs FILE, N and OUT.png");
    Request.File = Args[0];
    if (!ParseIndex(Args[1], Request.Number))
        return QStringLiteral("N must be a question number from 0: %1").arg(Args[1]);
    Request.Out = Args[2];
    for (int i = 3; i < Args.size(); ++i) {
        const QString &Option = Args[i];
        int Card = 0;
        if (Option == QLatin1String("--hidden") && !Request.Hidden) {
            Request.Hidden = true;
        } else if (Option == QLatin1String("--hover") && !Request.Hover && i + 1 < Args.size()) {
            if (!ParseIndex(Args[++i], Card))
                return QStringLiteral("--hover needs a card number from 0: %1").arg(Args[i]);
            Request.Hover = Card;
        } else if (Option == QLatin1String("--result") && !Request.Result && i + 2 < Args.size()) {
            if (!ParseIndex(Args[++i], Card))
                return QStringLiteral("--result needs a card number from 0: %1").arg(Args[i]);
            const QString &Verdict = Args[++i];
            if (Verdict != QLatin1String("right") && Verdict != QLatin1String("wrong"))
                return QStringLiteral("--result needs right or wrong: %1").arg(Verdict);
            Request.Result = Card;
            Request.Right = Verdict == QLatin1String("right");
        } else {
            return QStringLiteral("unexpected or repeated argument: %1").arg(Option);
        }
    }
    if (Request.Hidden && (Request.Hover || Request.Result))
        return QStringLiteral("--hidden shows no cards, so it takes neither --hover nor --result");
    return QString();
}

QImage RenderQuestion(const TVQuery &Question, const TRenderRequest &Request)
{
    QImage Canvas(SceneWidth, SceneHeight, QImage::Format_RGB888);
    QPainter Painter(&Canvas);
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

    LoadSceneBitmaps();
    const QImage Scene = RenderQuestion(Question, Request);
    FreeSceneBitmaps();

    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    if (!Scene.save(&Buffer, "PNG"))
        throw EVelmoError(WriteErrorMessage(Request.Out));
    SafeReplaceFile(Request.Out, Png);
}

} // namespace

int RunRender(const QStringList &args)
{
    QTextStream Err(stderr);
    TRenderRequest Request;
    const QString Wrong = ParseRenderArgs(args, Request);
    if (!Wrong.isEmpty()) {
        Err << Wrong << '\n' << Usage << '\n';
        return ExitUsage;
    }

    // Fonts need a GUI application; without a display it runs offscreen.
    std::unique_ptr<QGuiApplication> OwnApp;
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int Argc = 1;
        static char Name[] = "vqetool";
        static char *Argv[] = {Name, nullptr};
        OwnApp = std::make_unique<QGuiApplication>(Argc, Argv);
    } else if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        Err << "render needs a QGuiApplication\n";
        return ExitFailure;
    }

    try {
        Render(Request);
    } catch (const EVelmoError &Error) {
        FreeSceneBitmaps();
        Err << Error.Message() << '\n';
        return ExitFailure;
    }
    return 0;
}
