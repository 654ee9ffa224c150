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
    setObjectName(QStringLiteral("KndCmForm"));
    setWindowTitle(QStringLiteral("Комментарий"));
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight);

    MemoCmt = Place(new MultiLineEdit(this), "MemoCmt", 8, 8, 364, 153);
    MemoCmt->setFont(PixelFont(QStringLiteral("Arial"), MemoFontPixels));
    MemoCmt->setReadOnly(true);
    MemoCmt->setFocusPolicy(Qt::NoFocus);
    BtnEdit = Place(new QPushButton(QStringLiteral("Изменить..."), this), "BtnEdit", 8, 170, 107, 25);
    BtnEdit->setToolTip(QStringLiteral("Изменить название и комментарий списка"));
    BtnEdit->setAutoDefault(false);
    BtnOK = Place(new QPushButton(QStringLiteral("Закрыть"), this), "BtnOK", 265, 170, 107, 25);
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void ListCommentDialog::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        accept();
    else
        QDialog::keyPressEvent(event);
}
