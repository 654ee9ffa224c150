#include "listsource/ListSource.h"
#include "picture/GrUtils.h"
#include "platform/Cp1251.h"
#include "platform/SafeFile.h"
#include "platform/VelmoError.h"
#include "scene/VlmUtils.h"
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

struct TKeyWord
{
    TSourceKey Key;
    QString Word;
};

// In the order a line is tried against them: a line "- name: x" is a wrong answer.
const TKeyWord KeyWords[] = {
    {TSourceKey::Question, QStringLiteral("?")},
    {TSourceKey::Correct, QStringLiteral("=")},
    {TSourceKey::Wrong, QStringLiteral("-")},
    {TSourceKey::Picture, QStringLiteral("picture:")},
    {TSourceKey::Name, QStringLiteral("name:")},
    {TSourceKey::Comment, QStringLiteral("comment:")},
};

QString KeyWord(TSourceKey key)
{
    for (const TKeyWord &k : KeyWords)
        if (k.Key == key)
            return k.Word;
    return {};
}

QString Quoted(const QString &text)
{
    return QStringLiteral("«%1»").arg(text);
}

// The kind of a line and what follows its marker; false for a line of no kind.
bool SplitLine(const QString &line, TSourceKey &key, QString &rest)
{
    for (const TKeyWord &k : KeyWords)
        if (line.startsWith(k.Word, Qt::CaseInsensitive)) {
            key = k.Key;
            rest = line.mid(k.Word.size());
            return true;
        }
    return false;
}

// The text of an escaped line; sets problem and gives nothing for a bad escape.
QString Unescape(const QString &value, QString &problem)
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
QString PlainText(const QString &path, int lineNumber, const QString &rest, TSourceReport &report)
{
    const QString written = rest.trimmed();
    const QString text = ReplaceCp1251LookAlikes(written);
    QStringList replaced;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] == text[i])
            continue;
        const QString change = QStringLiteral("«%1» на «%2»").arg(written[i], text[i]);
        if (!replaced.contains(change))
            replaced << change;
    }
    if (!replaced.isEmpty())
        report.AddWarning(path, lineNumber, QStringLiteral("заменены знаки без кодировки Windows-1251: %1")
                                                .arg(replaced.join(QStringLiteral(", "))));
    return text.trimmed();
}

// Characters that a line cannot hold as they are; the escaped form writes them.
bool NeedsEscape(QChar c)
{
    return c.category() == QChar::Other_Control || c.isSurrogate() || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

// True when the plain line of text reads back as text. A backslash is plain there:
// only a line led by one has escapes.
bool ReadsBackPlain(const QString &text)
{
    return text.trimmed() == text && ReplaceCp1251LookAlikes(text) == text
        && std::none_of(text.cbegin(), text.cend(), NeedsEscape);
}

QString Escaped(const QString &text)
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
        else if (NeedsEscape(c) || (atEnd && c.isSpace()))
            result += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
        else
            result += c;
    }
    return result;
}

// Reports what the question rules find in a list's name and comment.
void CheckListInfo(const TSourceList &list, TSourceReport &report)
{
    for (const TRuleProblem &p : ListNameProblems(list.Info.Name)) {
        if (p.Rule == TRule::Empty)
            report.AddError(list.Path, list.NameLine ? list.NameLine : SourceFirstLine,
                            p.Message + QStringLiteral(": до первого вопроса должна стоять строка «name: ...»"));
        else
            report.AddError(list.Path, list.NameLine, p.Message);
    }
    for (const TRuleProblem &p : ListCommentProblems(list.Info.Comment))
        report.AddError(list.Path, list.CommentLine, p.Message);
}

// Reports the source's own faults in the answers of a question (the correct answer
// missing or given twice), then what the question rules find, each at its line.
void CheckQuestion(const QString &path, const TSourceQuestion &q, TSourceReport &report)
{
    if (q.Correct.isEmpty())
        report.AddError(path, q.Line, QStringLiteral("нет правильного ответа: у вопроса должна быть строка «= ...»"));
    for (int i = 1; i < q.Correct.size(); ++i)
        report.AddError(path, q.Correct[i].Line,
                        QStringLiteral("второй правильный ответ: у вопроса должна быть одна строка «= ...»"));

    const QList<TSourceAnswer> answers = q.Correct + q.Wrong;
    TStrLst texts;
    for (const TSourceAnswer &a : answers)
        texts << a.Text;
    // Without exactly one correct answer the rules would count a wrong one as correct.
    const bool countsMean = q.Correct.size() == 1;
    for (const TRuleProblem &p : QuestionProblems(q.Text, texts)) {
        if (!countsMean && (p.Rule == TRule::NoWrongAnswer || p.Rule == TRule::TooManyWrongAnswers))
            continue;
        if (p.Answer == NoAnswerIndex)
            report.AddError(path, q.Line,
                            p.Rule == TRule::NoWrongAnswer ? p.Message + QStringLiteral(": у вопроса должна быть хотя бы одна строка «- ...»")
                                                           : p.Message);
        else if (p.Answer >= answers.size())
            continue;
        else if (p.Rule == TRule::DuplicateAnswer)
            report.AddError(path, answers[p.Answer].Line,
                            p.Message + QStringLiteral(" в строке %1").arg(answers[p.SameAs].Line));
        else if (p.Rule == TRule::LookAlikeAnswer)
            report.AddError(path, answers[p.Answer].Line,
                            LookAlikeAnswerMessage(answers[p.Answer].Text, answers[p.SameAs].Text,
                                                   QStringLiteral(" в строке %1").arg(answers[p.SameAs].Line)));
        else
            report.AddError(path, answers[p.Answer].Line, p.Message);
    }
}

