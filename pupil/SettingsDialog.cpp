#include "pupil/SettingsDialog.h"
#include "pupil/MenuButton.h"
#include "pupil/WindowUtils.h"
#include <QCheckBox>
#include <QComboBox>
#include "pupil/ClassroomSettings.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The original controls fill the left 369 pixels; the classroom column follows.
constexpr QSize ClientSize(730, 280);
constexpr int ClassroomLeft = 369;
const QColor FaceColor(240, 255, 240);
const QStringList QCountItems = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("10")};
} // namespace

SettingsDialog::SettingsDialog(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("OptForm"));
    setWindowTitle(QStringLiteral("Настройки"));
    setFixedSize(ClientSize);
    CentreOnOwner(this);
    SetFaceColor(this, FaceColor);
    setFont(PixelFont(QStringLiteral("Tahoma"), 13));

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

    GBAfterWrong = MakeControl<TGroupBox>(this, "GBAfterWrong", QRect(ClassroomLeft, 16, 353, 73));
    GBAfterWrong->setTitle(QStringLiteral("После неверного ответа"));
    RBStopTask = MakeControl<QRadioButton>(GBAfterWrong, "RBStopTask", QRect(16, 24, 329, 17));
    RBStopTask->setText(QStringLiteral("закончить задание"));
    RBStopTask->setChecked(true);
    RBShowRight = MakeControl<QRadioButton>(GBAfterWrong, "RBShowRight", QRect(16, 46, 329, 17));
    RBShowRight->setText(QStringLiteral("показать верный ответ и продолжить"));

    GBPupilName = MakeControl<TGroupBox>(this, "GBPupilName", QRect(ClassroomLeft, 96, 353, 57));
    GBPupilName->setTitle(QStringLiteral("Имя ученика"));
    EdtPupilName = MakeControl<QLineEdit>(GBPupilName, "EdtPupilName", QRect(16, 22, 321, 24));
    EdtPupilName->setMaxLength(MaxPupilNameLength);
    SetBoxColor(EdtPupilName, Qt::white);

    GBReadAloud = MakeControl<TGroupBox>(this, "GBReadAloud", QRect(ClassroomLeft, 160, 353, 57));
    ChBReadAloud = MakeControl<QCheckBox>(GBReadAloud, "ChBReadAloud", QRect(16, 24, 329, 17));
    ChBReadAloud->setText(QStringLiteral("Читать вопросы вслух"));

    // Tab order is creation order: count, hide answers, repeat, OK, Cancel, then the
    // classroom column.
}
