/*
 * Reads list sources, checks them against the question rules, and writes texts back as source
 * lines. parseListSource works line by line: it decodes each line as UTF-8, strips an optional
 * escape mark, matches a keyword and files the text into a SourceList, putting every fault into
 * the SourceReport at its line. checkListSource then adds the rule checks, loads each question's
 * picture from the source's folder and tries the question on a scene, but only for questions that
 * got no new error. sourceLine is the inverse of the reading: it picks the plain form when the
 * text would come back unchanged, and the escaped form otherwise.
 */
#include "listsource/ListSource.h"
#include "picture/PictureImport.h"
#include "platform/Cp1251.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "scene/QuestionScene.h"
#include "store/QuestionRules.h"
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>

namespace {

const QString CommentMark = QStringLiteral("#");
// Leads a line whose text is escaped.
constexpr QChar EscapeMark = u'\\';
const QString CommentLineBreak = QStringLiteral("\r\n");

// Pairs a line kind with the marker that leads its line; KeyWords below is the only table of them.
struct KeyWord
{
    SourceKey key;
    QString word;
};

// In the order a line is tried against them: a line "- name: x" is a wrong answer.
const KeyWord KeyWords[] = {
    {SourceKey::Question, QStringLiteral("?")},
    {SourceKey::Correct, QStringLiteral("=")},
    {SourceKey::Wrong, QStringLiteral("-")},
    {SourceKey::Picture, QStringLiteral("picture:")},
    {SourceKey::Name, QStringLiteral("name:")},
    {SourceKey::Comment, QStringLiteral("comment:")},
};

// Used only for writing; gives an empty string for a key missing from KeyWords.
QString keyWord(SourceKey key)
{
    for (const KeyWord &k : KeyWords)
        if (k.key == key)
            return k.word;
    return {};
}

QString quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

// The kind of a line and what follows its marker; false for a line of no kind.
bool splitLine(const QString &line, SourceKey &key, QString &rest)
{
    for (const KeyWord &k : KeyWords)
        if (line.startsWith(k.word, Qt::CaseInsensitive)) {
            key = k.key;
            rest = line.mid(k.word.size());
            return true;
        }
    return false;
}

// The text of an escaped line; sets problem and gives nothing for a bad escape.
QString unescape(const QString &value, QString &problem)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != EscapeMark) {
            text += c;
            continue;
        }
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        ++i;
        if (next == EscapeMark)
            text += EscapeMark;
        else if (next == u'n')
            text += u'\n';
        else if (next == u'r')
            text += u'\r';
        else if (next == u't')
            text += u'\t';
        else if (next == u's')
            text += u' ';
        else if (next == u'u') {
            const QString digits = value.mid(i + 1, 4);
            const bool hex = digits.size() == 4 && std::all_of(digits.cbegin(), digits.cend(), [](QChar d) {
                return (d >= u'0' && d <= u'9') || (d.toLower() >= u'a' && d.toLower() <= u'f');
            });
            const ushort code = hex ? digits.toUShort(nullptr, 16) : 0;
            if (!hex) {
                problem = QStringLiteral("после «\\u» должны идти четыре шестнадцатеричные цифры");
                return {};
            }
            text += QChar(code);
            i += 4;
        } else {
            problem = QStringLiteral("неизвестная последовательность «\\%1»: в строке, которая начинается с «\\», "
                                     "после обратной черты должно стоять «\\», «n», «r», «t», «s» или «uXXXX»; "
                                     "сама обратная черта пишется «\\\\»")
                          .arg(next);
            return {};
        }
    }
    return text;
}

// A plain line's text: without the spaces around it, its look-alikes replaced by
// their Windows-1251 stand-ins as the editor replaces them while they are typed
// ("−" becomes "-"); each replacement is reported as a warning.
QString plainText(const QString &path, int lineNumber, const QString &rest, SourceReport &report)
{
    const QString written = rest.trimmed();
    const QString text = replaceCp1251LookAlikes(written);
    QStringList replaced;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] == text[i])
            continue;
        const QString change = QStringLiteral("«%1» на «%2»").arg(written[i], text[i]);
        if (!replaced.contains(change))
            replaced << change;
    }
    if (!replaced.isEmpty())
        report.addWarning(path, lineNumber, QStringLiteral("заменены знаки без кодировки Windows-1251: %1")
                                                .arg(replaced.join(QStringLiteral(", "))));
    return text.trimmed();
}

