// vqetool dump FILE: the list as the editor reads it, as JSON.
#include "Commands.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include "store/ListStore.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace {
constexpr int VersionOffset = 23;

// The dump's keys stand in a fixed order (version, name, comment, questions; text,
// answers, picture; width, height, bits), so the text is put together here and
// only the strings are escaped by the JSON writer.
QByteArray jsonString(const QString &s)
{
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2); // without the brackets around the one string
}

QByteArray jsonField(const char *key, const QByteArray &value)
{
    return QByteArray("\"") + key + "\": " + value;
}

QByteArray pictureJson(const Question &q, const BmpInfo &picture)
{
    if (q.defPicture)
        return QByteArrayLiteral("null");
    return "{" + jsonField("width", QByteArray::number(q.picture.width())) + ", "
        + jsonField("height", QByteArray::number(q.picture.height())) + ", "
        + jsonField("bits", QByteArray::number(picture.bitCount)) + "}";
}

QByteArray questionJson(const Question &q, const BmpInfo &picture)
{
    QByteArrayList answers;
    for (const QString &a : q.answers)
        answers.append(jsonString(a));
    return "{" + jsonField("text", jsonString(q.text)) + ", " + jsonField("answers", "[" + answers.join(", ") + "]")
        + ", " + jsonField("picture", pictureJson(q, picture)) + "}";
}

QByteArray dumpJson(int version, const ListInfo &info, const QList<Question> &questions, const QList<BmpInfo> &pictures)
{
    QByteArrayList list;
    for (qsizetype i = 0; i < questions.size(); ++i)
        list.append("    " + questionJson(questions.at(i), pictures.at(i)));
    const QByteArray questionsJson = list.isEmpty() ? QByteArrayLiteral("[]") : "[\n" + list.join(",\n") + "\n  ]";
    return "{\n  " + jsonField("version", QByteArray::number(version)) + ",\n  " + jsonField("name", jsonString(info.name))
        + ",\n  " + jsonField("comment", jsonString(info.comment)) + ",\n  " + jsonField("questions", questionsJson)
        + "\n}\n";
}
} // namespace

int runDump(const QCommandLineParser &line)
{
    const QStringList args = line.positionalArguments();
    if (args.size() != 1) {
        writeErrorLine(QStringLiteral("vqetool dump: лишний параметр «%1»: файл один").arg(args.value(1)));
        return UsageExitStatus;
    }
    const QString path = args.first();
    try {
        checkFileFormat(path);
        const int version = quint8(readFileHeader(path).at(VersionOffset));
        ListInfo info;
        readListInfo(path, info);
        QList<Question> questions;
        QList<BmpInfo> pictures;
        loadQuestionsFrom(path, questions, &pictures);

        writeOut(dumpJson(version, info, questions, pictures));
        return 0;
    } catch (const VelmoError &e) {
        writeErrorLine(e.message());
        return FailureExitStatus;
    }
}
