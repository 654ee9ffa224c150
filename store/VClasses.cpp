/*
 * Gives checked access to a list's questions and compares questions, with pictures matched by
 * pixels across formats.
 */
#include "store/VClasses.h"

namespace {

void CheckIndex(const QList<TVQuery> &Queries, qsizetype Index)
{
    if (Index < 0 || Index >= Queries.size())
        throw EVelmoError::noSuchQuestion(Index, Queries.size());
}

} // namespace

const TVQuery &QueryAt(const QList<TVQuery> &Queries, qsizetype Index)
{
    CheckIndex(Queries, Index);
    return Queries.at(Index);
}

TVQuery &QueryAt(QList<TVQuery> &Queries, qsizetype Index)
{
    CheckIndex(Queries, Index);
    return Queries[Index];
}

namespace {

bool SamePicture(const QImage &A, const QImage &B)
{
    // With equal formats or a null image, QImage's own comparison decides; otherwise sizes are
    // checked before either image is converted to RGB32.
    if (A.format() == B.format() || A.isNull() || B.isNull())
        return A == B;
    return A.size() == B.size() && A.convertToFormat(QImage::Format_RGB32) == B.convertToFormat(QImage::Format_RGB32);
}

} // namespace

bool TVQuery::operator==(const TVQuery &Other) const
{
    return Text == Other.Text && DefPicture == Other.DefPicture && SamePicture(Picture, Other.Picture)
        && Answers == Other.Answers;
}
