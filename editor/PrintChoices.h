#pragma once
#include "editor/PrintSettings.h"
#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// The strip below the print preview: which questions are printed (all, those
// selected in «Все вопросы», or some drawn at random), how many variants, and
// whether each variant asks its questions in an order of its own.
class PrintChoices : public QFrame
{
    Q_OBJECT
public:
    // selectedCount: how many questions «Все вопросы» had selected; 0 leaves that
    // choice out of reach. questionCount: the list's questions, the most drawn.
    PrintChoices(const PrintSettings &settings, int selectedCount, int questionCount, QWidget *parent = nullptr);

    // The choices as set, Selected kept even while there is no selection.
    PrintSettings settings() const { return m_settings; }
    // What is printed now: Selected stands for All while nothing is selected, and
    // no more are drawn than the list has.
    PrintSettings effective() const;

    QComboBox *questionsCombo;
    QSpinBox *randomSpin;
    QSpinBox *variantsSpin;
    QCheckBox *shuffleCheck;

Q_SIGNALS:
    void changed();

private:
    void readControls();
    void updateControls();

    PrintSettings m_settings;
    int m_selectedCount;
    int m_questionCount;
};
