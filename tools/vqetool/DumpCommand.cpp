// vqetool dump FILE: the list as the editor reads it, as JSON.
#include "Commands.h"
#include "platform/Messages.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include "store/VEdUtils.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr int VersionOffset = 23;

QJsonObject QuestionJson(const TVQuery &q, const TBmpInfo &picture)
{
    QJsonObject o;
    o[QStringLiteral("text")] = q.Text;
    o[QStringLiteral("answers")] = QJsonArray::fromStringList(q.Answers);
    if (q.DefPicture) {
        o[QStringLiteral("picture")] = QJsonValue::Null;
    } else {
        o[QStringLiteral("picture")] = QJsonObject{{QStringLiteral("width"), q.Picture.width()},
                                                   {QStringLiteral("height"), q.Picture.height()},
                                                   {QStringLiteral("bits"), picture.BitCount}};
    }
    return o;
}
} // namespace

int RunDump(const QStringList &args)
{
    if (args.size() != 1) {
        WriteErrorLine(QStringLiteral("usage: vqetool dump FILE"));
        return UsageExitStatus;
    }
    const QString path = args.first();
    // The format warnings become the one error line instead of being printed as they come.
    TMessageRecorder warnings;
    try {
        if (!CheckFileFormat(path)) {
            WriteErrorLine(warnings.Texts().join(QLatin1Char(' ')));
            return FailureExitStatus;
        }
        const int version = quint8(ReadFileHeader(path).at(VersionOffset));
        TListInfo info;
        ReadListInfo(path, info);
        TVQLst questions;
        QList<TBmpInfo> pictures;
        LoadQuestionsFrom(path, questions, &pictures);

        QJsonArray list;
        for (int i = 0; i < questions.Count(); ++i)
            list.append(QuestionJson(*questions.Items(i), pictures.at(i)));
        const QJsonObject dump{{QStringLiteral("version"), version},
                               {QStringLiteral("name"), info.Name},
                               {QStringLiteral("comment"), info.Comment},
                               {QStringLiteral("questions"), list}};
        WriteOut(QJsonDocument(dump).toJson(QJsonDocument::Indented));
        return 0;
    } catch (const EVelmoError &e) {
        WriteErrorLine(e.Message());
        return FailureExitStatus;
    }
}