void FillQuery(const TSourceQuestion &q, TVQuery &query)
{
    query.Text = q.Text;
    query.DefPicture = q.Picture.isNull();
    if (!query.DefPicture)
        query.Picture = q.Picture;
    query.Answers.clear();
    for (const TSourceAnswer &a : q.Correct + q.Wrong)
        query.Answers << a.Text;
}

// Says what keeps a picture file from being taken before it is decoded: a file that
// is not there, or a format the programs do not take.
QString PictureFileProblem(const QString &written, const QString &file)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("файл картинки не найден: %1").arg(Quoted(written));
    const QString accepted = PictureFileExtensions().join(QStringLiteral(", "));
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.isEmpty())
        return QStringLiteral("у файла картинки %1 нет расширения; подходят файлы %2").arg(Quoted(written), accepted);
    if (!PictureFileExtensions().contains(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        return QStringLiteral("картинка %1: формат .%2 не поддерживается; подходят файлы %3")
            .arg(Quoted(written), suffix, accepted);
    return {};
}

// Loads a picture as the editor's "Выбор картинки" does, fitted into 480x300; warns,
// as the editor does, of a picture too small to be seen and of an animation that
// keeps only its first frame.
void LoadSourcePicture(const QString &sourcePath, TSourceQuestion &q, TSourceReport &report)
{
    if (q.PicturePath.isEmpty()) {
        report.AddError(sourcePath, q.PictureLine, QStringLiteral("не указан файл картинки"));
        return;
    }
    const QString file = QFileInfo(sourcePath).dir().filePath(q.PicturePath);
    const QString problem = PictureFileProblem(q.PicturePath, file);
    if (!problem.isEmpty()) {
        report.AddError(sourcePath, q.PictureLine, problem);
        return;
    }
    TPictureNotes notes;
    try {
        LoadPicture(file, q.Picture, notes);
    } catch (const EVelmoError &e) {
        report.AddError(sourcePath, q.PictureLine,
                        QStringLiteral("картинка %1 не загружается: %2").arg(Quoted(q.PicturePath), e.Message()));
        return;
    }
    for (const QString &warning : PictureWarnings(notes))
        report.AddWarning(sourcePath, q.PictureLine, QStringLiteral("%1: %2").arg(Quoted(q.PicturePath), warning));
}

} // namespace

QString TSourceMessage::ToString() const
{
    return QStringLiteral("%1:%2: %3%4")
        .arg(Path)
        .arg(Line)
        .arg(Warning ? QStringLiteral("предупреждение: ") : QString(), Text);
}

void TSourceReport::AddError(const QString &Path, int Line, const QString &Text)
{
    FMessages.append({Path, Line, Text, false});
    ++FErrorCount;
}

void TSourceReport::AddWarning(const QString &Path, int Line, const QString &Text)
{
    FMessages.append({Path, Line, Text, true});
}

QStringList TSourceReport::Lines() const
{
    QStringList lines;
    for (const TSourceMessage &m : FMessages)
        lines << m.ToString();
    return lines;
}

TSourceList ReadListSource(const QString &Path, TSourceReport &Report)
{
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(Path, MaxSourceSize);
    } catch (const EVelmoError &e) {
        Report.AddError(Path, SourceFirstLine, e.Message());
        TSourceList list;
        list.Path = Path;
        return list;
    }
    return ParseListSource(Path, std::move(bytes), Report);
}

