// The window «Все вопросы» on the big list (500 questions, each with its own
// 480x300 picture), in a real editor window on a data folder of its own:
//   Open:          the window made, shown, painted, and the thumbnails of its
//                  first screen read (goal: under 300 ms, so that it opens at once)
//   Scroll/read:1  one screen further down, painted, and its thumbnails read
//                  (goal: under 100 ms)
//   Scroll/read:0  the same with every thumbnail read before: the view's own
//                  work in each step of a scroll
// On this machine (2 cores, busy): about 36, 25 and 15 ms.
#include "BigList.h"
#include "editor/AllQuestionsDialog.h"
#include "editor/EditorWindow.h"
#include "editor/QuestionTable.h"
#include "scene/VlmUtils.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The editor on a data folder that holds only the big list.
struct TBigEditor
{
    QTemporaryDir Folder;
    SceneArtwork Artwork;
    std::unique_ptr<TListStore> Store;
    std::unique_ptr<EditorWindow> Main;

    TBigEditor()
    {
        const QString data = Folder.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        biglist::MakeBigList(data + QStringLiteral("/1.vqe"));
        Store = std::make_unique<TListStore>(data);
        Main = std::make_unique<EditorWindow>(*Store, Artwork);
    }
};

TBigEditor &Editor()
{
    static TBigEditor editor;
    return editor;
}

QTableView *GridOf(AllQuestionsDialog &form)
{
    return form.findChild<QTableView *>(QStringLiteral("questionGrid"));
}

QuestionTableModel *ModelOf(AllQuestionsDialog &form)
{
    return qobject_cast<QuestionTableModel *>(GridOf(form)->model());
}

// Paints the window and waits for the thumbnails its rows asked for.
void PaintAndRead(AllQuestionsDialog &form)
{
    benchmark::DoNotOptimize(form.grab());
    while (ModelOf(form)->thumbnailsWaiting() > 0)
        QCoreApplication::processEvents();
}

bool Ready(benchmark::State &state)
{
    if (Editor().Main->startRefused() || Editor().Main->document().count() != biglist::BigListSize) {
        state.SkipWithError("the editor did not start on the big list (another editor runs?)");
        return false;
    }
    return true;
}

void BM_Open(benchmark::State &state)
{
    if (!Ready(state))
        return;
    for (auto _ : state) {
        AllQuestionsDialog form(Editor().Main->document(), Editor().Artwork, Editor().Main.get());
        form.show();
        PaintAndRead(form);
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_Scroll(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const bool read = state.range(0) != 0;
    AllQuestionsDialog form(Editor().Main->document(), Editor().Artwork, Editor().Main.get());
    form.show();
    PaintAndRead(form);
    QScrollBar *bar = GridOf(form)->verticalScrollBar();
    if (!read) { // every thumbnail read before: only the view's own work is left
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            PaintAndRead(form);
        }
    }
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        PaintAndRead(form);
    }
    state.counters["pictures_read"] = ModelOf(form)->picturesRead();
}
BENCHMARK(BM_Scroll)->Arg(1)->Arg(0)->ArgName("read")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Editor().Main.reset();
    return 0;
}
