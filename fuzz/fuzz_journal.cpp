// The results journal's reader: the input is the journal's bytes. Every row it
// gives is one the pupil program could have written, and written out again in
// the journal's form the rows read back the same, with nothing skipped.
#include "FuzzCommon.h"
#include "store/JournalCsv.h"

namespace {

QString VerdictText(TJournalVerdict v)
{
    return v == TJournalVerdict::Right ? QStringLiteral("да") : v == TJournalVerdict::Wrong ? QStringLiteral("нет") : QString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Init();
    const TJournal journal = ParseJournal(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    QList<QStringList> table{JournalHeader()};
    for (const TJournalRow &r : journal.Rows) {
        FUZZ_CHECK(r.Number >= 1 && r.Seconds >= 0 && !r.File.isEmpty());
        table << QStringList{r.Date, r.Time, r.Pupil, r.List, r.File, QString::number(r.Number), r.Question,
                             r.Answer, VerdictText(r.Verdict), QString::number(r.Seconds), r.Outcome};
    }
    const TJournal again = ParseJournal(CsvTable(table));
    FUZZ_CHECK(again.Rows == journal.Rows);
    FUZZ_CHECK(again.SkippedRows == 0);
    return 0;
}
