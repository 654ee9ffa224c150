/*
 * Lists what the document's deleted store holds, with the last stored entry shown at the top, and
 * restores the rows chosen. showItems rebuilds the table and m_ids together, so row n of the table
 * belongs to m_ids[n]. A restore works through the document, and the table is then read again from
 * it, so the dialog keeps no deleted items of its own.
 */
#include "editor/TrashDialog.h"
#include "editor/FormUtils.h"
#include "editor/ListDocument.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int StartWidth = 640;
constexpr int StartHeight = 360;
constexpr int TableFontPixels = 12;

// Puts text on one table row. CRLF is replaced first so that it becomes one space; replacing '\n'
// first would leave the '\r' behind.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}
} // namespace

TrashDialog::TrashDialog(ListDocument &document, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMaximizeButtonHint),
      m_document(document)
{
    setObjectName(QStringLiteral("TrashDialog"));
    setWindowTitle(QStringLiteral("Корзина"));
    setFont(pixelFont(QStringLiteral("Verdana"), FormFontPixels));
    resize(StartWidth, StartHeight);
    setMinimumSize(480, 240);

    hintLabel = new QLabel(QStringLiteral("Удалённые вопросы и списки хранятся здесь 30 дней. "
                                          "Выделите строку и нажмите «Восстановить»."),
                           this);
    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    hintLabel->setWordWrap(true);

    // The column count and order come from ColumnCount, ListColumn, WhatColumn and DateColumn,
    // which must match the three header labels.
    itemGrid = new QTableWidget(0, ColumnCount, this);
    itemGrid->setObjectName(QStringLiteral("itemGrid"));
    itemGrid->setFont(pixelFont(QStringLiteral("Arial"), TableFontPixels));
    itemGrid->setHorizontalHeaderLabels({QStringLiteral("Список"), QStringLiteral("Что удалено"), QStringLiteral("Когда")});
    itemGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    itemGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    itemGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    itemGrid->setWordWrap(false);
    itemGrid->setAlternatingRowColors(true);
    itemGrid->verticalHeader()->setVisible(false);
    QHeaderView *columns = itemGrid->horizontalHeader();
    columns->setSectionResizeMode(WhatColumn, QHeaderView::Stretch);
    columns->resizeSection(ListColumn, 170);
    columns->resizeSection(DateColumn, 120);
    columns->setHighlightSections(false);

    restoreButton = makeToolButton(this, "restoreButton", QStringLiteral("Восстановить"),
                                   QStringLiteral("Вернуть выделенное туда, откуда оно удалено"), QKeySequence());
    closeButton = makeToolButton(this, "closeButton", QStringLiteral("Закрыть"), QStringLiteral("Закрыть корзину"),
                                 QKeySequence());
    // Pressing Enter does not restore just because this button has focus.
    restoreButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(restoreButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(hintLabel);
    column->addWidget(itemGrid, 1);
    column->addLayout(buttons);

    connect(restoreButton, &QPushButton::clicked, this, &TrashDialog::restoreSelected);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(itemGrid, &QTableWidget::itemSelectionChanged, this, &TrashDialog::updateButtons);
    // A double-click acts on the whole selection, as the button does.
    connect(itemGrid, &QTableWidget::cellDoubleClicked, this, &TrashDialog::restoreSelected);
    showItems();
    // Selecting the first row makes the button usable at once. An empty trash leaves nothing
    // selected, and updateButtons turns the button off.
    if (itemGrid->rowCount() > 0)
        itemGrid->selectRow(0);
    itemGrid->setFocus();
    updateButtons();
}

void TrashDialog::showItems()
{
    const QList<DeletedItem> &items = m_document.deleted().items();
    // Emptying the table first drops every old cell before the rows are filled again.
    itemGrid->setRowCount(0);
    m_ids.clear();
    itemGrid->setRowCount(int(items.size()));
    int row = 0;
    // Walks the store from its end, so its last entry becomes row 0. The row counter and m_ids
    // grow together.
    for (auto it = items.crbegin(); it != items.crend(); ++it, ++row) {
        const DeletedItem &item = *it;
        m_ids << item.id;
        const QString what = item.kind == DeletedItem::List ? QStringLiteral("весь список") : oneLine(item.text);
        const QString when = QDateTime::fromMSecsSinceEpoch(item.deletedAt).toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        const QStringList cells{item.listName, what, when};
        for (int c = 0; c < ColumnCount; ++c) {
            auto *cell = new QTableWidgetItem(cells.at(c));
            // For a deleted question the tooltip keeps its text with the line breaks; every other
            // cell shows its own text again.
            cell->setToolTip(c == WhatColumn && item.kind == DeletedItem::Question ? item.text : cells.at(c));
            itemGrid->setItem(row, c, cell);
        }
    }
}

void TrashDialog::updateButtons()
{
    restoreButton->setEnabled(!itemGrid->selectionModel()->selectedRows().isEmpty());
}

void TrashDialog::restoreSelected()
{
    QList<int> rows;
    for (const QModelIndex &index : itemGrid->selectionModel()->selectedRows())
        rows << index.row();
    // The newest first, as they were deleted the other way round.
    std::sort(rows.begin(), rows.end());
    // Ids are gathered before any restore, while the rows still match m_ids.
    QList<quint64> ids;
    for (int row : std::as_const(rows))
        ids << m_ids.at(row);
    // Stops at the first restore that fails, and the ids after it are left alone.
    for (quint64 id : std::as_const(ids))
        if (!m_document.restore(id))
            break;
    showItems();
    if (itemGrid->rowCount() > 0)
        itemGrid->selectRow(std::min(rows.value(0), itemGrid->rowCount() - 1));
    updateButtons();
}
