#include "editor/TextReportDialog.h"
#include "editor/FormUtils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Room for a message line of some eighty characters; the window may be made bigger.
constexpr int MinClientWidth = 560;
constexpr int MinClientHeight = 300;
constexpr int MemoFontPixels = 12;
} // namespace

TextReportDialog::TextReportDialog(const QString &Summary, const QStringList &Lines, QWidget *parent,
                                 const QString &Title)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TextReportForm"));
    setWindowTitle(Title);
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setMinimumSize(MinClientWidth, MinClientHeight);
    resize(MinClientWidth, MinClientHeight);

    LblSummary = new QLabel(Summary, this);
    LblSummary->setObjectName(QStringLiteral("LblSummary"));
    LblSummary->setWordWrap(true);
    LblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    MemoReport = new QPlainTextEdit(this);
    MemoReport->setObjectName(QStringLiteral("MemoReport"));
    MemoReport->setFont(PixelFont(QStringLiteral("Arial"), MemoFontPixels));
    MemoReport->setReadOnly(true);
    // Read-only, yet the keyboard selects in it as the mouse does (Ctrl+A, Ctrl+C).
    MemoReport->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MemoReport->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MemoReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // long lines wrap
    MemoReport->setPlainText(Lines.join(u'\n'));

    BtnCopy = new QPushButton(QStringLiteral("Копировать"), this);
    BtnCopy->setObjectName(QStringLiteral("BtnCopy"));
    BtnCopy->setToolTip(QStringLiteral("Скопировать все сообщения"));
    BtnOK = new QPushButton(QStringLiteral("Закрыть"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    for (QPushButton *button : {BtnCopy, BtnOK})
        button->setMinimumSize(107, 25);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnCopy);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addWidget(LblSummary);
    column->addWidget(MemoReport, 1);
    column->addLayout(buttons);

    connect(BtnCopy, &QPushButton::clicked, this, &TextReportDialog::BtnCopyClick);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    MemoReport->setFocus();
}

void TextReportDialog::BtnCopyClick()
{
    QGuiApplication::clipboard()->setText(MemoReport->toPlainText());
}
