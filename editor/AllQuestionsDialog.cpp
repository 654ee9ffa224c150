#include "editor/AllQuestionsDialog.h"
#include "editor/EditorWindow.h"
#include "editor/FormUtils.h"
#include "editor/QuestionTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int StartWidth = 860;
constexpr int StartHeight = 540;
constexpr int RowPadding = 4;
constexpr int TableFontPixels = 12;

// Draws a thumbnail in the middle of its cell rather than at its left edge.
class ThumbnailDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->decorationAlignment = Qt::AlignCenter;
    }
};

} // namespace

AllQuestionsDialog::AllQuestionsDialog(EditorWindow &Main)
    : QDialog(&Main, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::WindowMaximizeButtonHint),
      FMain(Main)
{
    setObjectName(QStringLiteral("AllQForm"));
    setWindowTitle(QStringLiteral("Все вопросы — %1").arg(Main.SelectedListName()));
    setFont(PixelFont(QStringLiteral("Verdana"), FormFontPixels));
    resize(StartWidth, StartHeight);
    setMinimumSize(600, 300);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    LblHint = new QLabel(QStringLiteral("Двойной щелчок или Enter открывает вопрос для изменения. "
                                        "Можно выделить несколько вопросов."),
                         this);
    LblHint->setObjectName(QStringLiteral("LblHint"));
    column->addWidget(LblHint);

    Model = new QuestionTableModel(Main.Questions(), this);
    GridQuestions = new QTableView(this);
    GridQuestions->setObjectName(QStringLiteral("GridQuestions"));
    GridQuestions->setFont(PixelFont(QStringLiteral("Arial"), TableFontPixels));
    GridQuestions->setModel(Model);
    GridQuestions->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridQuestions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridQuestions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridQuestions->setWordWrap(false);
    GridQuestions->setTextElideMode(Qt::ElideRight);
    GridQuestions->setAlternatingRowColors(true);
    GridQuestions->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    GridQuestions->setIconSize(QuestionTableModel::ThumbnailSize);
    GridQuestions->setItemDelegateForColumn(QuestionTableModel::ColPicture, new ThumbnailDelegate(GridQuestions));
    GridQuestions->setToolTip(QStringLiteral("Вопросы списка по порядку"));
    // Every row is as high as a thumbnail: the view never measures its rows.
    QHeaderView *rows = GridQuestions->verticalHeader();
    rows->setVisible(false);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(QuestionTableModel::ThumbnailSize.height() + RowPadding);
    QHeaderView *columns = GridQuestions->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionResizeMode(QuestionTableModel::ColText, QHeaderView::Stretch);
    columns->resizeSection(QuestionTableModel::ColNumber, 44);
    columns->resizeSection(QuestionTableModel::ColAnswer, 140);
    columns->resizeSection(QuestionTableModel::ColWrong, 220);
    columns->resizeSection(QuestionTableModel::ColPicture, QuestionTableModel::ThumbnailSize.width() + 24);
    columns->setHighlightSections(false);
    column->addWidget(GridQuestions, 1);
    Model->SetRowShown([this](int row) {
        const int first = GridQuestions->rowAt(0);
        const int last = GridQuestions->rowAt(GridQuestions->viewport()->height() - 1);
        return first >= 0 && row >= first && (last < 0 || row <= last);
    });

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    column->addLayout(buttons);
    const auto add = [&](const QString &caption, const char *name, const QString &hint, const QKeySequence &keys) {
        QPushButton *button = AddButton(caption, name, hint, keys);
        buttons->addWidget(button);
        return button;
    };
    BtnEdit = add(QStringLiteral("Изменить..."), "BtnEdit", QStringLiteral("Открыть выделенный вопрос для изменения"),
                  QKeySequence());
    BtnUp = add(QStringLiteral("Выше"), "BtnUp", QStringLiteral("Переместить выделенные вопросы на одно место выше"),
                QKeySequence(Qt::CTRL | Qt::Key_Up));
    BtnDown = add(QStringLiteral("Ниже"), "BtnDown", QStringLiteral("Переместить выделенные вопросы на одно место ниже"),
                  QKeySequence(Qt::CTRL | Qt::Key_Down));
    BtnCopy = add(QStringLiteral("Копировать"), "BtnCopy", QStringLiteral("Поставить копию вопроса сразу после него"),
                  QKeySequence(Qt::CTRL | Qt::Key_D));
    BtnDelete = add(QStringLiteral("Удалить"), "BtnDelete", QStringLiteral("Удалить выделенные вопросы"),
                    QKeySequence(Qt::Key_Delete));
    BtnUndo = add(QStringLiteral("Вернуть"), "BtnUndo", QStringLiteral("Вернуть последний удалённый вопрос на его место"),
                  QKeySequence(Qt::CTRL | Qt::Key_Z));
    buttons->addStretch(1);
    BtnClose = add(QStringLiteral("Закрыть"), "BtnClose", QStringLiteral("Закрыть таблицу вопросов"), QKeySequence());

    connect(GridQuestions, &QTableView::activated, this, &AllQuestionsDialog::BtnEditClick);
    connect(GridQuestions->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AllQuestionsDialog::UpdateButtons);
    connect(GridQuestions->selectionModel(), &QItemSelectionModel::currentChanged, this, &AllQuestionsDialog::UpdateButtons);
    connect(BtnEdit, &QPushButton::clicked, this, &AllQuestionsDialog::BtnEditClick);
    connect(BtnUp, &QPushButton::clicked, this, &AllQuestionsDialog::BtnUpClick);
    connect(BtnDown, &QPushButton::clicked, this, &AllQuestionsDialog::BtnDownClick);
    connect(BtnCopy, &QPushButton::clicked, this, &AllQuestionsDialog::BtnCopyClick);
    connect(BtnDelete, &QPushButton::clicked, this, &AllQuestionsDialog::BtnDeleteClick);
    connect(BtnUndo, &QPushButton::clicked, this, &AllQuestionsDialog::BtnUndoClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);

    const int current = Main.FCurIndex;
    if (current >= 0)
        SelectRows({current}, current);
    GridQuestions->setFocus();
    UpdateButtons();
}

