#include "listsource/ListSourceWriter.h"
#include "listsource/ListSource.h"
#include "platform/Cp1251.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include "store/ListFileReader.h"
#include "store/VEdUtils.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString SourceExtension = QStringLiteral(".txt");
const QString PictureExtension = QStringLiteral(".bmp");
constexpr int MaxBaseNameLength = 100;

const QString Preamble = QStringLiteral(
    "# Источник списка вопросов Вельмо (как его писать, рассказано в README).\n"
    "# Список из него собирает команда vqetool build или «Импорт из текста…» Редактора вопросов.\n");

// Question numbers in picture names have as many digits as the last, at least two,
// so that the files sort in the order of the questions.
int NumberWidth(int count)
{
    return std::max(2, int(QString::number(count).size()));
}

} // namespace

QString SafeFileBaseName(const QString &Text, const QString &Fallback)
{
    const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    QString name;
    for (const QChar c : Text)
        name += c.category() == QChar::Other_Control || c.isSurrogate() || forbidden.contains(c)
                        || !HasCp1251Form(QString(c))
                    ? u'_'
                    : c;
    name.truncate(MaxBaseNameLength);
    while (!name.isEmpty() && (name.front().isSpace() || name.front() == u'.'))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back().isSpace() || name.back() == u'.'))
        name.chop(1);
    if (name.isEmpty())
        return Fallback;
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(name).hasMatch())
        name += u'_';
    return name;
}

QString ListSourceBaseName(const QString &ListName, const QString &ListPath)
{
    return SafeFileBaseName(ListName, SafeFileBaseName(QFileInfo(ListPath).completeBaseName(), QStringLiteral("список")));
}

TListSourceExport::TListSourceExport(const QString &ListPath) : TListSourceExport(ListPath, QString())
{
}

TListSourceExport::TListSourceExport(const QString &ListPath, const QString &BaseName)
    : FListPath(ListPath), FBaseName(SafeFileBaseName(BaseName, QStringLiteral("список")))
{
    CheckFileFormat(ListPath);
    TListInfo info;
    ReadListInfo(ListPath, info);
    FListName = info.Name;
    if (BaseName.isNull())
        FBaseName = ListSourceBaseName(info.Name, ListPath);
    FQuestions = ReadListQuestions(ListPath);
    const QList<TListQuestion> &questions = FQuestions;
    FQuestionCount = int(questions.size());
    const int width = NumberWidth(FQuestionCount);

    QStringList lines = Preamble.split(u'\n', Qt::SkipEmptyParts);
    lines << SourceLine(TSourceKey::Name, info.Name) << SourceCommentLines(info.Comment);
    for (int n = 0; n < questions.size(); ++n) {
        const TVQuery &q = questions[n].Query;
        lines << QString() << SourceLine(TSourceKey::Question, q.Text);
        // The stored order: the correct answer first, then the wrong ones.
        for (int a = 0; a < q.Answers.size(); ++a)
            lines << SourceLine(a == 0 ? TSourceKey::Correct : TSourceKey::Wrong, q.Answers[a]);
        if (!q.DefPicture) {
            const QString picture = QStringLiteral("%1-%2%3").arg(FBaseName).arg(n + 1, width, 10, QLatin1Char('0'))
                                        .arg(PictureExtension);
            FPictured << n;
            FPictureNames << picture;
            lines << SourceLine(TSourceKey::Picture, picture);
        }
    }
    FText = (lines.join(u'\n') + u'\n').toUtf8();
}

QString TListSourceExport::SourceFileName() const
{
    return FBaseName + SourceExtension;
}

QStringList TListSourceExport::FileNames() const
{
    return QStringList{SourceFileName()} + FPictureNames;
}

int TListSourceExport::PictureCount() const
{
    return int(FPictured.size());
}

QByteArray TListSourceExport::SourceText() const
{
    return FText;
}

QString TListSourceExport::Write(const QString &Folder) const
{
    const QDir folder(Folder);
    if (!QDir().mkpath(folder.absolutePath()))
        throw EVelmoError(ErrorKind::CannotWrite, Folder);
    // One picture in memory at a time.
    for (qsizetype i = 0; i < FPictured.size(); ++i) {
        const int n = FPictured[i];
        TVQuery query;
        ReadListQuestion(FListPath, FQuestions[n], n, query);
        SafeReplaceFile(folder.filePath(FPictureNames[i]), EncodeBmp(query.Picture));
    }
    // The source last: it never names a picture that is not yet in place.
    const QString source = folder.filePath(SourceFileName());
    SafeReplaceFile(source, FText);
    return source;
}
