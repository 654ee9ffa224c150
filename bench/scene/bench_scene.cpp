// How fast the scene repaints: the pupil program redraws the answer row on every
// mouse move, the editor lays out and tests the scene on every keystroke.
// "Warm" runs repeat the same texts, as hover repaints do; "fresh" runs forget
// every remembered wrap first, as after an edit.
#include "scene/VlmUtils.h"
#include "scene/VlmUtilsInternal.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int QuestionLength = 400; // the editor's limits
constexpr int AnswerLength = 130;
constexpr int AnswerCount = 5;

const QString Prose = QStringLiteral(
    "Маленький ёжик шёл по лесной тропинке и нёс на спине красное яблоко, а навстречу ему "
    "бежала белка с орешком — и они решили вместе устроить праздник для всех зверей леса. ");

QString TextOfLength(int Length, int Shift)
{
    QString Text;
    while (Text.size() < Length + Shift)
        Text += Prose;
    return Text.mid(Shift, Length);
}

struct TScene
{
    // Texts at the editor's limits; the standard picture or a 480x300 one.
    explicit TScene(bool Standard)
    {
        Canvas = QImage(SceneWidth, SceneHeight, QImage::Format_RGB32);
        Painter = std::make_unique<SceneCanvas>(&Canvas, Artwork);
        Question.Text = TextOfLength(QuestionLength, 0);
        for (int i = 0; i < AnswerCount; ++i)
            Question.Answers << TextOfLength(AnswerLength, 7 * (i + 1));
        if (!Standard) {
            Question.DefPicture = false;
            Question.Picture = QImage(480, 300, QImage::Format_RGB888);
            Question.Picture.fill(QColor(90, 160, 220));
        }
    }
    SceneArtwork Artwork;
    QImage Canvas;
    std::unique_ptr<SceneCanvas> Painter;
    TVQuery Question;
};

void DrawAnswersHover(benchmark::State &State, bool Fresh)
{
    TScene S(true);
    DrawScene(*S.Painter, S.Question);
    quint8 Hot = 0;
    for (auto _ : State) {
        if (Fresh)
            S.Artwork.forgetTextLayouts();
        DrawAnswers(*S.Painter, S.Question, S.Question.Answers, Hot);
        Hot = quint8((Hot + 1) % (AnswerCount + 1));
    }
}
BENCHMARK_CAPTURE(DrawAnswersHover, warm, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawAnswersHover, fresh, true)->Unit(benchmark::kMicrosecond);

void DrawScenePicture(benchmark::State &State, bool Fresh)
{
    TScene S(false);
    for (auto _ : State) {
        if (Fresh)
            S.Artwork.forgetTextLayouts();
        DrawScene(*S.Painter, S.Question);
    }
}
BENCHMARK_CAPTURE(DrawScenePicture, warm, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawScenePicture, fresh, true)->Unit(benchmark::kMicrosecond);

void QuestionFitsLongTexts(benchmark::State &State, bool Fresh)
{
    TScene S(true);
    for (auto _ : State) {
        if (Fresh)
            S.Artwork.forgetTextLayouts();
        benchmark::DoNotOptimize(QuestionFits(*S.Painter, S.Question));
    }
}
BENCHMARK_CAPTURE(QuestionFitsLongTexts, warm, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(QuestionFitsLongTexts, fresh, true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
