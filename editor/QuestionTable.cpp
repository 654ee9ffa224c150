#include "editor/QuestionTable.h"
#include "platform/VelmoError.h"
#include "scene/VlmUtils.h"
#include <QPainter>

namespace {

QPixmap ThumbnailOf(const QImage &picture)
{
    if (picture.isNull())
        return QPixmap();
    return QPixmap::fromImage(
        picture.scaled(QuestionTableModel::ThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// A question's text on one line of a cell.
QString OneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

QString WrongAnswers(const TStrLst &answers)
{
    QStringList wrong;
    for (qsizetype i = 1; i < answers.size(); ++i)
        if (!answers.at(i).isEmpty())
            wrong << answers.at(i);
    return wrong.join(QLatin1String("; "));
}

} // namespace

QuestionTableModel::QuestionTableModel(const EditedList &List, QObject *parent)
    : QAbstractTableModel(parent), FList(List), FThumbnails(KeptThumbnails)
{
    FStandardThumbnail = ThumbnailOf(BmpDefPicture);
    FBlankThumbnail = QPixmap(ThumbnailSize);
    FBlankThumbnail.fill(QColor(236, 236, 236));
    FReader.setSingleShot(true);
    FReader.setInterval(0);
    connect(&FReader, &QTimer::timeout, this, &QuestionTableModel::ReadWaitingThumbnails);
}

int QuestionTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FList.Count();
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
        case ColNumber: return QStringLiteral("№");
        case ColText: return QStringLiteral("Вопрос");
        case ColAnswer: return QStringLiteral("Верный ответ");
        case ColWrong: return QStringLiteral("Неверные ответы");
        case ColPicture: return QStringLiteral("Рисунок");
        default: return QVariant();
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case ColNumber: return QStringLiteral("Номер вопроса в списке");
        case ColText: return QStringLiteral("Текст вопроса");
        case ColAnswer: return QStringLiteral("Верный ответ");
        case ColWrong: return QStringLiteral("Неверные ответы");
        case ColPicture: return QStringLiteral("Рисунок вопроса");
        default: return QVariant();
        }
    }
    return QVariant();
}

const TVQuery *QuestionTableModel::Question(int Row) const
{
    if (FUnreadableTexts.contains(Row))
        return nullptr;
    try {
        return &FList.Items(Row);
    } catch (const EVelmoError &) {
        FUnreadableTexts.insert(Row); // the question dialog tells why when it is opened
        return nullptr;
    }
}

QVariant QuestionTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= FList.Count())
        return QVariant();
    const TVQuery *read = Question(index.row());
    if (!read) {
        if (index.column() == ColNumber && role == Qt::DisplayRole)
            return index.row() + 1;
        if (index.column() == ColText && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return QStringLiteral("Вопрос не удаётся прочитать");
        return QVariant();
    }
    const TVQuery &q = *read;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColNumber: return index.row() + 1;
        case ColText: return OneLine(q.Text);
        case ColAnswer: return q.Answers.value(0);
        case ColWrong: return WrongAnswers(q.Answers);
        default: return QVariant();
        }
    case Qt::ToolTipRole:
        switch (index.column()) {
        case ColText: return q.Text;
        case ColAnswer: return q.Answers.value(0);
        case ColWrong: return WrongAnswers(q.Answers);
        case ColPicture:
            if (FUnreadable.contains(index.row()))
                return QStringLiteral("Рисунок не удаётся прочитать");
            return q.DefPicture ? QStringLiteral("Стандартный рисунок") : QStringLiteral("Свой рисунок");
        default: return QVariant();
        }
    case Qt::DecorationRole:
        return index.column() == ColPicture ? Thumbnail(index.row()) : QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == ColNumber)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant QuestionTableModel::Thumbnail(int Row) const
{
    if (FList.Items(Row).DefPicture) // read by data() already
        return FStandardThumbnail;
    if (const QPixmap *thumbnail = FThumbnails.object(Row))
        return *thumbnail;
    if (FUnreadable.contains(Row))
        return QVariant();
    // Read after the view has painted, and only if the row is still shown then.
    if (!FWaiting.contains(Row))
        FWaiting.append(Row);
    if (!FReader.isActive())
        FReader.start();
    return FBlankThumbnail;
}

void QuestionTableModel::ReadWaitingThumbnails()
{
    int read = 0;
    // In the order the view asked, top to bottom; rows scrolled away meanwhile are skipped.
    while (!FWaiting.isEmpty() && read < ThumbnailsPerStep) {
        const int row = FWaiting.takeFirst();
        if (row >= FList.Count() || HasThumbnail(row) || (FRowShown && !FRowShown(row)))
            continue;
        TVQuery q;
        try {
            FList.ReadQuestion(row, q);
            FThumbnails.insert(row, new QPixmap(ThumbnailOf(q.Picture)));
        } catch (const EVelmoError &) {
            FUnreadable.insert(row); // the question dialog tells why when it is opened
        }
        ++FPicturesRead;
        ++read;
        const QModelIndex cell = index(row, ColPicture);
        Q_EMIT dataChanged(cell, cell, {Qt::DecorationRole, Qt::ToolTipRole});
    }
    if (!FWaiting.isEmpty())
        FReader.start();
}

void QuestionTableModel::Reload()
{
    beginResetModel();
    FThumbnails.clear();
    FUnreadable.clear();
    FUnreadableTexts.clear();
    FWaiting.clear();
    FReader.stop();
    endResetModel();
}