// Characters that a line cannot hold as they are; the escaped form writes them.
bool needsEscape(QChar c)
{
    return c.category() == QChar::Other_Control || c.isSurrogate() || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

// True when the plain line of text reads back as text. A backslash is plain there:
// only a line led by one has escapes.
bool readsBackPlain(const QString &text)
{
    return text.trimmed() == text && replaceCp1251LookAlikes(text) == text
        && std::none_of(text.cbegin(), text.cend(), needsEscape);
}

QString escaped(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && text[first].isSpace())
        ++first;
    qsizetype last = text.size() - 1;
    while (last >= first && text[last].isSpace())
        --last;
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool atEnd = i < first || i > last;
        if (c == EscapeMark)
            result += QStringLiteral("\\\\");
        else if (c == u'\n')
            result += QStringLiteral("\\n");
        else if (c == u'\r')
            result += QStringLiteral("\\r");
        else if (c == u'\t')
            result += QStringLiteral("\\t");
        else if (c == u' ' && atEnd)
            result += QStringLiteral("\\s");
        else if (needsEscape(c) || (atEnd && c.isSpace()))
            result += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
        else
            result += c;
    }
    return result;
}

// Reports what the question rules find in a list's name and comment.
void checkListInfo(const SourceList &list, SourceReport &report)
{
    for (const RuleProblem &p : listNameProblems(list.info.name)) {
        if (p.rule == Rule::Empty)
            report.addError(list.path, list.nameLine ? list.nameLine : SourceFirstLine,
                            p.message + QStringLiteral(": до первого вопроса должна стоять строка «name: ...»"));
        else
            report.addError(list.path, list.nameLine, p.message);
    }
    for (const RuleProblem &p : listCommentProblems(list.info.comment))
        report.addError(list.path, list.commentLine, p.message);
}

// Reports the source's own faults in the answers of a question (the correct answer
// missing or given twice), then what the question rules find, each at its line.
void checkQuestion(const QString &path, const SourceQuestion &q, SourceReport &report)
{
    if (q.correct.isEmpty())
        report.addError(path, q.line, QStringLiteral("нет правильного ответа: у вопроса должна быть строка «= ...»"));
    for (int i = 1; i < q.correct.size(); ++i)
        report.addError(path, q.correct[i].line,
                        QStringLiteral("второй правильный ответ: у вопроса должна быть одна строка «= ...»"));

    const QList<SourceAnswer> answers = q.correct + q.wrong;
    QStringList texts;
    for (const SourceAnswer &a : answers)
        texts << a.text;
    // Without exactly one correct answer the rules would count a wrong one as correct.
    const bool countsMean = q.correct.size() == 1;
    for (const RuleProblem &p : questionProblems(q.text, texts)) {
        if (!countsMean && (p.rule == Rule::NoWrongAnswer || p.rule == Rule::TooManyWrongAnswers))
            continue;
        if (p.answer == NoAnswerIndex)
            report.addError(path, q.line,
                            p.rule == Rule::NoWrongAnswer ? p.message + QStringLiteral(": у вопроса должна быть хотя бы одна строка «- ...»")
                                                           : p.message);
        else if (p.answer >= answers.size())
            continue;
        else if (p.rule == Rule::DuplicateAnswer)
            report.addError(path, answers[p.answer].line,
                            p.message + QStringLiteral(" в строке %1").arg(answers[p.sameAs].line));
        else if (p.rule == Rule::LookAlikeAnswer)
            report.addError(path, answers[p.answer].line,
                            lookAlikeAnswerMessage(answers[p.answer].text, answers[p.sameAs].text,
                                                   QStringLiteral(" в строке %1").arg(answers[p.sameAs].line)));
        else
            report.addError(path, answers[p.answer].line, p.message);
    }
}

void fillQuestion(const SourceQuestion &q, Question &question)
{
    question.text = q.text;
    question.defPicture = q.picture.isNull();
    if (!question.defPicture)
        question.picture = q.picture;
    question.answers.clear();
    for (const SourceAnswer &a : q.correct + q.wrong)
        question.answers << a.text;
}

