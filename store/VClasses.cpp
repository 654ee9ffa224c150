#include "store/VClasses.h"

TVQuery::TVQuery() : FOwner(nullptr) {}

TVQuery::TVQuery(TVQLst *AOwner) : FOwner(AOwner)
{
    if (FOwner)
        FOwner->Add(this);
}

TVQuery::~TVQuery()
{
    if (FOwner)
        FOwner->Remove(this);
}

TVQLst::~TVQLst()
{
    Clear();
}

void TVQLst::Add(TVQuery *Query)
{
    if (!FList)
        FList = std::make_unique<QList<TVQuery *>>();
    FList->append(Query);
}

int TVQLst::Count() const
{
    return FList ? int(FList->size()) : 0;
}

TVQuery *TVQLst::Items(int Index) const
{
    // Both can only come from a fault of the program, yet they may reach the
    // last-resort error box, so they are worded for the user.
    if (!FList)
        throw EListError(QStringLiteral("Нет вопроса с номером %1: список вопросов пуст.").arg(Index));
    if (Index < 0 || Index >= FList->size())
        throw EListError(
            QStringLiteral("Нет вопроса с номером %1: вопросов в списке %2.").arg(Index).arg(FList->size()));
    return FList->at(Index);
}

void TVQLst::Remove(TVQuery *Query)
{
    if (!FList)
        return;
    FList->removeOne(Query);
    if (FList->isEmpty())
        FList.reset();
}

void TVQLst::Delete(int Index)
{
    delete Items(Index); // the destructor takes it out of the list
}

void TVQLst::Clear()
{
    while (Count() > 0)
        delete Items(Count() - 1);
}
