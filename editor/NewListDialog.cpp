/*
 * Builds the fixed-size dialog that asks for a list's name and comment, with its widgets placed at
 * absolute coordinates; forExistingList retitles the same dialog to edit an existing list's
 * description. nameEdited runs on each change of the name: it cleans the text, enables the save
 * button only while the name does not break the Empty rule, and shows a red notice once the name
 * reaches its maximum length.
 */
#include "editor/NewListDialog.h"
#include "editor/FormUtils.h"
#include "store/ListStore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace {
constexpr int ClientWidth = 380;
constexpr int ClientHeight = 254;
constexpr int EditFontPixels = 12;
} // namespace

NewListDialog::NewListDialog(QWidget *parent) : QDialog(parent, fixedDialogFlags(true))
{
    setObjectName(QStringLiteral("NewListDialog"));
    setWindowTitle(QStringLiteral("Создание нового списка вопросов"));
    setFont(pixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFixedSize(ClientWidth, ClientHeight);

    const QFont editFont = pixelFont(QStringLiteral("Arial"), EditFontPixels);
    nameLabel = placeLabel(new QLabel(QStringLiteral("Название:"), this), "nameLabel", 8, 8);
    nameEdit = place(new QLineEdit(this), "nameEdit", 8, 24, 361, 23);
    nameEdit->setFont(editFont);
    nameLimitLabel = new QLabel(this);
    nameLimitLabel->setObjectName(QStringLiteral("nameLimitLabel"));
    nameLimitLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette limitPalette = nameLimitLabel->palette();
    limitPalette.setColor(QPalette::WindowText, Qt::red);
    nameLimitLabel->setPalette(limitPalette);
    nameLimitLabel->hide();
    commentLabel = placeLabel(new QLabel(QStringLiteral("Комментарий:"), this), "commentLabel", 8, 56);
    commentEdit = place(new MultiLineEdit(this), "commentEdit", 8, 72, 361, 121);
    commentEdit->setFont(editFont);
    commentEdit->setTabChangesFocus(true);
    saveButton = place(new QPushButton(QStringLiteral("Создать"), this), "saveButton", 165, 213, 89, 25);
    saveButton->setDefault(true);
    // Disabled while the name is still empty; nameEdited enables it.
    saveButton->setEnabled(false);
    cancelButton = place(new QPushButton(QStringLiteral("Отмена"), this), "cancelButton", 274, 213, 89, 25);
    // Not auto-default, so Enter keeps going to the save button even when Cancel has focus.
    cancelButton->setAutoDefault(false);

    setTabOrder(nameEdit, commentEdit);
    setTabOrder(commentEdit, saveButton);
    setTabOrder(saveButton, cancelButton);

    connect(nameEdit, &QLineEdit::textChanged, this, &NewListDialog::nameEdited);
    connect(saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Called last, since placing the limit notice needs nameEdit's and nameLabel's geometry.
    initialise();
}

void NewListDialog::initialise()
{
    nameEdit->setMaxLength(MaxListNameLength);
    commentEdit->m_maxLength = MaxListCommentLength;
    nameLimitLabel->setText(QStringLiteral("Не больше %1 символов").arg(MaxListNameLength));
    // Right-aligned to the edit's right edge, on the line of "Название:".
    const int width = nameLimitLabel->sizeHint().width();
    // With the edit at x 8 and width 361, right() is 368, so a notice of width w starts at 369 - w
    // and ends flush with the edit's right edge.
    nameLimitLabel->setGeometry(nameEdit->geometry().right() + 1 - width, nameLabel->y(), width, nameLabel->height());
}

void NewListDialog::forExistingList(const ListInfo &info)
{
    setObjectName(QStringLiteral("ChangeListDialog"));
    setWindowTitle(QStringLiteral("Изменение списка вопросов"));
    saveButton->setText(QStringLiteral("Сохранить"));
    // Setting the text emits textChanged, so nameEdited enables the save button for a valid
    // existing name.
    nameEdit->setText(info.name);
    commentEdit->setStoredText(info.comment);
}

void NewListDialog::nameEdited()
{
    if (makeStorable(nameEdit))
        return; // the handler ran again for the cleaned text
    saveButton->setEnabled(!breaks(listNameProblems(nameEdit->text()), Rule::Empty));
    // Shown at the limit itself, since setMaxLength stops any longer text.
    nameLimitLabel->setVisible(nameEdit->text().size() >= nameEdit->maxLength());
}
