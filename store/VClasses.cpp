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
    if (!FList)
        throw EListError(QStringLiteral("ListIndexError"));
    if (Index < 0 || Index >= FList->size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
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
