/*
 * Builds the settings dialog in a fixed-size window, with every control at a fixed pixel
 * rectangle. Each setting's control sits inside a group box, and its rectangle is relative to that
 * box. The left column holds the question count, hiding answers and repeating wrong ones, with OK
 * and Cancel below. The right column, from ClassroomLeft, holds the choice after a wrong answer,
 * the pupil's name, reading aloud, question choice and contrast. The constructor sets only
 * defaults: the combos' first items and stopTaskRadio checked. OK and Cancel just close the dialog
 * through accept and reject.
 */
#include "pupil/SettingsDialog.h"
#include "pupil/MenuButton.h"
#include "ui/SceneAccessible.h"
#include "ui/WindowLayout.h"
#include <QCheckBox>
#include <QComboBox>
#include "pupil/ClassroomSettings.h"
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The original controls fill the left 369 pixels; the classroom column follows.
constexpr QSize ClientSize(730, 334); // the classroom column reaches below the buttons
// This is the left boxes' x of 8, plus their width of 353, plus the same 8 again. The right boxes
// then end at 722, which leaves the same 8-pixel margin inside the width of 730.
constexpr int ClassroomLeft = 369;
const QColor FaceColor(240, 255, 240);
// The combo holds these counts as text, so its index is not the count: index 3 is "5".
const QStringList QuestionCountItems = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("10")};
} // namespace

SettingsDialog::SettingsDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Настройки"));
    // Every control is placed at absolute pixels, so the window cannot be resized around them.
    setFixedSize(ClientSize);
    centreOnOwner(this);
    setBackground(this, FaceColor);
    setFont(pixelFont(QStringLiteral("Tahoma"), 13));

    // y 16 and height 65 here, then 96, 160 and so on below. The combo at y 24 sits inside the
    // box, under its title.
    questionCountBox = makeControl<GroupBox>(this, "questionCountBox", QRect(8, 16, 353, 65));
    questionCountBox->setTitle(QStringLiteral("Кол-во вопросов в задании"));
    questionCountCombo = makeControl<QComboBox>(questionCountBox, "questionCountCombo", QRect(16, 24, 321, 24));
    questionCountCombo->setFont(pixelFont(QStringLiteral("Verdana"), 13));
    questionCountCombo->addItems(QuestionCountItems);
    // The combo has no text of its own, so the box's title is what names it.
    labelForScreenReaders(questionCountCombo, questionCountBox->title());
    setBoxColor(questionCountCombo, Qt::white);
    setListPopup(questionCountCombo); // items as high as a line of its font

    // This box and the next have no title; the check box's own text names the setting.
    hideAnswersBox = makeControl<GroupBox>(this, "hideAnswersBox", QRect(8, 96, 353, 57));
    hideAnswersCheck = makeControl<QCheckBox>(hideAnswersBox, "hideAnswersCheck", QRect(16, 24, 241, 17));
    hideAnswersCheck->setText(QStringLiteral("Скрывать варианты ответов"));

    repeatWrongBox = makeControl<GroupBox>(this, "repeatWrongBox", QRect(8, 160, 353, 57));
    repeatWrongCheck = makeControl<QCheckBox>(repeatWrongBox, "repeatWrongCheck", QRect(16, 24, 329, 17));
    repeatWrongCheck->setText(QStringLiteral("Повторить вопрос в случае неправильного ответа"));

    okButton = makeControl<QPushButton>(this, "okButton", QRect(170, 239, 89, 25));
    okButton->setText(QStringLiteral("Принять"));
    // As the default button, OK accepts when Enter is pressed in a control that does not use Enter
    // itself.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    cancelButton = makeControl<QPushButton>(this, "cancelButton", QRect(274, 239, 89, 25));
    cancelButton->setText(QStringLiteral("Отмена"));
    // Left auto-default: Enter on the focused button cancels rather than accepting.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well

    afterWrongBox = makeControl<GroupBox>(this, "afterWrongBox", QRect(ClassroomLeft, 16, 353, 73));
    afterWrongBox->setTitle(QStringLiteral("После неверного ответа"));
    stopTaskRadio = makeControl<QRadioButton>(afterWrongBox, "stopTaskRadio", QRect(16, 24, 329, 17));
    stopTaskRadio->setText(QStringLiteral("закончить задание"));
    // Both radio buttons share afterWrongBox as their parent, so Qt's auto-exclusivity lets only
    // one be checked. Ending the task is the starting choice.
    stopTaskRadio->setChecked(true);
    showRightRadio = makeControl<QRadioButton>(afterWrongBox, "showRightRadio", QRect(16, 46, 329, 17));
    showRightRadio->setText(QStringLiteral("показать верный ответ и продолжить"));

    pupilNameBox = makeControl<GroupBox>(this, "pupilNameBox", QRect(ClassroomLeft, 96, 353, 57));
    pupilNameBox->setTitle(QStringLiteral("Имя ученика"));
    pupilNameEdit = makeControl<QLineEdit>(pupilNameBox, "pupilNameEdit", QRect(16, 22, 321, 24));
    // The limit from ClassroomSettings.h stops typing beyond the longest name allowed.
    pupilNameEdit->setMaxLength(MaxPupilNameLength);
    setBoxColor(pupilNameEdit, Qt::white);

    readAloudBox = makeControl<GroupBox>(this, "readAloudBox", QRect(ClassroomLeft, 160, 353, 57));
    readAloudCheck = makeControl<QCheckBox>(readAloudBox, "readAloudCheck", QRect(16, 24, 329, 17));
    readAloudCheck->setText(QStringLiteral("Читать вопросы вслух"));

    // Beside the buttons, where the column has room for one line.
    questionChoiceBox = makeControl<GroupBox>(this, "questionChoiceBox", QRect(ClassroomLeft, 224, 353, 49));
    questionChoiceBox->setTitle(QStringLiteral("Выбор вопросов"));
    questionChoiceCombo = makeControl<QComboBox>(questionChoiceBox, "questionChoiceCombo", QRect(16, 18, 321, 24));
    // The items' order matters: the index read from this combo picks the way questions are chosen.
    questionChoiceCombo->addItems({QStringLiteral("случайно"), QStringLiteral("чаще те, в которых ошибается ученик")});
    setBoxColor(questionChoiceCombo, Qt::white);
    setListPopup(questionChoiceCombo);

    // This box ends at y 325 (280 + 45), inside the window's height of 334. The box above ends at
    // 273 (224 + 49).
    contrastBox = makeControl<GroupBox>(this, "contrastBox", QRect(ClassroomLeft, 280, 353, 45));
    highContrastCheck = makeControl<QCheckBox>(contrastBox, "highContrastCheck", QRect(16, 16, 329, 17));
    highContrastCheck->setText(QStringLiteral("Высокая контрастность"));

    // Tab order follows the screen: the settings of the left column, those of the
    // right one, then OK and Cancel.
    const QList<QWidget *> tabOrder = {questionCountCombo, hideAnswersCheck, repeatWrongCheck, stopTaskRadio, showRightRadio,
                                       pupilNameEdit, readAloudCheck, questionChoiceCombo, highContrastCheck, okButton, cancelButton};
    // Each widget is chained to the next. Eleven widgets make ten calls, the last one linking
    // okButton to cancelButton.
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
}
