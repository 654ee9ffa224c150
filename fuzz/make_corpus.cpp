// Writes the seed corpora of the fuzz targets into a folder (fuzz/corpus/):
// list files made by the store itself (with and without pictures, versions 0,
// 1 and 2), small BMP images of every depth, header and compression, picture
// files of each imported kind, registry files and settings files.
//   fuzz_make_corpus OUTPUT_FOLDER
#include "BmpBuilder.h"
#include "FuzzCommon.h"
#include "store/BmpImage.h"
#include "store/ListStore.h"
#include <QBuffer>
#include <QImageWriter>
#include <cstdio>

namespace {

// The output folder with a trailing slash, set in main before any put; every seed path starts with
// it.
QString Out;

// Makes the target's subfolder (one per fuzz target) and writes the seed there; writeFile writes
// nothing if the file cannot be opened.
void put(const QString &target, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(Out + target);
    fuzz::writeFile(Out + target + QLatin1Char('/') + name, bytes);
}

// Gives an empty array when the file cannot be opened, so a failed read becomes an empty seed.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small picture with four colours, so every depth can hold it.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The colour index is (x / 2 + y) % 4: columns go in pairs and each row shifts by one, e.g. x
    // = 3, y = 1 gives 1 + 1 = 2, blue.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colours[(x / 2 + y) % 4]);
    return image;
}

// The same four colours that picture() paints, so a palette of these holds every one of its
// pixels.
const QList<QRgb> Palette = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

QList<std::pair<QString, QByteArray>> bmps()
{
    const QImage p = picture(7, 5);
    using B = BmpBuilder;
    // The 1-bit seed is reduced to mono and back to RGB32 first, so it holds only black and white,
    // matching its two-entry palette.
    return {
        {QStringLiteral("1bit"), B(picture(9, 3).convertToFormat(QImage::Format_Mono).convertToFormat(QImage::Format_RGB32))
                                     .bits(1).palette({qRgb(0, 0, 0), qRgb(255, 255, 255)}).build()},
        {QStringLiteral("4bit"), B(p).bits(4).palette(Palette).build()},
        {QStringLiteral("8bit"), B(p).bits(8).palette(Palette).build()},
        {QStringLiteral("8bit-core"), B(p).bits(8).header(B::Core).palette(Palette).build()},
        {QStringLiteral("rle8"), B(p).bits(8).compression(B::Rle8).palette(Palette).build()},
        {QStringLiteral("rle4"), B(p).bits(4).compression(B::Rle4).palette(Palette).build()},
        {QStringLiteral("16bit"), B(p).bits(16).build()},
        {QStringLiteral("16bit-565"), B(p).bits(16).compression(B::BitFields).masks(0xF800, 0x07E0, 0x001F).build()},
        {QStringLiteral("24bit"), B(p).bits(24).build()},
        {QStringLiteral("24bit-topdown"), B(p).bits(24).topDown().build()},
        {QStringLiteral("32bit"), B(p).bits(32).build()},
        {QStringLiteral("32bit-fields"), B(p).bits(32).compression(B::BitFields).masks(0xFF, 0xFF00, 0xFF0000).build()},
        {QStringLiteral("24bit-v4"), B(p).bits(24).header(B::V4).build()},
        {QStringLiteral("32bit-v5"), B(p).bits(32).header(B::V5).build()},
        {QStringLiteral("store-written"), encodeBmp(p)},
    };
}

void listFiles()
{
    // Lists are made by a real store in the scratch folder; only their bytes are copied out. init
    // removes that folder at exit.
    const QString folder = fuzz::scratchFolder() + QStringLiteral("lists/");
    QDir().mkpath(folder);
    ListStore store(folder);
    store.createList({QStringLiteral("Пустой"), QStringLiteral("без вопросов")});
    // The first list created is entry 0 and has no questions.
    put(QStringLiteral("fuzz_listfile"), QStringLiteral("empty-v2"), readAll(store.listEntry(0).fileName));

    store.createList({QStringLiteral("Сложение"), QStringLiteral("строка 1\r\nстрока 2")});
    Question plain;
    plain.text = QStringLiteral("Сколько будет 2+2?");
    // An empty answer between filled ones.
    plain.answers = {QStringLiteral("4"), QStringLiteral("5"), QString(), QStringLiteral("22")};
    store.saveQuestions(1, {plain});
    const QByteArray plainList = readAll(store.listEntry(1).fileName);
    put(QStringLiteral("fuzz_listfile"), QStringLiteral("plain-v2"), plainList);

    Question pictured;
    pictured.text = QStringLiteral("Что на рисунке?");
    pictured.answers = {QStringLiteral("квадраты")};
    pictured.defPicture = false;
    pictured.picture = picture(6, 4).convertToFormat(QImage::Format_RGB888);
    // Appended to list 1, so pictured-v2 holds the plain question and this one.
    store.addQuestion(1, pictured);
    const QByteArray picturedList = readAll(store.listEntry(1).fileName);
    put(QStringLiteral("fuzz_listfile"), QStringLiteral("pictured-v2"), picturedList);
    for (int version : {0, 1}) {
        QByteArray old = picturedList;
        // The last byte of the header is overwritten with 0 or 1, giving the pictured-v0 and
        // pictured-v1 seeds from the same bytes as pictured-v2.
        old[FileHeaderSize - 1] = char(version);
        put(QStringLiteral("fuzz_listfile"), QStringLiteral("pictured-v%1").arg(version), old);
    }
    // Pictures of the kinds other writers store.
    ListFileBuilder kinds;
    // Of the BMP seeds only rle4, rle8, 4bit and 16bit go in; each becomes a question named like
    // "rle8?" with the answers "a|b|c".
    kinds.version(1);
    for (const auto &[name, bmp] : bmps())
        if (name.startsWith(QLatin1String("rle")) || name == QLatin1String("4bit") || name == QLatin1String("16bit"))
            kinds.question(name.toLatin1() + "?", "a|b|c", bmp);
    put(QStringLiteral("fuzz_listfile"), QStringLiteral("picture-kinds-v1"), kinds.build());

    // The registry of the fuzz target's folder names 0.vqe, 1.vqe and a foreign 7.vqe.
    put(QStringLiteral("fuzz_registry"), QStringLiteral("two"), "0.vqe\r\n1.vqe\r\n");
    // Out of order, with the foreign 7.vqe, a missing file, a duplicate and a path leading out of
    // the folder.
    put(QStringLiteral("fuzz_registry"), QStringLiteral("mixed"), "1.vqe\n0.vqe\n7.vqe\nnone.vqe\n1.vqe\n../x.vqe\n");
    put(QStringLiteral("fuzz_registry"), QStringLiteral("empty"), "");

    // Journals: rows with quoted fields, and the same cut short inside a row.
    const QByteArray journal = "\xEF\xBB\xBF"
        + QStringLiteral("Дата;Время;x;x;x;x;x;x;x;x;x\r\n"
                         "15.12.2026;08:00:01;\" a\";\"b;c\";1.vqe;3;\"q\r\n\"\"x\"\"\";4;да;7;w\r\n")
              .toUtf8();
    // The data row alone (everything after the header's CRLF), so journal + row holds the header
    // and two rows.
    const QByteArray row = journal.mid(journal.indexOf("\r\n") + 2);
    put(QStringLiteral("fuzz_journal"), QStringLiteral("rows"), journal + row);
    put(QStringLiteral("fuzz_journal"), QStringLiteral("torn"), (journal + row).left(140));
}

