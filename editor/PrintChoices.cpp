/*
 * Builds the print-options strip and keeps the controls and m_settings in step. A change to any
 * control runs readControls, which copies every control into m_settings. It then calls
 * updateControls, which writes the adjusted values back into the controls with their signals
 * blocked, and finally emits changed(). The combo and the random count show effective() rather
 * than m_settings. So the combo falls back to «все вопросы» while nothing is selected, and the
 * count is capped at the list's size.
 */
#include "editor/PrintChoices.h"
#include "editor/FormUtils.h"
#include "worksheet/Worksheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <algorithm>

namespace {
// The places of the choices in questionsCombo.
constexpr int AllItem = 0;
constexpr int SelectedItem = 1;
constexpr int RandomItem = 2;
} // namespace

PrintChoices::PrintChoices(const PrintSettings &settings, int selectedCount, int questionCount, QWidget *parent)
    : QFrame(parent), m_settings(settings), m_selectedCount(selectedCount), m_questionCount(questionCount)
{
    setObjectName(QStringLiteral("PrintChoices"));
    setFont(pixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setFrameShape(QFrame::StyledPanel);

    auto *questionsLabel = new QLabel(QStringLiteral("Печатать:"), this);
    questionsCombo = new QComboBox(this);
    questionsCombo->setObjectName(QStringLiteral("questionsCombo"));
    questionsCombo->addItem(QStringLiteral("все вопросы"));
    questionsCombo->addItem(selectedCount > 0 ? QStringLiteral("выбранные в «Все вопросы» (%1)").arg(selectedCount)
                                              : QStringLiteral("выбранные в «Все вопросы» (нет выбранных)"));
    questionsCombo->addItem(QStringLiteral("случайные"));
    questionsCombo->setToolTip(QStringLiteral("Какие вопросы списка напечатать"));
    // Disabling the model item stops the user from picking that choice. A QComboBox's default
    // model is a QStandardItemModel, so the cast finds it.
    if (selectedCount == 0)
        qobject_cast<QStandardItemModel *>(questionsCombo->model())->item(SelectedItem)->setEnabled(false);
    questionsLabel->setBuddy(questionsCombo);

    randomSpin = new QSpinBox(this);
    randomSpin->setObjectName(QStringLiteral("randomSpin"));
    // The upper bound is at least 1, so the range stays valid for an empty list; a list of 25
    // questions allows 1 to 25.
    randomSpin->setRange(1, std::max(1, questionCount));
    randomSpin->setSuffix(QStringLiteral(" шт."));
    randomSpin->setToolTip(QStringLiteral("Сколько вопросов выбрать случайно"));

    auto *variantsLabel = new QLabel(QStringLiteral("Вариантов:"), this);
    variantsSpin = new QSpinBox(this);
    variantsSpin->setObjectName(QStringLiteral("variantsSpin"));
    variantsSpin->setRange(1, MaxWorksheetVariants);
    variantsSpin->setToolTip(QStringLiteral("Сколько вариантов с ответами в разном порядке, у каждого свой ключ"));
    variantsLabel->setBuddy(variantsSpin);

    shuffleCheck = new QCheckBox(QStringLiteral("Перемешать вопросы"), this);
    shuffleCheck->setObjectName(QStringLiteral("shuffleCheck"));
    shuffleCheck->setToolTip(QStringLiteral("Вопросы в каждом варианте в своём порядке"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    row->addWidget(questionsLabel);
    row->addWidget(questionsCombo);
    row->addWidget(randomSpin);
    row->addSpacing(16);
    row->addWidget(variantsLabel);
    row->addWidget(variantsSpin);
    row->addSpacing(16);
    row->addWidget(shuffleCheck);
    row->addStretch(1);

    // The first values come from effective(). A saved Selected with no selection shows as «все
    // вопросы», and a saved count of 30 on a 12-question list shows 12.
    updateControls();
    connect(questionsCombo, &QComboBox::currentIndexChanged, this, &PrintChoices::readControls);
    connect(randomSpin, &QSpinBox::valueChanged, this, &PrintChoices::readControls);
    connect(variantsSpin, &QSpinBox::valueChanged, this, &PrintChoices::readControls);
    connect(shuffleCheck, &QCheckBox::toggled, this, &PrintChoices::readControls);
}

// Derives the printed choices without touching m_settings. For example, randomCount 10 on a
// 4-question list gives min(10, 4) = 4, and on an empty list max(1, 0) brings it to 1.
PrintSettings PrintChoices::effective() const
{
    PrintSettings settings = m_settings;
    if (settings.questions == PrintSettings::Questions::Selected && m_selectedCount == 0)
        settings.questions = PrintSettings::Questions::All;
    settings.randomCount = std::min(settings.randomCount, std::max(1, m_questionCount));
    return settings;
}

void PrintChoices::readControls()
{
    // Any index other than 1 or 2, including -1 for no current item, maps to All.
    const int item = questionsCombo->currentIndex();
    m_settings.questions = item == SelectedItem ? PrintSettings::Questions::Selected
                           : item == RandomItem ? PrintSettings::Questions::Random
                                                : PrintSettings::Questions::All;
    m_settings.randomCount = randomSpin->value();
    m_settings.variants = variantsSpin->value();
    m_settings.shuffleQuestions = shuffleCheck->isChecked();
    // Writes the effective values back before listeners hear of the change, so a disabled spin or
    // a clamped count shows what will really be printed.
    updateControls();
    Q_EMIT changed();
}

void PrintChoices::updateControls()
{
    const PrintSettings shown = effective();
    // Without the blockers, each setter below would call readControls again and feed the adjusted
    // values back into m_settings.
    const QSignalBlocker comboBlocker(questionsCombo), randomBlocker(randomSpin), variantsBlocker(variantsSpin),
        shuffleBlocker(shuffleCheck);
    questionsCombo->setCurrentIndex(shown.questions == PrintSettings::Questions::Selected ? SelectedItem
                                    : shown.questions == PrintSettings::Questions::Random ? RandomItem
                                                                                           : AllItem);
    randomSpin->setValue(shown.randomCount);
    // The count only matters when questions are drawn at random, so the spin is enabled just then.
    randomSpin->setEnabled(shown.questions == PrintSettings::Questions::Random);
    // Variants and shuffling need no adjustment, so they come straight from m_settings.
    variantsSpin->setValue(m_settings.variants);
    shuffleCheck->setChecked(m_settings.shuffleQuestions);
}
