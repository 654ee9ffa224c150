#pragma once
#include "store/JournalStats.h"
#include <QWidget>

// A bar chart of the share of right answers day by day: a bar per day that has
// answers, its height the share (0 to 100 %), its percentage above it and its
// date below; the bars green from 80 %, yellow from 50 %, red below. Without days
// it says so in its middle.
class ShareChart : public QWidget
{
    Q_OBJECT
public:
    explicit ShareChart(QWidget *parent = nullptr);

    // The days to show and the line above the chart (who and which list).
    void setDays(const QList<DayShare> &days, const QString &caption);
    const QList<DayShare> &days() const { return m_days; }
    QString caption() const { return m_caption; }

    QSize sizeHint() const override { return {560, 300}; }
    QSize minimumSizeHint() const override { return {300, 200}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<DayShare> m_days;
    QString m_caption;
};

// The share of right answers as a whole percentage.
int rightPercent(const DayShare &day);
