// Writes the seed corpora of the fuzz targets into a folder (fuzz/corpus/):
// list files made by the store itself (with and without pictures, versions 0,
// 1 and 2), small BMP images of every depth, header and compression, picture
// files of each imported kind, registry files and settings files.
//   fuzz_make_corpus OUTPUT_FOLDER
#include "BmpBuilder.h"
#include "FuzzCommon.h"
#include "store/BmpImage.h"
#include "store/VEdUtils.h"
#include <QBuffer>
#include <QImageWriter>
#include <cstdio>

namespace {

QString Out;

void Put(const QString &target, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(Out + target);
    fuzz::WriteFile(Out + target + QLatin1Char('/') + name, bytes);
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small picture with four colours, so every depth can hold it.
QImage Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colours[(x / 2 + y) % 4]);
    return image;
}

const QList<QRgb> Palette = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

QList<std::pair<QString, QByteArray>> Bmps()
{
    const QImage p = Picture(7, 5);
    using B = TBmpBuilder;
    return {
        {QStringLiteral("1bit"), B(Picture(9, 3).convertToFormat(QImage::Format_Mono).convertToFormat(QImage::Format_RGB32))
                                     .Bits(1).Palette({qRgb(0, 0, 0), qRgb(255, 255, 255)}).Build()},
        {QStringLiteral("4bit"), B(p).Bits(4).Palette(Palette).Build()},
        {QStringLiteral("8bit"), B(p).Bits(8).Palette(Palette).Build()},
        {QStringLiteral("8bit-core"), B(p).Bits(8).Header(B::Core).Palette(Palette).Build()},
        {QStringLiteral("rle8"), B(p).Bits(8).Compression(B::Rle8).Palette(Palette).Build()},
        {QStringLiteral("rle4"), B(p).Bits(4).Compression(B::Rle4).Palette(Palette).Build()},
        {QStringLiteral("16bit"), B(p).Bits(16).Build()},
        {QStringLiteral("16bit-565"), B(p).Bits(16).Compression(B::BitFields).Masks(0xF800, 0x07E0, 0x001F).Build()},
        {QStringLiteral("24bit"), B(p).Bits(24).Build()},
        {QStringLiteral("24bit-topdown"), B(p).Bits(24).TopDown().Build()},
        {QStringLiteral("32bit"), B(p).Bits(32).Build()},
        {QStringLiteral("32bit-fields"), B(p).Bits(32).Compression(B::BitFields).Masks(0xFF, 0xFF00, 0xFF0000).Build()},
        {QStringLiteral("24bit-v4"), B(p).Bits(24).Header(B::V4).Build()},
        {QStringLiteral("32bit-v5"), B(p).Bits(32).Header(B::V5).Build()},
        {QStringLiteral("store-written"), EncodeBmp(p)},
    };
}

