// How fast the scene repaints: the pupil program redraws the answer row on every
// mouse move, the editor lays out and tests the scene on every keystroke.
// "Warm" runs repeat the same texts, as hover repaints do; "fresh" runs forget
// every remembered wrap first, as after an edit.
#include "scene/QuestionScene.h"
#include "scene/QuestionSceneInternal.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int QuestionLength = 400; // the editor's limits
constexpr int AnswerLength = 130;
constexpr int AnswerCount = 5;

const QString Prose = QStringLiteral(
    "Маленький ёжик шёл по лесной тропинке и нёс на спине красное яблоко, а навстречу ему "
    "бежала белка с орешком — и они решили вместе устроить праздник для всех зверей леса. ");

QString textOfLength(int length, int shift)
{
    QString text;
    while (text.size() < length + shift)
        text += Prose;
    return text.mid(shift, length);
}

struct Scene
{
    // Texts at the editor's limits; the standard picture or a 480x300 one.
    explicit Scene(bool standard)
    {
        canvas = QImage(SceneWidth, SceneHeight, QImage::Format_RGB32);
        painter = std::make_unique<SceneCanvas>(&canvas, artwork);
        question.text = textOfLength(QuestionLength, 0);
        for (int i = 0; i < AnswerCount; ++i)
            question.answers << textOfLength(AnswerLength, 7 * (i + 1));
        if (!standard) {
            question.defPicture = false;
            question.picture = QImage(480, 300, QImage::Format_RGB888);
            question.picture.fill(QColor(90, 160, 220));
        }
    }
    SceneArtwork artwork;
    QImage canvas;
    std::unique_ptr<SceneCanvas> painter;
    Question question;
};

void drawAnswersHover(benchmark::State &state, bool fresh)
{
    Scene S(true);
    drawScene(*S.painter, S.question);
    quint8 hot = 0;
    for (auto _ : state) {
        if (fresh)
            S.artwork.forgetTextLayouts();
        drawAnswers(*S.painter, S.question, S.question.answers, hot);
        hot = quint8((hot + 1) % (AnswerCount + 1));
    }
}
BENCHMARK_CAPTURE(drawAnswersHover, warm, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(drawAnswersHover, fresh, true)->Unit(benchmark::kMicrosecond);

void drawScenePicture(benchmark::State &state, bool fresh)
{
    Scene S(false);
    for (auto _ : state) {
        if (fresh)
            S.artwork.forgetTextLayouts();
        drawScene(*S.painter, S.question);
    }
}
BENCHMARK_CAPTURE(drawScenePicture, warm, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(drawScenePicture, fresh, true)->Unit(benchmark::kMicrosecond);

void questionFitsLongTexts(benchmark::State &state, bool fresh)
{
    Scene S(true);
    for (auto _ : state) {
        if (fresh)
            S.artwork.forgetTextLayouts();
        benchmark::DoNotOptimize(questionFits(*S.painter, S.question));
    }
}
BENCHMARK_CAPTURE(questionFitsLongTexts, warm, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(questionFitsLongTexts, fresh, true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
