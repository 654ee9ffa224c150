/*
 * Asks who is playing: each roster name becomes a fixed-size button in a grid that scrolls, and a
 * name typed in after «Другой ученик» can be used instead. Every path ends in choose(), which
 * keeps the name and accepts the dialog, or ignores it when it is empty.
 */
#include "pupil/WhoPlaysDialog.h"
#include "pupil/ClassroomSettings.h"
#include "ui/WindowLayout.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int Columns = 3;
constexpr int NameButtonWidth = 200;
constexpr int NameButtonHeight = 52;
const QColor Background(206, 231, 255); // the play area's sky
} // namespace

WhoPlaysDialog::WhoPlaysDialog(const QStringList &names, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("WhoPlaysDialog"));
    setWindowTitle(QStringLiteral("Вельмо"));
    setBackground(this, Background);
    setFont(pixelFont(QStringLiteral("Tahoma"), 13));

    auto *question = new QLabel(QStringLiteral("Кто играет?"), this);
    question->setObjectName(QStringLiteral("whoPlaysLabel"));
    question->setFont(pixelFont(QStringLiteral("Tahoma"), 28, true));
    question->setAlignment(Qt::AlignCenter);

    auto *grid = new QWidget;
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setSpacing(10);
    const QFont nameFont = pixelFont(QStringLiteral("Tahoma"), 18, true);
    // Name i goes to row i / Columns and column i % Columns, so with 3 columns the fifth name (i =
    // 4) lands in row 1, column 1.
    for (int i = 0; i < names.size(); ++i) {
        auto *button = new QPushButton(names[i], grid);
        button->setObjectName(QStringLiteral("pupilButton%1").arg(i));
        button->setFont(nameFont);
        button->setFixedSize(NameButtonWidth, NameButtonHeight);
        button->setToolTip(names[i]);
        // A long name is shortened on its button, whole in its hint.
        button->setText(QFontMetrics(nameFont).elidedText(names[i], Qt::ElideRight, NameButtonWidth - 16));
        // The lambda keeps the full name, so a name shortened on its button still reaches choose()
        // whole.
        connect(button, &QPushButton::clicked, this, [this, name = names[i]] { choose(name); });
        gridLayout->addWidget(button, i / Columns, i % Columns);
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pupilNames"));
    scroll->setWidget(grid);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both are left unfilled so the dialog's sky colour shows between the buttons.
    grid->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // The number of rows is rounded up and capped at 6. For example, 7 names give (7 + 2) / 3 = 3
    // rows and a height of 3 * 62 + 20 = 206 pixels; a longer roster scrolls vertically.
    const int rows = std::min<int>((int(names.size()) + Columns - 1) / Columns, 6);
    scroll->setFixedSize(Columns * (NameButtonWidth + 10) + 30, rows * (NameButtonHeight + 10) + 20);

    m_otherButton = new QPushButton(QStringLiteral("Другой ученик"), this);
    m_otherButton->setObjectName(QStringLiteral("otherPupilButton"));
    m_otherButton->setFont(nameFont);
    m_otherButton->setMinimumHeight(NameButtonHeight - 8);
    m_otherEdit = new QLineEdit(this);
    m_otherEdit->setObjectName(QStringLiteral("otherPupilEdit"));
    m_otherEdit->setFont(nameFont);
    m_otherEdit->setMaxLength(MaxPupilNameLength);
    m_otherEdit->setPlaceholderText(QStringLiteral("Имя и фамилия"));
    m_otherEdit->hide();
    m_otherDone = new QPushButton(QStringLiteral("Играть"), this);
    m_otherDone->setObjectName(QStringLiteral("otherPupilDone"));
    m_otherDone->setFont(nameFont);
    m_otherDone->hide();
    connect(m_otherButton, &QPushButton::clicked, this, &WhoPlaysDialog::otherPupil);
    // The typed text passes through cleanPupilName first; if that leaves it empty, choose()
    // ignores it and the dialog stays open.
    connect(m_otherDone, &QPushButton::clicked, this, [this] { choose(cleanPupilName(m_otherEdit->text())); });
    // Pressing Enter in the edit box works the same as clicking «Играть».
    connect(m_otherEdit, &QLineEdit::returnPressed, m_otherDone, &QPushButton::click);

    auto *other = new QHBoxLayout;
    other->addWidget(m_otherButton);
    other->addWidget(m_otherEdit, 1);
    other->addWidget(m_otherDone);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(question);
    layout->addWidget(scroll, 0, Qt::AlignHCenter);
    layout->addLayout(other);
}

void WhoPlaysDialog::choose(const QString &name)
{
    // An empty name never closes the dialog, so chosenName() is empty only if the dialog was
    // closed another way.
    if (name.isEmpty())
        return;
    m_chosen = name;
    accept();
}

void WhoPlaysDialog::otherPupil()
{
    // The swap goes one way only: once the edit box is shown, nothing brings back «Другой ученик».
    m_otherButton->hide();
    m_otherEdit->show();
    m_otherDone->show();
    m_otherEdit->setFocus();
}
