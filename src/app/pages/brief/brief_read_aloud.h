#pragma once

#include "models/daily_brief.h"

#include <QObject>

#include <functional>
#include <optional>

class ArticleDetailDialog;
class BriefListModel;
class BriefListView;
class QPushButton;
class ReadAloudBar;
class ReadAloudPlayer;

// Reading aloud on the brief page: the toolbar's "朗读全部", every card's 朗读 action, the
// player bar under the list and the mark on the card being read, kept in view without taking
// the keyboard focus. Tells the player which brief the page shows. With a screen reader on,
// moving through the list pauses the reading: the screen reader then speaks the card moved to,
// and two voices at once cannot be followed.
class BriefReadAloud final : public QObject
{
    Q_OBJECT

public:
    BriefReadAloud(ReadAloudPlayer &player, BriefListView &list, BriefListModel &model, QWidget *page);

    static constexpr int kWarmUpDelayMs = 1000;

    QPushButton *readAllButton() const { return m_readAll; }
    ReadAloudBar *bar() const { return m_bar; }

    // The page has redrawn with `shown` (none for a placeholder); the list holds its cards.
    void briefShown(const DailyBrief *shown);
    // Reads every card on screen, from the first.
    void readAll();
    // Gives the detail dialog of `item` its 朗读 buttons.
    void offerIn(ArticleDetailDialog &dialog, const BriefItem &item);
    // Tells whether a screen reader is on (QAccessible::isActive, which tests stand in for).
    void setScreenReaderProbe(std::function<bool()> probe) { m_screenReaderOn = std::move(probe); }

private:
    QList<BriefItem> cards() const;
    void updateButtons();
    void markCurrent(const QString &itemId);
    void readRow(int row);

    ReadAloudPlayer &m_player;
    BriefListView &m_list;
    BriefListModel &m_model;
    QWidget *m_page;
    QPushButton *m_readAll;
    ReadAloudBar *m_bar;
    std::optional<QString> m_day; // the brief date of the list on screen
    std::function<bool()> m_screenReaderOn;
};
