#include "pupil/Controls.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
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

TSpeedButton::TSpeedButton(QWidget *Parent) : QToolButton(Parent)
{
    setAutoRaise(true); // flat
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetCaptionColor(const QColor &Color)
{
    // The disabled group is left to the style, which greys the caption.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, Color);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, Color);
    setPalette(palette);
}

bool TSpeedButton::event(QEvent *Event)
{
    // Qt shows hints of disabled widgets too; a disabled Windows control shows none.
    if (Event->type() == QEvent::ToolTip && !isEnabled()) {
        Event->ignore();
        return true;
    }
    return QToolButton::event(Event);
}

void SetListPopup(QComboBox *Box, int ItemHeight)
{
    if (ItemHeight <= 0)
        ItemHeight = Box->fontMetrics().height();
    Box->setItemDelegate(new TListItemDelegate(ItemHeight, Box));
    // The style would give the open list the grey of a menu; it takes the box's colours.
    QAbstractItemView *view = Box->view();
    QPalette palette = view->palette();
    for (const QPalette::ColorRole Role : {QPalette::Base, QPalette::Window})
        palette.setColor(Role, Box->palette().color(QPalette::Base));
    palette.setColor(QPalette::Text, Box->palette().color(QPalette::Text));
    view->setPalette(palette);
}
