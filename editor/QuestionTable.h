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
    enum Column { ColNumber, ColText, ColAnswer, ColWrong, ColPicture, ColumnCount };
    static constexpr QSize ThumbnailSize{64, 40};
    static constexpr int KeptThumbnails = 200;
    // Thumbnails read in one go before the view gets its turn again.
    static constexpr int ThumbnailsPerStep = 4;

    explicit QuestionTableModel(const EditedList &List, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The list has changed: every row and thumbnail is taken from it anew.
    void Reload();
    // Tells which rows the view shows; a thumbnail asked for is read only while
    // its row is shown.
    void SetRowShown(std::function<bool(int)> Shown) { FRowShown = std::move(Shown); }
    // Reads the next few thumbnails asked for (the timer does this by itself).
    void ReadWaitingThumbnails();
    bool HasThumbnail(int Row) const { return FThumbnails.contains(Row) || FUnreadable.contains(Row); }
    int ThumbnailsWaiting() const { return int(FWaiting.size()); }
    // How many pictures were read from the file since the model was made.
    int PicturesRead() const { return FPicturesRead; }

private:
    // Question Row's texts, read from the file when first shown; null when its
    // record cannot be read.
    const TVQuery *Question(int Row) const;
    QVariant Thumbnail(int Row) const;

    const EditedList &FList;
    mutable QCache<int, QPixmap> FThumbnails;
    mutable QList<int> FWaiting; // rows asked for, in the order asked
    mutable QTimer FReader;
    QSet<int> FUnreadable;
    mutable QSet<int> FUnreadableTexts;
    QPixmap FStandardThumbnail;
    QPixmap FBlankThumbnail;
    std::function<bool(int)> FRowShown;
    int FPicturesRead = 0;
};
