/*
 * Presents the editor's question list as a five-column table model for a view. Question texts come
 * from the EditedList on demand; records that fail to read are remembered and shown as a notice
 * row. A picture thumbnail asked for by data() is queued in m_waiting and read later by a
 * zero-interval single-shot timer, a few per timeout, then kept in a bounded cache; reload() drops
 * all of this state inside a model reset. Dragging rows encodes their numbers under a private MIME
 * type, and a drop only emits moveRequested afterwards, leaving the actual move to the receiver.
 */
#include "editor/QuestionTable.h"
#include "platform/VelmoError.h"
#include "scene/QuestionScene.h"
#include <QDataStream>
#include <QIODevice>
#include <algorithm>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

namespace {

// A null picture gives a null pixmap. Otherwise the picture is scaled to fit within ThumbnailSize
// with its proportions kept, e.g. 640×480 becomes 53×40.
QPixmap thumbnailOf(const QImage &picture)
{
    if (picture.isNull())
        return QPixmap();
    return QPixmap::fromImage(
        picture.scaled(QuestionTableModel::ThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// A question's text on one line of a cell.
QString oneLine(const QString &text)
{
    // "\r\n" is replaced first so that a two-character break becomes one space, not two; lone '\n'
    // and '\r' are handled after it.
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

// A type private to this model, so a drop is accepted only when it carries rows dragged from this
// table.
const QString RowsMimeType = QStringLiteral("application/x-velmo-question-rows");

// Index 0 is the correct answer, so the loop starts at 1 and also skips empty slots, e.g. {"5",
// "4", "", "6"} gives "4; 6".
QString wrongAnswers(const QStringList &answers)
{
    QStringList wrong;
    for (qsizetype i = 1; i < answers.size(); ++i)
        if (!answers.at(i).isEmpty())
            wrong << answers.at(i);
    return wrong.join(QLatin1String("; "));
}

} // namespace

// The cache holds up to KeptThumbnails entries, each inserted at the default cost of one. The
// timer is single-shot with interval zero, so reading happens once the event loop is free again,
// after the pending paint.
QuestionTableModel::QuestionTableModel(const EditedList &list, const QImage &standardPicture, QObject *parent)
    : QAbstractTableModel(parent), m_list(list), m_thumbnails(KeptThumbnails)
{
    m_standardThumbnail = thumbnailOf(standardPicture);
    m_blankThumbnail = QPixmap(ThumbnailSize);
    m_blankThumbnail.fill(QColor(236, 236, 236));
    m_reader.setSingleShot(true);
    m_reader.setInterval(0);
    connect(&m_reader, &QTimer::timeout, this, &QuestionTableModel::readWaitingThumbnails);
}

int QuestionTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : m_list.count();
}

int QuestionTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QuestionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (section) {
        case NumberColumn: return QStringLiteral("№");
        case TextColumn: return QStringLiteral("Вопрос");
        case AnswerColumn: return QStringLiteral("Верный ответ");
        case WrongAnswersColumn: return QStringLiteral("Неверные ответы");
        case PictureColumn: return QStringLiteral("Рисунок");
        default: return QVariant();
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case NumberColumn: return QStringLiteral("Номер вопроса в списке");
        case TextColumn: return QStringLiteral("Текст вопроса");
        case AnswerColumn: return QStringLiteral("Верный ответ");
        case WrongAnswersColumn: return QStringLiteral("Неверные ответы");
        case PictureColumn: return QStringLiteral("Рисунок вопроса");
        default: return QVariant();
        }
    }
    return QVariant();
}

// A failed read is recorded so that a broken record is not read again on every data() call; the
// pointer refers into the list, not to a copy made here.
const Question *QuestionTableModel::question(int row) const
{
    if (m_unreadableTexts.contains(row))
        return nullptr;
    try {
        return &m_list.question(row);
    } catch (const VelmoError &) {
        m_unreadableTexts.insert(row); // the question dialog tells why when it is opened
        return nullptr;
    }
}

QVariant QuestionTableModel::data(const QModelIndex &index, int role) const
{
    // Guards against indexes past the list's current end.
    if (!index.isValid() || index.row() >= m_list.count())
        return QVariant();
    const Question *read = question(index.row());
    // An unreadable row still shows its number and a notice, so its place in the list stays
    // visible; every other cell stays empty.
    if (!read) {
        if (index.column() == NumberColumn && role == Qt::DisplayRole)
            return index.row() + 1;
        if (index.column() == TextColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return QStringLiteral("Вопрос не удаётся прочитать");
        return QVariant();
    }
    const Question &q = *read;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        // Shown numbers are 1-based.
        case NumberColumn: return index.row() + 1;
        case TextColumn: return oneLine(q.text);
        // value(0) yields an empty string when the question has no answers.
        case AnswerColumn: return q.answers.value(0);
        case WrongAnswersColumn: return wrongAnswers(q.answers);
        default: return QVariant();
        }
    case Qt::ToolTipRole:
        switch (index.column()) {
        case TextColumn: return q.text;
        case AnswerColumn: return q.answers.value(0);
        case WrongAnswersColumn: return wrongAnswers(q.answers);
        case PictureColumn:
            // m_unreadable is filled only by readWaitingThumbnails, so this tooltip appears once a
            // read of the picture has been tried.
            if (m_unreadable.contains(index.row()))
                return QStringLiteral("Рисунок не удаётся прочитать");
            return q.defPicture ? QStringLiteral("Стандартный рисунок") : QStringLiteral("Свой рисунок");
        default: return QVariant();
        }
    case Qt::DecorationRole:
        return index.column() == PictureColumn ? thumbnail(index.row()) : QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == NumberColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

// Checked in order: standard picture, cached thumbnail, unreadable picture (no decoration),
// otherwise the row is queued and a grey placeholder is returned for now. The queue and timer are
// mutable, so this const method can change them.
QVariant QuestionTableModel::thumbnail(int row) const
{
    if (m_list.question(row).defPicture) // read by data() already
        return m_standardThumbnail;
    if (const QPixmap *thumbnail = m_thumbnails.object(row))
        return *thumbnail;
    if (m_unreadable.contains(row))
        return QVariant();
    // Read after the view has painted, and only if the row is still shown then.
    if (!m_waiting.contains(row))
        m_waiting.append(row);
    // Starting only when idle keeps many requests made during one paint from pushing the read
    // back.
    if (!m_reader.isActive())
        m_reader.start();
    return m_blankThumbnail;
}

// Handles at most ThumbnailsPerStep rows per timeout and restarts the timer if rows remain, so the
// view gets the event loop between batches.
void QuestionTableModel::readWaitingThumbnails()
{
    int read = 0;
    // In the order the view asked, top to bottom; rows scrolled away meanwhile are skipped.
    while (!m_waiting.isEmpty() && read < ThumbnailsPerStep) {
        const int row = m_waiting.takeFirst();
        // Skips rows beyond the list, rows already done and, when a shown-test is set, rows
        // scrolled out of view; a skipped row does not count towards the batch.
        if (row >= m_list.count() || hasThumbnail(row) || (m_rowShown && !m_rowShown(row)))
            continue;
        Question q;
        try {
            m_list.readQuestion(row, q);
            m_thumbnails.insert(row, new QPixmap(thumbnailOf(q.picture)));
        } catch (const VelmoError &) {
            m_unreadable.insert(row); // the question dialog tells why when it is opened
        }
        // Counts every attempt, including failed ones.
        ++m_picturesRead;
        ++read;
        const QModelIndex cell = index(row, PictureColumn);
        // The tooltip changes too, since it depends on whether the picture proved unreadable.
        Q_EMIT dataChanged(cell, cell, {Qt::DecorationRole, Qt::ToolTipRole});
    }
    if (!m_waiting.isEmpty())
        m_reader.start();
}

// The timer is stopped so that no queued row from the old list is read after the reset.
void QuestionTableModel::reload()
{
    beginResetModel();
    m_thumbnails.clear();
    m_unreadable.clear();
    m_unreadableTexts.clear();
    m_waiting.clear();
    m_reader.stop();
    endResetModel();
}

// Compares case-insensitively against the text and every answer, the correct one included.
bool QuestionTableModel::rowHolds(int row, const QString &needle) const
{
    const Question *q = question(row);
    if (!q)
        return false;
    if (q->text.contains(needle, Qt::CaseInsensitive))
        return true;
    for (const QString &answer : q->answers)
        if (answer.contains(needle, Qt::CaseInsensitive))
            return true;
    return false;
}

Qt::ItemFlags QuestionTableModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    // An invalid index stands for the empty area below the rows; it accepts drops so that rows can
    // be dropped at the end.
    return index.isValid() ? base | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled : base | Qt::ItemIsDropEnabled;
}

QStringList QuestionTableModel::mimeTypes() const
{
    return {RowsMimeType};
}

QMimeData *QuestionTableModel::mimeData(const QModelIndexList &indexes) const
{
    // The selection gives one index per cell, so rows are deduplicated, then sorted ascending.
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    QByteArray encoded;
    QDataStream out(&encoded, QIODevice::WriteOnly);
    out << rows;
    auto *data = new QMimeData;
    data->setData(RowsMimeType, encoded);
    return data;
}

bool QuestionTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent)
{
    // Only moves carrying this model's type are handled.
    if (action != Qt::MoveAction || !data || !data->hasFormat(RowsMimeType))
        return false;
    QList<int> rows;
    QDataStream in(data->data(RowsMimeType));
    in >> rows;
    // Row numbers out of range, e.g. from a drag started before the list shrank, are dropped.
    rows.removeIf([this](int r) { return r < 0 || r >= rowCount(); });
    if (rows.isEmpty())
        return false;
    // Dropped on a row: before it; between rows: at that place; below them all: at the end.
    const int before = parent.isValid() ? parent.row() : row >= 0 ? std::min(row, rowCount()) : rowCount();
    // After the drop is over, so that the view does not change under its own drag;
    // refused here, so that the view removes nothing itself.
    QTimer::singleShot(0, this, [this, rows, before] { Q_EMIT moveRequested(rows, before); });
    // Returning false keeps the view from removing the dragged rows itself after a move.
    return false;
}
