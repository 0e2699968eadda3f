#pragma once

#include "models/history_day.h"

#include <QAbstractButton>

#include <array>
#include <memory>

// One day of the history as a card whose whole surface is one button: the date, its counts,
// "当前" when it is the day the brief page shows, a chevron, and the day's first three top
// items, each in at most two lines. Painted in one piece (no child widgets), so a month of
// days builds and lays out within a frame. Space, Enter and a click activate it; ↑/↓ move to
// the card above or below. Screen readers read everything the card shows.
class HistoryDayCard final : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int shownTopItems = 3;

    HistoryDayCard(const HistoryDay &day, bool current, QWidget *parent = nullptr);
    ~HistoryDayCard() override;

    const QString &date() const { return m_date; }
    bool isCurrent() const { return m_current; }
    // The top-item lines as shown for the card's width, elided ones with their ellipsis.
    QStringList shownTopItemLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Layout;

    const Layout &layoutFor(int width) const;
    int headerBandHeight() const;
    QString accessibleText() const;

    QString m_date;
    QString m_counts;
    bool m_current;
    struct TopItem
    {
        QString title;
        bool important;
    };
    QList<TopItem> m_topItems;
    mutable std::array<std::unique_ptr<Layout>, 2> m_layouts;
};
