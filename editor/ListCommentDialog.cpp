/*
 * A fixed-size dialog showing a list's comment read-only in a memo, with an edit button the caller
 * connects and a close button that accepts; Escape accepts too.
 */
#include "editor/ListCommentDialog.h"
#include "editor/FormUtils.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {
// The controls sit at fixed coordinates in this client area: both margins are 8 px, since the
// close button ends at 265 + 107 = 372.
constexpr int ClientWidth = 380;
constexpr int ClientHeight = 208;
constexpr int CommentFontPixels = 12;
} // namespace

ListCommentDialog::ListCommentDialog(QWidget *parent) : QDialog(parent, fixedDialogFlags(false))
{
    setObjectName(QStringLiteral("ListCommentDialog"));
    setWindowTitle(QStringLiteral("Комментарий"));
    setFont(pixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight);

    commentView = place(new MultiLineEdit(this), "commentView", 8, 8, 364, 153);
    commentView->setFont(pixelFont(QStringLiteral("Arial"), CommentFontPixels));
    commentView->setReadOnly(true);
    // Without focus on the memo, Enter goes to the default close button.
    commentView->setFocusPolicy(Qt::NoFocus);
    editButton = place(new QPushButton(QStringLiteral("Изменить..."), this), "editButton", 8, 170, 107, 25);
    editButton->setToolTip(QStringLiteral("Изменить название и комментарий списка"));
    editButton->setAutoDefault(false);
    closeButton = place(new QPushButton(QStringLiteral("Закрыть"), this), "closeButton", 265, 170, 107, 25);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void ListCommentDialog::handleKey(QKeyEvent *event)
{
    // Escape gives the same Accepted result as the close button, where QDialog would reject.
    if (event->key() == Qt::Key_Escape)
        accept();
    else
        QDialog::keyPressEvent(event);
}