// Says what keeps a picture file from being taken before it is decoded: a file that
// is not there, or a format the programs do not take.
QString pictureFileProblem(const QString &written, const QString &file)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("файл картинки не найден: %1").arg(quoted(written));
    const QString accepted = pictureFileExtensions().join(QStringLiteral(", "));
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.isEmpty())
        return QStringLiteral("у файла картинки %1 нет расширения; подходят файлы %2").arg(quoted(written), accepted);
    if (!pictureFileExtensions().contains(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        return QStringLiteral("картинка %1: формат .%2 не поддерживается; подходят файлы %3")
            .arg(quoted(written), suffix, accepted);
    return {};
}

// Loads a picture as the editor's "Выбор картинки" does, fitted into 480x300; warns,
// as the editor does, of a picture too small to be seen and of an animation that
// keeps only its first frame.
void loadSourcePicture(const QString &sourcePath, SourceQuestion &q, SourceReport &report)
{
    if (q.picturePath.isEmpty()) {
        report.addError(sourcePath, q.pictureLine, QStringLiteral("не указан файл картинки"));
        return;
    }
    const QString file = QFileInfo(sourcePath).dir().filePath(q.picturePath);
    const QString problem = pictureFileProblem(q.picturePath, file);
    if (!problem.isEmpty()) {
        report.addError(sourcePath, q.pictureLine, problem);
        return;
    }
    PictureNotes notes;
    try {
        loadPicture(file, q.picture, notes);
    } catch (const VelmoError &e) {
        report.addError(sourcePath, q.pictureLine,
                        QStringLiteral("картинка %1 не загружается: %2").arg(quoted(q.picturePath), e.message()));
        return;
    }
    for (const QString &warning : pictureWarnings(notes))
        report.addWarning(sourcePath, q.pictureLine, QStringLiteral("%1: %2").arg(quoted(q.picturePath), warning));
}

} // namespace

QString SourceMessage::toString() const
{
    return QStringLiteral("%1:%2: %3%4")
        .arg(path)
        .arg(line)
        .arg(warning ? QStringLiteral("предупреждение: ") : QString(), text);
}

void SourceReport::addError(const QString &path, int line, const QString &text)
{
    m_messages.append({path, line, text, false});
    ++m_errorCount;
}

void SourceReport::addWarning(const QString &path, int line, const QString &text)
{
    m_messages.append({path, line, text, true});
}

QStringList SourceReport::lines() const
{
    QStringList lines;
    for (const SourceMessage &m : m_messages)
        lines << m.toString();
    return lines;
}

SourceList readListSource(const QString &path, SourceReport &report)
{
    QByteArray bytes;
    try {
        bytes = readWholeFile(path, MaxSourceSize);
    } catch (const VelmoError &e) {
        report.addError(path, SourceFirstLine, e.message());
        SourceList list;
        list.path = path;
        return list;
    }
    return parseListSource(path, std::move(bytes), report);
}

