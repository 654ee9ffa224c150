// Every reader of the list file over a file made from the input.
#include "FuzzCommon.h"
#include "store/VEdUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Init();
    const QString path = fuzz::WriteInput(QStringLiteral("list.vqe"), data, size);
    try {
        ReadFileHeader(path);
        if (!CheckFileFormat(path))
            return 0;
        TListInfo info;
        ReadListInfo(path, info);
    } catch (const EVelmoError &) {
        return 0;
    }
    int count = 0;
    try {
        count = GetQuestionCountOf(path);
    } catch (const EVelmoError &) {
    }
    TVQuery query;
    for (int n = 0; n < std::min(count, 64); ++n) {
        try {
            ReadQuestionFrom(path, n, query);
        } catch (const EVelmoError &) {
        }
    }
    try {
        TVQLst questions;
        LoadQuestionsFrom(path, questions);
    } catch (const EVelmoError &) {
    }
    return 0;
}
