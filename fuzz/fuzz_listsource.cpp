// The list source reader: the input is a source text. Whatever it holds, reading
// it never fails outright, and each text it reads (name, comment, question,
// answers) written out again as a source line reads back the same, so an export
// never changes a list's texts.
#include "FuzzCommon.h"
#include "listsource/ListSource.h"

namespace {

// The text read back from the one line that sourceLine writes for it.
QString readBack(SourceKey key, const QString &text)
{
    QByteArray source;
    if (key != SourceKey::Name)
        source += "name: N\n";
    if (key == SourceKey::Correct)
        source += "? Q\n";
    source += sourceLine(key, text).toUtf8() + '\n';
    SourceReport report;
    const SourceList list = parseListSource(QStringLiteral("s.txt"), source, report);
    FUZZ_CHECK(!report.hasErrors());
    if (key == SourceKey::Name)
        return list.info.name;
    if (key == SourceKey::Question)
        return list.questions.value(0).text;
    return list.questions.value(0).correct.value(0).text;
}

void checkReadsBack(SourceKey key, const QString &text)
{
    FUZZ_CHECK(readBack(key, text) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::init();
    if (size > size_t(MaxSourceSize))
        return 0;
    SourceReport report;
    const SourceList list = parseListSource(QStringLiteral("fuzz.txt"),
                                             QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), report);
    checkReadsBack(SourceKey::Name, list.info.name);
    QByteArray comment;
    for (const QString &line : sourceCommentLines(list.info.comment))
        comment += line.toUtf8() + '\n';
    SourceReport commentReport;
    FUZZ_CHECK(parseListSource(QStringLiteral("c.txt"), comment, commentReport).info.comment == list.info.comment);
    for (const SourceQuestion &q : list.questions) {
        checkReadsBack(SourceKey::Question, q.text);
        for (const SourceAnswer &a : q.correct + q.wrong)
            checkReadsBack(SourceKey::Correct, a.text);
    }
    return 0;
}
