/*
 * Shows a summary line over a read-only, wrapped text holding the given lines, and offers to copy
 * that text or close. The constructor builds the whole window. copyReport is the copy button's
 * only work.
 */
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
constexpr int ReportFontPixels = 12;
} // namespace

// The flags give a title bar, a system menu and a close button, and nothing else.
TextReportDialog::TextReportDialog(const QString &summary, const QStringList &lines, QWidget *parent,
                                 const QString &title)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TextReportDialog"));
    setWindowTitle(title);
    setFont(pixelFont(QStringLiteral("Verdana"), FormFontPixels));
    setMinimumSize(MinClientWidth, MinClientHeight);
    // The dialog opens at its least size and can only grow.
    resize(MinClientWidth, MinClientHeight);

    summaryLabel = new QLabel(summary, this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel->setWordWrap(true);
    // The summary can be selected with the mouse, but it is not part of what is copied.
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    reportView = new QPlainTextEdit(this);
    reportView->setObjectName(QStringLiteral("reportView"));
    reportView->setFont(pixelFont(QStringLiteral("Arial"), ReportFontPixels));
    reportView->setReadOnly(true);
    // Read-only, yet the keyboard selects in it as the mouse does (Ctrl+A, Ctrl+C).
    reportView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    reportView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Lines wrap at the view's width, so no horizontal scrolling is ever needed.
    reportView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // long lines wrap
    reportView->setPlainText(lines.join(u'\n'));

    copyButton = new QPushButton(QStringLiteral("Копировать"), this);
    copyButton->setObjectName(QStringLiteral("copyButton"));
    copyButton->setToolTip(QStringLiteral("Скопировать все сообщения"));
    closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // Enter closes the dialog.
    closeButton->setDefault(true);
    for (QPushButton *button : {copyButton, closeButton})
        button->setMinimumSize(107, 25);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addWidget(summaryLabel);
    // The stretch factor means that only the report grows when the window is resized.
    column->addWidget(reportView, 1);
    column->addLayout(buttons);

    connect(copyButton, &QPushButton::clicked, this, &TextReportDialog::copyReport);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // With focus already in the report, Ctrl+A and Ctrl+C work at once.
    reportView->setFocus();
}

void TextReportDialog::copyReport()
{
    // Takes the whole text, not just the selection.
    QGuiApplication::clipboard()->setText(reportView->toPlainText());
}