AllQuestionsDialog::~AllQuestionsDialog() = default;

QPushButton *AllQuestionsDialog::AddButton(const QString &caption, const char *name, const QString &hint,
                                  const QKeySequence &shortcut)
{
    QPushButton *button = MakeToolButton(this, name, caption, hint, shortcut);
    button->setAutoDefault(false); // Enter opens the question, not a button
    return button;
}

QList<int> AllQuestionsDialog::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : GridQuestions->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

int AllQuestionsDialog::CurrentRow() const
{
    const QModelIndex current = GridQuestions->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void AllQuestionsDialog::SelectRows(const QList<int> &Rows, int Current)
{
    QItemSelection selection;
    for (int row : Rows)
        if (row >= 0 && row < Model->rowCount())
            selection.select(Model->index(row, 0), Model->index(row, QuestionTableModel::ColumnCount - 1));
    QItemSelectionModel *selected = GridQuestions->selectionModel();
    if (Current >= 0 && Current < Model->rowCount()) {
        selected->setCurrentIndex(Model->index(Current, QuestionTableModel::ColText), QItemSelectionModel::NoUpdate);
        GridQuestions->scrollTo(Model->index(Current, QuestionTableModel::ColText));
    }
    selected->select(selection, QItemSelectionModel::ClearAndSelect);
}

void AllQuestionsDialog::UpdateButtons()
{
    const QList<int> rows = SelectedRows();
    const int count = Model->rowCount();
    BtnEdit->setEnabled(rows.size() == 1);
    BtnCopy->setEnabled(rows.size() == 1);
    BtnDelete->setEnabled(!rows.isEmpty());
    BtnUp->setEnabled(EditedList::CanMove(rows, -1, count));
    BtnDown->setEnabled(EditedList::CanMove(rows, 1, count));
    BtnUndo->setEnabled(FMain.CanUndoDelete());
}

void AllQuestionsDialog::Refresh(const QList<int> &Rows, int Current)
{
    const int scrolled = GridQuestions->verticalScrollBar()->value();
    Model->Reload();
    GridQuestions->verticalScrollBar()->setValue(scrolled);
    SelectRows(Rows, Current);
    UpdateButtons();
}

void AllQuestionsDialog::BtnEditClick()
{
    const QList<int> rows = SelectedRows();
    const int row = rows.size() == 1 ? rows.first() : CurrentRow();
    if (row < 0)
        return;
    FMain.FCurIndex = row;
    FMain.EditQuestion(row);
    Refresh({row}, row);
}

void AllQuestionsDialog::Move(int Step)
{
    QList<int> rows = SelectedRows();
    if (!EditedList::CanMove(rows, Step, Model->rowCount()))
        return;
    const int current = CurrentRow();
    const bool currentMoves = rows.contains(current);
    const bool moved = FMain.MoveQuestions(rows, Step); // rows get their new numbers
    Refresh(rows, moved && currentMoves ? current + Step : current);
}

void AllQuestionsDialog::BtnUpClick()
{
    Move(-1);
}

void AllQuestionsDialog::BtnDownClick()
{
    Move(1);
}

void AllQuestionsDialog::BtnCopyClick()
{
    const QList<int> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    const int row = rows.first();
    const int copy = FMain.CopyQuestion(row) ? row + 1 : row;
    Refresh({copy}, copy);
}

void AllQuestionsDialog::BtnDeleteClick()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    FMain.DeleteQuestions(rows);
    const int next = FMain.FCurIndex;
    Refresh({next}, next);
}

void AllQuestionsDialog::BtnUndoClick()
{
    const int row = FMain.UndoDelete();
    const int current = row >= 0 ? row : FMain.FCurIndex;
    Refresh({current}, current);
}
