/*
 * Writes a stored list back out as a source text plus one BMP per question with its own picture.
 * The constructor reads the list's description and questions, builds the whole UTF-8 text and
 * settles every file name in advance. write later reads each picture when it needs it and writes
 * the pictures before the source. safeFileBaseName turns list and file names into bases usable on
 * any system.
 */
#include "listsource/ListSourceWriter.h"
#include "listsource/ListSource.h"
#include "platform/Cp1251.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "store/BmpImage.h"
#include "store/ListFileReader.h"
#include "store/ListStore.h"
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
int numberWidth(int count)
{
    return std::max(2, int(QString::number(count).size()));
}

} // namespace

QString safeFileBaseName(const QString &text, const QString &fallback)
{
    const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    QString name;
    for (const QChar c : text)
        name += c.category() == QChar::Other_Control || c.isSurrogate() || forbidden.contains(c)
                        || !hasCp1251Form(QString(c))
                    ? u'_'
                    : c;
    name.truncate(MaxBaseNameLength);
    while (!name.isEmpty() && (name.front().isSpace() || name.front() == u'.'))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back().isSpace() || name.back() == u'.'))
        name.chop(1);
    if (name.isEmpty())
        return fallback;
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(name).hasMatch())
        name += u'_';
    return name;
}

QString listSourceBaseName(const QString &listName, const QString &listPath)
{
    return safeFileBaseName(listName, safeFileBaseName(QFileInfo(listPath).completeBaseName(), QStringLiteral("список")));
}

ListSourceExport::ListSourceExport(const QString &listPath) : ListSourceExport(listPath, QString())
{
}

ListSourceExport::ListSourceExport(const QString &listPath, const QString &baseName)
    : m_listPath(listPath), m_baseName(safeFileBaseName(baseName, QStringLiteral("список")))
{
    checkFileFormat(listPath);
    ListInfo info;
    readListInfo(listPath, info);
    m_listName = info.name;
    if (baseName.isNull())
        m_baseName = listSourceBaseName(info.name, listPath);
    m_questions = readListQuestions(listPath);
    const QList<ListQuestion> &questions = m_questions;
    m_questionCount = int(questions.size());
    const int width = numberWidth(m_questionCount);

    QStringList lines = Preamble.split(u'\n', Qt::SkipEmptyParts);
    lines << sourceLine(SourceKey::Name, info.name) << sourceCommentLines(info.comment);
    for (int n = 0; n < questions.size(); ++n) {
        const Question &q = questions[n].question;
        lines << QString() << sourceLine(SourceKey::Question, q.text);
        // The stored order: the correct answer first, then the wrong ones.
        for (int a = 0; a < q.answers.size(); ++a)
            lines << sourceLine(a == 0 ? SourceKey::Correct : SourceKey::Wrong, q.answers[a]);
        if (!q.defPicture) {
            const QString picture = QStringLiteral("%1-%2%3").arg(m_baseName).arg(n + 1, width, 10, QLatin1Char('0'))
                                        .arg(PictureExtension);
            m_pictured << n;
            m_pictureNames << picture;
            lines << sourceLine(SourceKey::Picture, picture);
        }
    }
    // The text ends with a newline after the last line.
    m_text = (lines.join(u'\n') + u'\n').toUtf8();
}

QString ListSourceExport::sourceFileName() const
{
    return m_baseName + SourceExtension;
}

QStringList ListSourceExport::fileNames() const
{
    return QStringList{sourceFileName()} + m_pictureNames;
}

int ListSourceExport::pictureCount() const
{
    return int(m_pictured.size());
}

QByteArray ListSourceExport::sourceText() const
{
    return m_text;
}

QString ListSourceExport::write(const QString &folder) const
{
    const QDir dir(folder);
    if (!QDir().mkpath(dir.absolutePath()))
        throw VelmoError(ErrorKind::CannotWrite, folder);
    // One picture in memory at a time.
    for (qsizetype i = 0; i < m_pictured.size(); ++i) {
        // readListQuestion loads the full question, picture included, from the place recorded in
        // m_questions[n] when the list was read.
        const int n = m_pictured[i];
        Question question;
        readListQuestion(m_listPath, m_questions[n], n, question);
        safeReplaceFile(dir.filePath(m_pictureNames[i]), encodeBmp(question.picture));
    }
    // The source last: it never names a picture that is not yet in place.
    const QString source = dir.filePath(sourceFileName());
    safeReplaceFile(source, m_text);
    return source;
}
