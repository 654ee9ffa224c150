#pragma once
#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;
class ListDocument;

// «Корзина»: what was deleted, questions and whole lists, kept across the
// editor's runs, the newest first, each with its list, its question and its date.
// «Восстановить» brings back the selected ones through the document.
class TrashDialog : public QDialog
{
    Q_OBJECT
public:
    enum Column { ListColumn, WhatColumn, DateColumn, ColumnCount };

    TrashDialog(ListDocument &document, QWidget *parent = nullptr);

    QLabel *hintLabel;
    QTableWidget *itemGrid;
    QPushButton *restoreButton;
    QPushButton *closeButton;

    // The ids of the rows, top to bottom.
    const QList<quint64> &rowIds() const { return m_ids; }

private:
    void showItems();
    void restoreSelected();
    void updateButtons();

    ListDocument &m_document;
    QList<quint64> m_ids;
};
