/*
 * Builds the fixed-size settings dialog with absolutely placed controls: a question-count combo
 * box and two check boxes, each in its own group box, plus accept and cancel buttons. The dialog
 * holds no state beyond its controls. Its owner fills them in before showing it and reads them
 * back once it is accepted.
 */
#include "pupil/OptFrm.h"
#include "pupil/Controls.h"
#include "pupil/FormUtils.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace {
// Every control rectangle below is absolute and must fit inside this fixed client size.
constexpr QSize ClientSize(369, 280);
const QColor FaceColor(240, 255, 240);
const QStringList QCountItems = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("10")};
} // namespace

// CustomizeWindowHint with only these hints gives a title bar with a system menu and a close
// button, but no minimise or maximise buttons.
TOptForm::TOptForm(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("OptForm"));
    setWindowTitle(QStringLiteral("Настройки"));
    setFixedSize(ClientSize);
    // Centring comes after setFixedSize, so the final size is the one centred on the owner.
    CentreOnOwner(this);
    SetFaceColor(this, FaceColor);
    setFont(PixelFont(QStringLiteral("Tahoma"), 13));

    // A child's rectangle is relative to its parent: the combo box at (16, 24) lies inside the
    // group box, not the dialog.
    GBQCount = MakeControl<TGroupBox>(this, "GBQCount", QRect(8, 16, 353, 65));
    GBQCount->setTitle(QStringLiteral("Кол-во вопросов в задании"));
    CBQCount = MakeControl<QComboBox>(GBQCount, "CBQCount", QRect(16, 24, 321, 24));
    CBQCount->setFont(PixelFont(QStringLiteral("Verdana"), 13));
    CBQCount->addItems(QCountItems);
    SetBoxColor(CBQCount, Qt::white);
    SetListPopup(CBQCount); // items as high as a line of its font

    GBHideAw = MakeControl<TGroupBox>(this, "GBHideAw", QRect(8, 96, 353, 57));
    ChBHideAw = MakeControl<QCheckBox>(GBHideAw, "ChBHideAw", QRect(16, 24, 241, 17));
    ChBHideAw->setText(QStringLiteral("Скрывать варианты ответов"));

    GBWrQRpt = MakeControl<TGroupBox>(this, "GBWrQRpt", QRect(8, 160, 353, 57));
    ChBWrQRpt = MakeControl<QCheckBox>(GBWrQRpt, "ChBWrQRpt", QRect(16, 24, 329, 17));
    ChBWrQRpt->setText(QStringLiteral("Повторить вопрос в случае неправильного ответа"));

    BtnOK = MakeControl<QPushButton>(this, "BtnOK", QRect(170, 239, 89, 25));
    BtnOK->setText(QStringLiteral("Принять"));
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    BtnCancel = MakeControl<QPushButton>(this, "BtnCancel", QRect(274, 239, 89, 25));
    BtnCancel->setText(QStringLiteral("Отмена"));
    // Left auto-default: Enter on the focused button cancels rather than accepting.
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well

    // Tab order is creation order: count, hide answers, repeat, OK, Cancel.
}