SourceList parseListSource(const QString &path, QByteArray bytes, SourceReport &report)
{
    SourceList list;
    list.path = path;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    const QList<QByteArray> rawLines = bytes.split('\n');
    SourceQuestion *question = nullptr;
    for (int i = 0; i < rawLines.size(); ++i) {
        const int lineNumber = i + 1;
        QByteArray raw = rawLines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A fresh decoder for each line ties a decoding error to the line that holds it, so no
        // state from earlier lines carries over.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder(raw);
        if (decoder.hasError()) {
            // A file in another encoding fails at every line with a letter outside ASCII;
            // the lines after the first would only be misread, so reading stops here.
            report.addError(path, lineNumber,
                            QStringLiteral("строка не в кодировке UTF-8: источник списка должен быть сохранён "
                                           "в кодировке UTF-8, дальше файл не читается"));
            break;
        }
        QString line = decoded.trimmed();
        // Comment and blank lines are tested after trimming, so an indented "#" line is still a
        // comment.
        if (line.isEmpty() || line.startsWith(CommentMark))
            continue;

        // Only the first backslash is removed; the keyword is matched on what follows it. For
        // example, "\? a\sb" becomes a question "a b".
        const bool escaped = line.startsWith(EscapeMark);
        if (escaped)
            line.remove(0, 1);
        SourceKey key;
        QString rest;
        if (!splitLine(line, key, rest)) {
            report.addError(path, lineNumber,
                            QStringLiteral("непонятная строка: строка должна начинаться с «?», «=», «-», «#», "
                                           "«name:», «comment:» или «picture:»"));
            continue;
        }
        QString text;
        if (escaped) {
            QString problem;
            text = unescape(rest.trimmed(), problem);
            if (!problem.isEmpty()) {
                report.addError(path, lineNumber, problem);
                continue;
            }
        } else {
            // A picture path keeps its characters as written, with no look-alike replacement,
            // because it names a file.
            text = key == SourceKey::Picture ? rest.trimmed() : plainText(path, lineNumber, rest, report);
        }

        switch (key) {
        case SourceKey::Question:
            list.questions.append(SourceQuestion());
            // The pointer is taken again after each append, because appending can move the
            // elements of the list.
            question = &list.questions.last();
            question->line = lineNumber;
            question->text = text;
            break;
        case SourceKey::Correct:
        case SourceKey::Wrong:
            if (!question)
                report.addError(path, lineNumber, QStringLiteral("ответ стоит до первого вопроса: строки ответов «= ...» и «- ...» "
                                                              "должны идти после строки вопроса «? ...»"));
            else
                (key == SourceKey::Correct ? question->correct : question->wrong).append({lineNumber, text});
            break;
        case SourceKey::Picture:
            if (!question) {
                report.addError(path, lineNumber, QStringLiteral("картинка стоит до первого вопроса: строка «picture: ...» "
                                                              "должна идти после строки вопроса «? ...»"));
            } else if (question->pictureLine) {
                report.addError(path, lineNumber, QStringLiteral("у вопроса уже есть картинка: у вопроса должно быть не больше одной строки «picture: ...»"));
            } else {
                question->pictureLine = lineNumber;
                question->picturePath = text;
            }
            break;
        case SourceKey::Name:
        case SourceKey::Comment:
            if (question) {
                report.addError(path, lineNumber,
                                QStringLiteral("название и комментарий списка стоят после вопроса: строки «name: ...» и "
                                               "«comment: ...» должны идти до первого вопроса"));
            } else if (key == SourceKey::Name) {
                // A second "name:" line is reported but still replaces the earlier name and its
                // line.
                if (list.nameLine)
                    report.addError(path, lineNumber, QStringLiteral("название списка уже указано: строка «name: ...» должна быть одна"));
                list.nameLine = lineNumber;
                list.info.name = text;
            } else {
                // Several comment lines make a comment of several lines.
                if (!list.commentLine)
                    list.commentLine = lineNumber;
                else
                    list.info.comment += CommentLineBreak;
                list.info.comment += text;
            }
            break;
        }
    }
    return list;
}

void checkListSource(SourceList &list, SourceReport &report, SceneArtwork &artwork)
{
    const QString &path = list.path;
    checkListInfo(list, report);
    if (list.questions.isEmpty())
        report.addError(path, SourceFirstLine, QStringLiteral("в списке нет вопросов: каждый вопрос должен начинаться строкой «? ...»"));

    QImage scene(SceneWidth, SceneHeight, QImage::Format_RGB888);
    for (SourceQuestion &q : list.questions) {
        // A question's own errors and its picture errors are told apart from earlier ones by
        // comparing the error count.
        const qsizetype errorsBefore = report.errorCount();
        checkQuestion(path, q, report);
        if (q.pictureLine)
            loadSourcePicture(path, q, report);
        if (report.errorCount() != errorsBefore)
            continue; // the fit test means something only for a question the editor would hold
        Question question;
        fillQuestion(q, question);
        SceneCanvas canvas(&scene, artwork);
        if (!questionFits(canvas, question))
            report.addError(path, q.line, QStringLiteral("текст не помещается в сцену: сократите вопрос или ответы"));
    }
}

QList<Question> sourceQuestions(const SourceList &list)
{
    QList<Question> questions;
    for (const SourceQuestion &q : list.questions)
        fillQuestion(q, questions.emplace_back());
    return questions;
}

int picturedQuestionCount(const SourceList &list)
{
    return int(std::count_if(list.questions.cbegin(), list.questions.cend(),
                             [](const SourceQuestion &q) { return !q.picture.isNull(); }));
}

QString sourceLine(SourceKey key, const QString &text)
{
    const QString word = keyWord(key);
    if (readsBackPlain(text))
        return text.isEmpty() ? word : word + u' ' + text;
    return EscapeMark + word + u' ' + escaped(text);
}

QStringList sourceCommentLines(const QString &comment)
{
    QStringList lines;
    if (comment.isEmpty())
        return lines;
    for (const QString &part : comment.split(CommentLineBreak))
        lines << sourceLine(SourceKey::Comment, part);
    return lines;
}