void ListFiles()
{
    const QString folder = fuzz::ScratchFolder() + QStringLiteral("lists/");
    QDir().mkpath(folder);
    TListStore store(folder);
    store.CreateList({QStringLiteral("Пустой"), QStringLiteral("без вопросов")});
    Put(QStringLiteral("fuzz_listfile"), QStringLiteral("empty-v2"), ReadAll(store.ListEntry(0).FileName));

    store.CreateList({QStringLiteral("Сложение"), QStringLiteral("строка 1\r\nстрока 2")});
    TVQuery plain;
    plain.Text = QStringLiteral("Сколько будет 2+2?");
    plain.Answers = {QStringLiteral("4"), QStringLiteral("5"), QString(), QStringLiteral("22")};
    store.SaveQuestions(1, {plain});
    const QByteArray plainList = ReadAll(store.ListEntry(1).FileName);
    Put(QStringLiteral("fuzz_listfile"), QStringLiteral("plain-v2"), plainList);

    TVQuery pictured;
    pictured.Text = QStringLiteral("Что на рисунке?");
    pictured.Answers = {QStringLiteral("квадраты")};
    pictured.DefPicture = false;
    pictured.Picture = Picture(6, 4).convertToFormat(QImage::Format_RGB888);
    store.AddQuestion(1, pictured);
    const QByteArray picturedList = ReadAll(store.ListEntry(1).FileName);
    Put(QStringLiteral("fuzz_listfile"), QStringLiteral("pictured-v2"), picturedList);
    for (int version : {0, 1}) {
        QByteArray old = picturedList;
        old[FileHeaderSize - 1] = char(version);
        Put(QStringLiteral("fuzz_listfile"), QStringLiteral("pictured-v%1").arg(version), old);
    }
    // Pictures of the kinds other writers store.
    TListFileBuilder kinds;
    kinds.Version(1);
    for (const auto &[name, bmp] : Bmps())
        if (name.startsWith(QLatin1String("rle")) || name == QLatin1String("4bit") || name == QLatin1String("16bit"))
            kinds.Question(name.toLatin1() + "?", "a|b|c", bmp);
    Put(QStringLiteral("fuzz_listfile"), QStringLiteral("picture-kinds-v1"), kinds.Build());

    // The registry of the fuzz target's folder names 0.vqe, 1.vqe and a foreign 7.vqe.
    Put(QStringLiteral("fuzz_registry"), QStringLiteral("two"), "0.vqe\r\n1.vqe\r\n");
    Put(QStringLiteral("fuzz_registry"), QStringLiteral("mixed"), "1.vqe\n0.vqe\n7.vqe\nnone.vqe\n1.vqe\n../x.vqe\n");
    Put(QStringLiteral("fuzz_registry"), QStringLiteral("empty"), "");

    // Journals: rows with quoted fields, and the same cut short inside a row.
    const QByteArray journal = "\xEF\xBB\xBF"
        + QStringLiteral("Дата;Время;x;x;x;x;x;x;x;x;x\r\n"
                         "15.12.2026;08:00:01;\" a\";\"b;c\";1.vqe;3;\"q\r\n\"\"x\"\"\";4;да;7;w\r\n")
              .toUtf8();
    const QByteArray row = journal.mid(journal.indexOf("\r\n") + 2);
    Put(QStringLiteral("fuzz_journal"), QStringLiteral("rows"), journal + row);
    Put(QStringLiteral("fuzz_journal"), QStringLiteral("torn"), (journal + row).left(140));
}

QByteArray Jpeg()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(50);
    writer.write(Picture(16, 8));
    return bytes;
}

// A 2x2 GIF with a four-colour table, written out by hand (Qt has no GIF writer).
QByteArray Gif()
{
    return QByteArray::fromHex("474946383961020002008100"
                               "ff000000800000 00ff ffffff"
                               "21f90401000000002c00000000020002000002028c5300"
                               "3b")
        .replace(' ', "");
}

void Pictures()
{
    const QByteArray bmp = TBmpBuilder(Picture(7, 5)).Bits(8).Palette(Palette).Build();
    Put(QStringLiteral("fuzz_picture"), QStringLiteral("bmp"), '\0' + bmp);
    Put(QStringLiteral("fuzz_picture"), QStringLiteral("dib-packed"), '\1' + bmp.mid(BmpFileHeaderSize));
    // Wider than the 480x300 box, so import shrinks it; one colour keeps the codes short.
    QImage wide(600, 8, QImage::Format_RGB32);
    wide.fill(Palette.at(2));
    Put(QStringLiteral("fuzz_picture"), QStringLiteral("wide-bmp"),
        '\0' + TBmpBuilder(wide).Bits(4).Compression(TBmpBuilder::Rle4).Palette(Palette).Build());
    Put(QStringLiteral("fuzz_picture"), QStringLiteral("jpg"), '\2' + Jpeg());
    Put(QStringLiteral("fuzz_picture"), QStringLiteral("gif"), '\3' + Gif());
}

void Settings()
{
    QByteArray defaults(3 + 160, char(255));
    defaults[0] = 3;
    defaults[1] = 1;
    defaults[2] = 1;
    Put(QStringLiteral("fuzz_options"), QStringLiteral("defaults"), defaults);
    QByteArray used = defaults;
    used[0] = 10;
    used[1] = 0;
    for (int k = 0; k < 5; ++k) {
        used[3 + 8 * k] = char(k);
        used[3 + 8 * k + 1] = 0;
        used[3 + 8 * k + 2] = 0;
        used[3 + 8 * k + 3] = 0;
    }
    Put(QStringLiteral("fuzz_options"), QStringLiteral("used"), used);
    Put(QStringLiteral("fuzz_options"), QStringLiteral("short"), defaults.left(162));
    Put(QStringLiteral("fuzz_options"), QStringLiteral("long"), used + QByteArray(37, 'x'));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_corpus OUTPUT_FOLDER\n");
        return 2;
    }
    fuzz::Init();
    Out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    for (const auto &[name, bmp] : Bmps())
        Put(QStringLiteral("fuzz_bmp"), name, bmp);
    ListFiles();
    Pictures();
    Settings();
    return 0;
}
