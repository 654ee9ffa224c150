#include "ui/ListPopup.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyledItemDelegate>

namespace {

// Items of a fixed height, drawn as plain list items rather than as menu entries.
class TListItemDelegate : public QStyledItemDelegate
{
public:
    TListItemDelegate(int ItemHeight, QObject *Parent) : QStyledItemDelegate(Parent), FItemHeight(ItemHeight) {}

    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        return {QStyledItemDelegate::sizeHint(Option, Index).width(), FItemHeight};
    }

private:
    int FItemHeight;
};

} // namespace

void SetListPopup(QComboBox *Box, int ItemHeight)
{
    if (ItemHeight <= 0)
        ItemHeight = Box->fontMetrics().height();
    // A box given a new height drops the delegate it was given before.
    QAbstractItemDelegate *Old = Box->itemDelegate();
    Box->setItemDelegate(new TListItemDelegate(ItemHeight, Box));
    if (dynamic_cast<TListItemDelegate *>(Old))
        delete Old;
    // The style would give the open list the grey of a menu; it takes the box's colours.
    QAbstractItemView *View = Box->view();
    QPalette Palette = View->palette();
    for (const QPalette::ColorRole Role : {QPalette::Base, QPalette::Window})
        Palette.setColor(Role, Box->palette().color(QPalette::Base));
    Palette.setColor(QPalette::Text, Box->palette().color(QPalette::Text));
    View->setPalette(Palette);
}
