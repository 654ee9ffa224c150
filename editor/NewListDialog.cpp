#include "editor/NewListDialog.h"
#include "editor/FormUtils.h"
#include "store/VEdUtils.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace {
constexpr int ClientWidth = 380;
constexpr int ClientHeight = 254;
constexpr int EditFontPixels = 12;
} // namespace

NewListDialog::NewListDialog(QWidget *parent) : QDialog(parent, FixedDialogFlags(true))
{
    setObjectName(QStringLiteral("NKindForm"));
    setWindowTitle(QStringLiteral("Создание нового списка вопросов"));
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight);

    const QFont editFont = PixelFont(QStringLiteral("Arial"), EditFontPixels);
    Lbl1 = PlaceLabel(new QLabel(QStringLiteral("Название:"), this), "Lbl1", 8, 8);
    EdtKind = Place(new QLineEdit(this), "EdtKind", 8, 24, 361, 23);
    EdtKind->setFont(editFont);
    LblKindLimit = new QLabel(this);
    LblKindLimit->setObjectName(QStringLiteral("LblKindLimit"));
    LblKindLimit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette limitPalette = LblKindLimit->palette();
    limitPalette.setColor(QPalette::WindowText, Qt::red);
    LblKindLimit->setPalette(limitPalette);
    LblKindLimit->hide();
    Lbl2 = PlaceLabel(new QLabel(QStringLiteral("Комментарий:"), this), "Lbl2", 8, 56);
    MemoCmt = Place(new MultiLineEdit(this), "MemoCmt", 8, 72, 361, 121);
    MemoCmt->setFont(editFont);
    MemoCmt->setTabChangesFocus(true);
    BtnOK = Place(new QPushButton(QStringLiteral("Создать"), this), "BtnOK", 165, 213, 89, 25);
    BtnOK->setDefault(true);
    BtnOK->setEnabled(false);
    BtnCancel = Place(new QPushButton(QStringLiteral("Отмена"), this), "BtnCancel", 274, 213, 89, 25);
    BtnCancel->setAutoDefault(false);

    setTabOrder(EdtKind, MemoCmt);
    setTabOrder(MemoCmt, BtnOK);
    setTabOrder(BtnOK, BtnCancel);

    connect(EdtKind, &QLineEdit::textChanged, this, &NewListDialog::EdtKindChange);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void NewListDialog::FormCreate()
{
    EdtKind->setMaxLength(MaxListNameLength);
    MemoCmt->MaxLength = MaxListCommentLength;
    LblKindLimit->setText(QStringLiteral("Не больше %1 символов").arg(MaxListNameLength));
    // Right-aligned to the edit's right edge, on the line of "Название:".
    const int width = LblKindLimit->sizeHint().width();
    LblKindLimit->setGeometry(EdtKind->geometry().right() + 1 - width, Lbl1->y(), width, Lbl1->height());
}

void NewListDialog::ForExistingList(const TListInfo &Info)
{
    setObjectName(QStringLiteral("NKindFormChange"));
    setWindowTitle(QStringLiteral("Изменение списка вопросов"));
    BtnOK->setText(QStringLiteral("Сохранить"));
    EdtKind->setText(Info.Name);
    MemoCmt->SetText(Info.Comment);
}

void NewListDialog::EdtKindChange()
{
    if (MakeStorable(EdtKind))
        return; // the handler ran again for the cleaned text
    BtnOK->setEnabled(!Breaks(ListNameProblems(EdtKind->text()), TRule::Empty));
    LblKindLimit->setVisible(EdtKind->text().size() >= EdtKind->maxLength());
}
