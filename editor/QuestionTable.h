#pragma once
#include "editor/EditedList.h"
#include <QAbstractTableModel>
#include <QCache>
#include <QPixmap>
#include <QSet>
#include <QTimer>
#include <functional>

// The questions of the list open in the editor as a table: number, question,
// correct answer, wrong answers and a thumbnail of the picture. The texts are in
// memory; a picture is read from the list file only when its row is shown, a few
// at a time after the view has painted, so that opening and scrolling a long
// pictured list stay quick. Recent thumbnails are kept.
class QuestionTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NumberColumn, TextColumn, AnswerColumn, WrongAnswersColumn, PictureColumn, ColumnCount };
    static constexpr QSize ThumbnailSize{64, 40};
    static constexpr int KeptThumbnails = 200;
    // Thumbnails read in one go before the view gets its turn again.
    static constexpr int ThumbnailsPerStep = 4;

    // StandardPicture is the picture of a question without its own.
    QuestionTableModel(const EditedList &list, const QImage &standardPicture, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The list has changed: every row and thumbnail is taken from it anew.
    void reload();
    // Whether question row's text or one of its answers holds needle (letter case
    // aside); a question that cannot be read holds nothing.
    bool rowHolds(int row, const QString &needle) const;

    // Rows are dragged to a new place: the drop asks for the move, which the
    // dialog makes through the document, rather than changing the list itself.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // Tells which rows the view shows; a thumbnail asked for is read only while
    // its row is shown.
    void setRowShown(std::function<bool(int)> shown) { m_rowShown = std::move(shown); }
    // Reads the next few thumbnails asked for (the timer does this by itself).
    void readWaitingThumbnails();
    bool hasThumbnail(int row) const { return m_thumbnails.contains(row) || m_unreadable.contains(row); }
    int thumbnailsWaiting() const { return int(m_waiting.size()); }
    // How many pictures were read from the file since the model was made.
    int picturesRead() const { return m_picturesRead; }

Q_SIGNALS:
    // The questions rows are dropped before question before (rowCount: at the end).
    void moveRequested(const QList<int> &rows, int before);

private:
    // Question row's texts, read from the file when first shown; null when its
    // record cannot be read.
    const Question *question(int row) const;
    QVariant thumbnail(int row) const;

    const EditedList &m_list;
    mutable QCache<int, QPixmap> m_thumbnails;
    mutable QList<int> m_waiting; // rows asked for, in the order asked
    mutable QTimer m_reader;
    QSet<int> m_unreadable;
    mutable QSet<int> m_unreadableTexts;
    QPixmap m_standardThumbnail;
    QPixmap m_blankThumbnail;
    std::function<bool(int)> m_rowShown;
    int m_picturesRead = 0;
};
