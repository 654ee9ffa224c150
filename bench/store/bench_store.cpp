// Reading from a big list: the pupil program's reads (the count, one question)
// beside reading the whole file and reading just the one record's bytes.
#include "platform/SafeFile.h"
#include "store/BmpImage.h"
#include "store/VEdUtils.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int QuestionCount = 500;
constexpr int PictureWidth = 480;
constexpr int PictureHeight = 300;

QImage Picture(int seed)
{
    QImage img(PictureWidth, PictureHeight, QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y) {
        uchar *row = img.scanLine(y);
        for (int x = 0; x < img.width() * 3; ++x)
            row[x] = uchar(x * 7 + y * 13 + seed);
    }
    return img;
}

// A list of 500 questions, each with its own picture, written once for all benchmarks.
class TBigList
{
public:
    TBigList() : Store(FDir.path())
    {
        Path = FDir.path() + QStringLiteral("/big.vqe");
        QFile empty(Path);
        empty.open(QIODevice::WriteOnly);
        empty.close();
        Store.AddFileInfo(Path, {QStringLiteral("Большой список"), QString()});
        QList<TVQuery> list;
        for (int i = 0; i < QuestionCount; ++i) {
            TVQuery &q = list.emplace_back();
            q.Text = QStringLiteral("Вопрос номер %1: сколько будет %1 + %1?").arg(i);
            q.Answers = {QString::number(2 * i), QString::number(2 * i + 1), QString::number(i)};
            q.DefPicture = false;
            q.Picture = Picture(i);
        }
        Store.SaveQuestions(0, list);
        // Where the last record lies, for the baseline that reads just its bytes.
        const QByteArray file = ReadWholeFile(Path);
        const auto le32 = [&](qsizetype pos) {
            return qint64(quint8(file[pos]) | quint8(file[pos + 1]) << 8 | quint8(file[pos + 2]) << 16
                          | quint32(quint8(file[pos + 3])) << 24);
        };
        const qint64 entry = le32(IndexPosOffset) + qint64(QuestionCount - 1) * IndexEntrySize;
        LastRecordOffset = le32(entry);
        LastRecordLength = le32(entry + 4) + le32(entry + 8) + 1 + ReadBmpInfo(file.sliced(LastRecordOffset + le32(entry + 4) + le32(entry + 8) + 1)).ImageLength;
        FileSize = file.size();
    }

private:
    QTemporaryDir FDir; // made before the store on it

public:
    TListStore Store;
    QString Path;
    qint64 LastRecordOffset = 0;
    qint64 LastRecordLength = 0;
    qint64 FileSize = 0;
};

TBigList &BigList()
{
    static TBigList list;
    return list;
}

void BM_ReadQuestionLast(benchmark::State &state)
{
    TBigList &list = BigList();
    TVQuery q;
    for (auto _ : state) {
        list.Store.ReadQuestion(0, QuestionCount - 1, q);
        benchmark::DoNotOptimize(q.Picture.constBits());
    }
    state.SetBytesProcessed(state.iterations() * list.LastRecordLength);
}

void BM_GetQuestionCount(benchmark::State &state)
{
    const TListStore &store = BigList().Store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetQuestionCount(0));
}

// The baseline: open the file, seek to the last record and read its bytes.
void BM_ReadRecordBytes(benchmark::State &state)
{
    TBigList &list = BigList();
    for (auto _ : state) {
        QFile file(list.Path);
        file.open(QIODevice::ReadOnly);
        file.seek(list.LastRecordOffset);
        const QByteArray bytes = file.read(list.LastRecordLength);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * list.LastRecordLength);
}

void BM_ReadWholeFile(benchmark::State &state)
{
    TBigList &list = BigList();
    for (auto _ : state) {
        const QByteArray bytes = ReadWholeFile(list.Path);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * list.FileSize);
}

void BM_DecodeBmp480x300(benchmark::State &state)
{
    const QByteArray bmp = EncodeBmp(Picture(1));
    for (auto _ : state) {
        const QImage img = DecodeBmp(bmp);
        benchmark::DoNotOptimize(img.constBits());
    }
}

BENCHMARK(BM_ReadQuestionLast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetQuestionCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadRecordBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeBmp480x300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
