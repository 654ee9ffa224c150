// The window «Все вопросы» on the big list (500 questions, each with its own
// 480x300 picture), in a real editor window on a data folder of its own:
//   Open:          the window made, shown, painted, and the thumbnails of its
//                  first screen read (goal: under 300 ms, so that it opens at once)
//   Scroll/read:1  one screen further down, painted, and its thumbnails read
//                  (goal: under 100 ms)
//   Scroll/read:0  the same with every thumbnail read before: the view's own
//                  work in each step of a scroll
//   Filter/cold:1  a word typed into the search field of a window just opened on
//                  the list just opened (every question's text read from the file
//                  first), the rows that hold it left, painted (goal: under 100 ms)
//   Filter/cold:0  the same with the texts read before: another word typed
// On this machine (2 cores, busy): about 36, 25 and 15 ms for the first three.
#include "BigList.h"
#include "editor/AllQuestionsDialog.h"
#include "editor/EditorWindow.h"
#include "editor/ListDocument.h"
#include "editor/QuestionTable.h"
#include "scene/QuestionScene.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The editor on a data folder that holds only the big list.
struct BigEditor
{
    QTemporaryDir folder;
    SceneArtwork artwork;
    std::unique_ptr<ListStore> store;
    std::unique_ptr<EditorWindow> main;

    BigEditor()
    {
        const QString data = folder.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        biglist::makeBigList(data + QStringLiteral("/1.vqe"));
        store = std::make_unique<ListStore>(data);
        main = std::make_unique<EditorWindow>(*store, artwork);
    }
};

BigEditor &editor()
{
    static BigEditor editor;
    return editor;
}

QTableView *gridOf(AllQuestionsDialog &form)
{
    return form.findChild<QTableView *>(QStringLiteral("questionGrid"));
}

QuestionTableModel *modelOf(AllQuestionsDialog &form)
{
    return qobject_cast<QuestionTableModel *>(gridOf(form)->model());
}

// Paints the window and waits for the thumbnails its rows asked for.
void paintAndRead(AllQuestionsDialog &form)
{
    benchmark::DoNotOptimize(form.grab());
    while (modelOf(form)->thumbnailsWaiting() > 0)
        QCoreApplication::processEvents();
}

bool ready(benchmark::State &state)
{
    if (editor().main->startRefused() || editor().main->document().count() != biglist::BigListSize) {
        state.SkipWithError("the editor did not start on the big list (another editor runs?)");
        return false;
    }
    return true;
}

void BM_Open(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        AllQuestionsDialog form(editor().main->document(), editor().artwork, editor().main.get());
        form.show();
        paintAndRead(form);
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_Scroll(benchmark::State &state)
{
    if (!ready(state))
        return;
    const bool read = state.range(0) != 0;
    AllQuestionsDialog form(editor().main->document(), editor().artwork, editor().main.get());
    form.show();
    paintAndRead(form);
    QScrollBar *bar = gridOf(form)->verticalScrollBar();
    if (!read) { // every thumbnail read before: only the view's own work is left
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            paintAndRead(form);
        }
    }
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        paintAndRead(form);
    }
    state.counters["pictures_read"] = modelOf(form)->picturesRead();
}
BENCHMARK(BM_Scroll)->Arg(1)->Arg(0)->ArgName("read")->Unit(benchmark::kMillisecond);

void BM_Filter(benchmark::State &state)
{
    if (!ready(state))
        return;
    const bool cold = state.range(0) != 0;
    ListDocument &document = editor().main->document();
    std::unique_ptr<AllQuestionsDialog> form;
    int typed = 0;
    for (auto _ : state) {
        if (cold || !form) {
            state.PauseTiming();
            form.reset();
            if (cold)
                document.openList(0); // nothing read of the questions yet
            form = std::make_unique<AllQuestionsDialog>(document, editor().artwork, editor().main.get());
            form->show();
            paintAndRead(*form);
            state.ResumeTiming();
        }
        // The big list's texts end with their number: a different word each time.
        auto *search = form->findChild<QLineEdit *>(QStringLiteral("searchEdit"));
        search->setText(QStringLiteral("%1").arg(++typed % 97));
        paintAndRead(*form);
    }
}
BENCHMARK(BM_Filter)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond);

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
    editor().main.reset();
    return 0;
}
