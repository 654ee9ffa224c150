// The list source reader: the input is a source text. Whatever it holds, reading
// it never fails outright, and each text it reads (name, comment, question,
// answers) written out again as a source line reads back the same, so an export
// never changes a list's texts.
#include "FuzzCommon.h"
#include "listsource/ListSource.h"

namespace {

// The text read back from the one line that SourceLine writes for it.
QString ReadBack(TSourceKey key, const QString &text)
{
    QByteArray source;
    if (key != TSourceKey::Name)
        source += "name: N\n";
    if (key == TSourceKey::Correct)
        source += "? Q\n";
    source += SourceLine(key, text).toUtf8() + '\n';
    TSourceReport report;
    const TSourceList list = ParseListSource(QStringLiteral("s.txt"), source, report);
    FUZZ_CHECK(!report.HasErrors());
    if (key == TSourceKey::Name)
        return list.Info.Name;
    if (key == TSourceKey::Question)
        return list.Questions.value(0).Text;
    return list.Questions.value(0).Correct.value(0).Text;
}

void CheckReadsBack(TSourceKey key, const QString &text)
{
    FUZZ_CHECK(ReadBack(key, text) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Init();
    if (size > size_t(MaxSourceSize))
        return 0;
    TSourceReport report;
    const TSourceList list = ParseListSource(QStringLiteral("fuzz.txt"),
                                             QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), report);
    CheckReadsBack(TSourceKey::Name, list.Info.Name);
    QByteArray comment;
    for (const QString &line : SourceCommentLines(list.Info.Comment))
        comment += line.toUtf8() + '\n';
    TSourceReport commentReport;
    FUZZ_CHECK(ParseListSource(QStringLiteral("c.txt"), comment, commentReport).Info.Comment == list.Info.Comment);
    for (const TSourceQuestion &q : list.Questions) {
        CheckReadsBack(TSourceKey::Question, q.Text);
        for (const TSourceAnswer &a : q.Correct + q.Wrong)
            CheckReadsBack(TSourceKey::Correct, a.Text);
    }
    return 0;
}