TSourceList ParseListSource(const QString &Path, QByteArray Bytes, TSourceReport &Report)
{
    TSourceList list;
    list.Path = Path;
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        Bytes.remove(0, 3);

    const QList<QByteArray> rawLines = Bytes.split('\n');
    TSourceQuestion *question = nullptr;
    for (int i = 0; i < rawLines.size(); ++i) {
        const int lineNumber = i + 1;
        QByteArray raw = rawLines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder(raw);
        if (decoder.hasError()) {
            // A file in another encoding fails at every line with a letter outside ASCII;
            // the lines after the first would only be misread, so reading stops here.
            Report.AddError(Path, lineNumber,
                            QStringLiteral("строка не в кодировке UTF-8: источник списка должен быть сохранён "
                                           "в кодировке UTF-8, дальше файл не читается"));
            break;
        }
        QString line = decoded.trimmed();
        if (line.isEmpty() || line.startsWith(CommentMark))
            continue;

        const bool escaped = line.startsWith(EscapeMark);
        if (escaped)
            line.remove(0, 1);
        TSourceKey key;
        QString rest;
        if (!SplitLine(line, key, rest)) {
            Report.AddError(Path, lineNumber,
                            QStringLiteral("непонятная строка: строка должна начинаться с «?», «=», «-», «#», "
                                           "«name:», «comment:» или «picture:»"));
            continue;
        }
        QString text;
        if (escaped) {
            QString problem;
            text = Unescape(rest.trimmed(), problem);
            if (!problem.isEmpty()) {
                Report.AddError(Path, lineNumber, problem);
                continue;
            }
        } else {
            text = key == TSourceKey::Picture ? rest.trimmed() : PlainText(Path, lineNumber, rest, Report);
        }

        switch (key) {
        case TSourceKey::Question:
            list.Questions.append(TSourceQuestion());
            question = &list.Questions.last();
            question->Line = lineNumber;
            question->Text = text;
            break;
        case TSourceKey::Correct:
        case TSourceKey::Wrong:
            if (!question)
                Report.AddError(Path, lineNumber, QStringLiteral("ответ стоит до первого вопроса: строки ответов «= ...» и «- ...» "
                                                              "должны идти после строки вопроса «? ...»"));
            else
                (key == TSourceKey::Correct ? question->Correct : question->Wrong).append({lineNumber, text});
            break;
        case TSourceKey::Picture:
            if (!question) {
                Report.AddError(Path, lineNumber, QStringLiteral("картинка стоит до первого вопроса: строка «picture: ...» "
                                                              "должна идти после строки вопроса «? ...»"));
            } else if (question->PictureLine) {
                Report.AddError(Path, lineNumber, QStringLiteral("у вопроса уже есть картинка: у вопроса должно быть не больше одной строки «picture: ...»"));
            } else {
                question->PictureLine = lineNumber;
                question->PicturePath = text;
            }
            break;
        case TSourceKey::Name:
        case TSourceKey::Comment:
            if (question) {
                Report.AddError(Path, lineNumber,
                                QStringLiteral("название и комментарий списка стоят после вопроса: строки «name: ...» и "
                                               "«comment: ...» должны идти до первого вопроса"));
            } else if (key == TSourceKey::Name) {
                if (list.NameLine)
                    Report.AddError(Path, lineNumber, QStringLiteral("название списка уже указано: строка «name: ...» должна быть одна"));
                list.NameLine = lineNumber;
                list.Info.Name = text;
            } else {
                // Several comment lines make a comment of several lines.
                if (!list.CommentLine)
                    list.CommentLine = lineNumber;
                else
                    list.Info.Comment += CommentLineBreak;
                list.Info.Comment += text;
            }
            break;
        }
    }
    return list;
}

void CheckListSource(TSourceList &List, TSourceReport &Report, SceneArtwork &Artwork)
{
    const QString &path = List.Path;
    CheckListInfo(List, Report);
    if (List.Questions.isEmpty())
        Report.AddError(path, SourceFirstLine, QStringLiteral("в списке нет вопросов: каждый вопрос должен начинаться строкой «? ...»"));

    QImage scene(SceneWidth, SceneHeight, QImage::Format_RGB888);
    for (TSourceQuestion &q : List.Questions) {
        const qsizetype errorsBefore = Report.ErrorCount();
        CheckQuestion(path, q, Report);
        if (q.PictureLine)
            LoadSourcePicture(path, q, Report);
        if (Report.ErrorCount() != errorsBefore)
            continue; // the fit test means something only for a question the editor would hold
        TVQuery query;
        FillQuery(q, query);
        SceneCanvas canvas(&scene, Artwork);
        if (!QuestionFits(canvas, query))
            Report.AddError(path, q.Line, QStringLiteral("текст не помещается в сцену: сократите вопрос или ответы"));
    }
}

QList<TVQuery> SourceQueries(const TSourceList &List)
{
    QList<TVQuery> queries;
    for (const TSourceQuestion &q : List.Questions)
        FillQuery(q, queries.emplace_back());
    return queries;
}

int PicturedQuestionCount(const TSourceList &List)
{
    return int(std::count_if(List.Questions.cbegin(), List.Questions.cend(),
                             [](const TSourceQuestion &q) { return !q.Picture.isNull(); }));
}

QString SourceLine(TSourceKey Key, const QString &Text)
{
    const QString word = KeyWord(Key);
    if (ReadsBackPlain(Text))
        return Text.isEmpty() ? word : word + u' ' + Text;
    return EscapeMark + word + u' ' + Escaped(Text);
}

QStringList SourceCommentLines(const QString &Comment)
{
    QStringList lines;
    if (Comment.isEmpty())
        return lines;
    for (const QString &part : Comment.split(CommentLineBreak))
        lines << SourceLine(TSourceKey::Comment, part);
    return lines;
}
