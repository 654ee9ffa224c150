// vqetool dump FILE: the list as the editor reads it, as JSON.
#include "Commands.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include "store/VEdUtils.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace {
constexpr int VersionOffset = 23;

// The dump's keys stand in a fixed order (version, name, comment, questions; text,
// answers, picture; width, height, bits), so the text is put together here and
// only the strings are escaped by the JSON writer.
QByteArray JsonString(const QString &s)
{
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2); // without the brackets around the one string
}

QByteArray JsonField(const char *key, const QByteArray &value)
{
    return QByteArray("\"") + key + "\": " + value;
}

QByteArray PictureJson(const TVQuery &q, const TBmpInfo &picture)
{
    if (q.DefPicture)
        return QByteArrayLiteral("null");
    return "{" + JsonField("width", QByteArray::number(q.Picture.width())) + ", "
        + JsonField("height", QByteArray::number(q.Picture.height())) + ", "
        + JsonField("bits", QByteArray::number(picture.BitCount)) + "}";
}

QByteArray QuestionJson(const TVQuery &q, const TBmpInfo &picture)
{
    QByteArrayList answers;
    for (const QString &a : q.Answers)
        answers.append(JsonString(a));
    return "{" + JsonField("text", JsonString(q.Text)) + ", " + JsonField("answers", "[" + answers.join(", ") + "]")
        + ", " + JsonField("picture", PictureJson(q, picture)) + "}";
}

QByteArray DumpJson(int version, const TListInfo &info, const QList<TVQuery> &questions, const QList<TBmpInfo> &pictures)
{
    QByteArrayList list;
    for (qsizetype i = 0; i < questions.size(); ++i)
        list.append("    " + QuestionJson(questions.at(i), pictures.at(i)));
    const QByteArray questionsJson = list.isEmpty() ? QByteArrayLiteral("[]") : "[\n" + list.join(",\n") + "\n  ]";
    return "{\n  " + JsonField("version", QByteArray::number(version)) + ",\n  " + JsonField("name", JsonString(info.Name))
        + ",\n  " + JsonField("comment", JsonString(info.Comment)) + ",\n  " + JsonField("questions", questionsJson)
        + "\n}\n";
}
} // namespace

int RunDump(const QCommandLineParser &line)
{
    const QStringList args = line.positionalArguments();
    if (args.size() != 1) {
        WriteErrorLine(QStringLiteral("vqetool dump: лишний параметр «%1»: файл один").arg(args.value(1)));
        return UsageExitStatus;
    }
    const QString path = args.first();
    try {
        CheckFileFormat(path);
        const int version = quint8(ReadFileHeader(path).at(VersionOffset));
        TListInfo info;
        ReadListInfo(path, info);
        QList<TVQuery> questions;
        QList<TBmpInfo> pictures;
        LoadQuestionsFrom(path, questions, &pictures);

        WriteOut(DumpJson(version, info, questions, pictures));
        return 0;
    } catch (const EVelmoError &e) {
        WriteErrorLine(e.Message());
        return FailureExitStatus;
    }
}
