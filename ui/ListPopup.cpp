#include "ui/ListPopup.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyledItemDelegate>

namespace {

// Items of a fixed height, drawn as plain list items rather than as menu entries.
class ListItemDelegate : public QStyledItemDelegate
{
public:
    ListItemDelegate(int itemHeight, QObject *parent) : QStyledItemDelegate(parent), m_itemHeight(itemHeight) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_itemHeight};
    }

private:
    int m_itemHeight;
};

} // namespace

void setListPopup(QComboBox *box, int itemHeight)
{
    if (itemHeight <= 0)
        itemHeight = box->fontMetrics().height();
    // A box given a new height drops the delegate it was given before.
    QAbstractItemDelegate *old = box->itemDelegate();
    box->setItemDelegate(new ListItemDelegate(itemHeight, box));
    if (dynamic_cast<ListItemDelegate *>(old))
        delete old;
    // The style would give the open list the grey of a menu; it takes the box's colours.
    QAbstractItemView *view = box->view();
    QPalette palette = view->palette();
    for (const QPalette::ColorRole Role : {QPalette::Base, QPalette::Window})
        palette.setColor(Role, box->palette().color(QPalette::Base));
    palette.setColor(QPalette::Text, box->palette().color(QPalette::Text));
    view->setPalette(palette);
}
