// Speed of the question dialog's live preview and save check, and of importing a
// large photograph.
//   keystroke: the question text changes: the temporary question, drawScene,
//              drawAnswers and stretchBitmap to 484x300 (goal: under 8 ms)
//   save check: distinct answers and the fit test of "Сохранить"
//   import:    loadPicture of a 4000x3000 JPEG (goal: under 300 ms)
#include "editor/FormUtils.h"
#include "picture/PictureImport.h"
#include "editor/QuestionDialog.h"
#include "scene/QuestionScene.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;

// A dialog as the author sees it while writing a question with four wrong answers.
std::unique_ptr<QuestionDialog> filledDialog(SceneArtwork &artwork, bool ownPicture)
{
    auto form = std::make_unique<QuestionDialog>(artwork);
    form->setDefaultPicture();
    if (ownPicture) {
        form->m_picture = QImage(MaxPictureWidth, MaxPictureHeight, QImage::Format_RGB888);
        form->m_picture.fill(QColor(90, 160, 60));
        form->m_usesDefaultPicture = false;
    }
    form->questionEdit->setText(QStringLiteral("Сколько будет, если к семи яблокам прибавить ещё пять яблок и "
                                           "потом отдать три яблока соседу?"));
    form->rightAnswerEdit->setText(QStringLiteral("девять"));
    form->setWrongAnswers({QString(), QStringLiteral("восемь"), QStringLiteral("десять"),
                           QStringLiteral("двенадцать"), QStringLiteral("пятнадцать")});
    form->show();
    return form;
}

void BM_Keystroke(benchmark::State &state)
{
    SceneArtwork artwork;
    const auto form = filledDialog(artwork, state.range(0) != 0);
    const QString base = form->questionEdit->text();
    int n = 0;
    for (auto _ : state) {
        form->questionEdit->setText(base + QString(++n % 2 ? QStringLiteral(" ") : QString()));
        benchmark::DoNotOptimize(form->sceneView->m_picture.constBits());
    }
}
BENCHMARK(BM_Keystroke)->Arg(0)->Arg(1)->ArgName("ownPicture")->Unit(benchmark::kMillisecond);

// The three steps of a keystroke one by one.
void BM_KeystrokeSteps(benchmark::State &state)
{
    SceneArtwork artwork;
    const auto form = filledDialog(artwork, false);
    QImage scene(SceneWidth, SceneHeight, QImage::Format_RGB888);
    QImage preview(484, 300, QImage::Format_RGB888);
    for (auto _ : state) {
        Question question;
        form->makeQuestion(question);
        SceneCanvas canvas(&scene, artwork);
        if (state.range(0) >= 1)
            drawScene(canvas, question);
        if (state.range(0) >= 2)
            drawAnswers(canvas, question, question.answers, NoAnswer);
        canvas.end();
        if (state.range(0) >= 3)
            stretchBitmap(scene, preview);
        benchmark::DoNotOptimize(preview.constBits());
    }
}
BENCHMARK(BM_KeystrokeSteps)->DenseRange(0, 3)->ArgName("steps")->Unit(benchmark::kMillisecond);

void BM_SaveCheck(benchmark::State &state)
{
    SceneArtwork artwork;
    const auto form = filledDialog(artwork, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(form->checkBeforeSave());
}
BENCHMARK(BM_SaveCheck)->Unit(benchmark::kMillisecond);

void BM_ImportJpeg(benchmark::State &state)
{
    // A photograph-like picture: gradients and detail, as a camera would give.
    QImage photo(PhotoWidth, PhotoHeight, QImage::Format_RGB888);
    for (int y = 0; y < PhotoHeight; ++y) {
        uchar *line = photo.scanLine(y);
        for (int x = 0; x < PhotoWidth; ++x) {
            line[3 * x] = uchar(x * 255 / PhotoWidth);
            line[3 * x + 1] = uchar(y * 255 / PhotoHeight);
            line[3 * x + 2] = uchar((x ^ y) & 0xFF);
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    if (!writer.write(photo)) {
        state.SkipWithError("the JPEG could not be written");
        return;
    }
    for (auto _ : state) {
        QImage picture;
        loadPicture(path, picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ImportJpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
