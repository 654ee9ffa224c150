#include "editor/ListCommentDialog.h"
#include "editor/FormUtils.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {
constexpr int ClientWidth = 380;
constexpr int ClientHeight = 208;
constexpr int MemoFontPixels = 12;
} // namespace

ListCommentDialog::ListCommentDialog(QWidget *parent) : QDialog(parent, FixedDialogFlags(false))
{
    setObjectName(QStringLiteral("ListCommentDialog"));
    setWindowTitle(QStringLiteral("Комментарий"));
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight);

    commentView = Place(new MultiLineEdit(this), "commentView", 8, 8, 364, 153);
    commentView->setFont(PixelFont(QStringLiteral("Arial"), MemoFontPixels));
    commentView->setReadOnly(true);
    commentView->setFocusPolicy(Qt::NoFocus);
    editButton = Place(new QPushButton(QStringLiteral("Изменить..."), this), "editButton", 8, 170, 107, 25);
    editButton->setToolTip(QStringLiteral("Изменить название и комментарий списка"));
    editButton->setAutoDefault(false);
    closeButton = Place(new QPushButton(QStringLiteral("Закрыть"), this), "closeButton", 265, 170, 107, 25);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void ListCommentDialog::handleKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        accept();
    else
        QDialog::keyPressEvent(event);
}
