// Reading from a big list: the pupil program's reads (the count, one question)
// beside reading the whole file and reading just the one record's bytes.
#include "platform/SafeFile.h"
#include "store/BmpImage.h"
#include "store/ListStore.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int QuestionCount = 500;
constexpr int PictureWidth = 480;
constexpr int PictureHeight = 300;

// Fills only the width*3 pixel bytes of each row with a pattern of x, y and seed, so every
// question's picture differs; for example x=1, y=0, seed=2 gives 9.
QImage picture(int seed)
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
class BigList
{
public:
    BigList() : store(m_dir.path())
    {
        path = m_dir.path() + QStringLiteral("/big.vqe");
        // The empty file exists before addFileInfo registers it; every later call addresses the
        // list as index 0.
        QFile empty(path);
        empty.open(QIODevice::WriteOnly);
        empty.close();
        store.addFileInfo(path, {QStringLiteral("Большой список"), QString()});
        QList<Question> list;
        for (int i = 0; i < QuestionCount; ++i) {
            Question &q = list.emplace_back();
            q.text = QStringLiteral("Вопрос номер %1: сколько будет %1 + %1?").arg(i);
            q.answers = {QString::number(2 * i), QString::number(2 * i + 1), QString::number(i)};
            q.defPicture = false;
            q.picture = picture(i);
        }
        store.saveQuestions(0, list);
        // Where the last record lies, for the baseline that reads just its bytes.
        const QByteArray file = readWholeFile(path);
        // Reads an unsigned little-endian 32-bit value. The top byte is widened to quint32 before
        // its shift, so a set bit 31 does not make the value negative; bytes 10 00 00 00 give 16.
        const auto le32 = [&](qsizetype pos) {
            return qint64(quint8(file[pos]) | quint8(file[pos + 1]) << 8 | quint8(file[pos + 2]) << 16
                          | quint32(quint8(file[pos + 3])) << 24);
        };
        // The last question's index entry: the index start read at IndexPosOffset, plus 499
        // entries of IndexEntrySize.
        const qint64 entry = le32(IndexPosOffset) + qint64(QuestionCount - 1) * IndexEntrySize;
        // The entry's first word is the record's offset in the file.
        lastRecordOffset = le32(entry);
        // The record's length is the two lengths at +4 and +8, one more byte, and the BMP that
        // starts right after them, whose image length readBmpInfo takes from its header.
        lastRecordLength = le32(entry + 4) + le32(entry + 8) + 1 + readBmpInfo(file.sliced(lastRecordOffset + le32(entry + 4) + le32(entry + 8) + 1)).imageLength;
        // The byte count for BM_ReadWholeFile.
        fileSize = file.size();
    }

private:
    QTemporaryDir m_dir; // made before the store on it

public:
    ListStore store;
    QString path;
    qint64 lastRecordOffset = 0;
    qint64 lastRecordLength = 0;
    qint64 fileSize = 0;
};

// A function-local static, so the 500-question file is built once on the first call, before any
// timed loop, and shared by every benchmark that asks for it.
BigList &bigList()
{
    static BigList list;
    return list;
}

void BM_ReadQuestionLast(benchmark::State &state)
{
    BigList &list = bigList();
    Question q;
    for (auto _ : state) {
        // Question 499 needs the last index entry. Touching the picture's bits keeps its decoding
        // from being optimised away.
        list.store.readQuestion(0, QuestionCount - 1, q);
        benchmark::DoNotOptimize(q.picture.constBits());
    }
    // Counts the last record's bytes, so the rate compares directly with BM_ReadRecordBytes.
    state.SetBytesProcessed(state.iterations() * list.lastRecordLength);
}

void BM_GetQuestionCount(benchmark::State &state)
{
    const ListStore &store = bigList().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getQuestionCount(0));
}

// The baseline: open the file, seek to the last record and read its bytes.
void BM_ReadRecordBytes(benchmark::State &state)
{
    BigList &list = bigList();
    for (auto _ : state) {
        // The file is opened anew in each iteration, so opening and seeking are part of the time.
        QFile file(list.path);
        file.open(QIODevice::ReadOnly);
        file.seek(list.lastRecordOffset);
        const QByteArray bytes = file.read(list.lastRecordLength);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * list.lastRecordLength);
}

void BM_ReadWholeFile(benchmark::State &state)
{
    BigList &list = bigList();
    for (auto _ : state) {
        const QByteArray bytes = readWholeFile(list.path);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * list.fileSize);
}

void BM_DecodeBmp480x300(benchmark::State &state)
{
    // The bitmap is encoded once, outside the loop, so only decoding is timed.
    const QByteArray bmp = encodeBmp(picture(1));
    for (auto _ : state) {
        const QImage img = decodeBmp(bmp);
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