QByteArray jpeg()
{
    // The JPEG is written into memory rather than a file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(50);
    writer.write(picture(16, 8));
    return bytes;
}

// A 2x2 GIF with a four-colour table, written out by hand (Qt has no GIF writer).
QByteArray gif()
{
    return QByteArray::fromHex("474946383961020002008100"
                               "ff000000800000 00ff ffffff"
                               "21f90401000000002c00000000020002000002028c5300"
                               "3b")
        .replace(' ', "");
}

void pictures()
{
    const QByteArray bmp = BmpBuilder(picture(7, 5)).bits(8).palette(Palette).build();
    // The first byte picks the extension in fuzz_picture: 0 gives bmp, 1 dib, 2 jpg, 3 gif.
    put(QStringLiteral("fuzz_picture"), QStringLiteral("bmp"), '\0' + bmp);
    // The same BMP with its file header of BmpFileHeaderSize bytes dropped.
    put(QStringLiteral("fuzz_picture"), QStringLiteral("dib-packed"), '\1' + bmp.mid(BmpFileHeaderSize));
    // Wider than the 480x300 box, so import shrinks it; one colour keeps the codes short.
    QImage wide(600, 8, QImage::Format_RGB32);
    // 600 pixels wide, more than the 480 of the box.
    wide.fill(Palette.at(2));
    put(QStringLiteral("fuzz_picture"), QStringLiteral("wide-bmp"),
        '\0' + BmpBuilder(wide).bits(4).compression(BmpBuilder::Rle4).palette(Palette).build());
    put(QStringLiteral("fuzz_picture"), QStringLiteral("jpg"), '\2' + jpeg());
    put(QStringLiteral("fuzz_picture"), QStringLiteral("gif"), '\3' + gif());
}

void settings()
{
    // Byte 0 is the question count that fuzz_options checks against 1..MaxQuestionCount.
    QByteArray defaults(3 + 160, char(255));
    defaults[0] = 3;
    defaults[1] = 1;
    defaults[2] = 1;
    put(QStringLiteral("fuzz_options"), QStringLiteral("defaults"), defaults);
    QByteArray used = defaults;
    used[0] = 10;
    used[1] = 0;
    // Five 8-byte slots after the first three bytes, each starting with k followed by three zero
    // bytes.
    for (int k = 0; k < 5; ++k) {
        used[3 + 8 * k] = char(k);
        used[3 + 8 * k + 1] = 0;
        used[3 + 8 * k + 2] = 0;
        used[3 + 8 * k + 3] = 0;
    }
    put(QStringLiteral("fuzz_options"), QStringLiteral("used"), used);
    // One byte shorter than the other seeds.
    put(QStringLiteral("fuzz_options"), QStringLiteral("short"), defaults.left(162));
    // 37 bytes past the record; fuzz_options compares only the first SettingsRecordSize bytes.
    put(QStringLiteral("fuzz_options"), QStringLiteral("long"), used + QByteArray(37, 'x'));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_corpus OUTPUT_FOLDER\n");
        // Exit code 2 marks wrong usage, apart from the 0 of success.
        return 2;
    }
    // Needed before any image work: it makes the Qt application object and the scratch folder that
    // listFiles uses.
    fuzz::init();
    // The trailing slash lets put append a target name directly.
    Out = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    for (const auto &[name, bmp] : bmps())
        put(QStringLiteral("fuzz_bmp"), name, bmp);
    listFiles();
    pictures();
    settings();
    return 0;
}
