#pragma once

#include "widgets/painted_icon.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;
class NavRailItem;

// The always-extended navigation rail: the mark with the product name and tagline on top,
// then the destinations, each with its icon and label. Up/Down move the keyboard focus
// between destinations, Enter or Space chooses the focused one.
class NavRail final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 200;

    NavRail(const QString &name, const QString &tagline, QWidget *parent = nullptr);

    // Appends a destination; its index is the number of destinations before it.
    void addDestination(const QString &label, IconShape icon);
    int count() const { return int(m_items.size()); }
    NavRailItem *item(int index) const { return m_items.value(index); }

    int selectedIndex() const { return m_selectedIndex; }
    // Marks the destination as selected; emits nothing.
    void setSelectedIndex(int index);

signals:
    // A destination was pressed, clicked or chosen from the keyboard (also the selected one).
    void destinationChosen(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVBoxLayout *m_destinations = nullptr;
    QList<NavRailItem *> m_items;
    int m_selectedIndex = -1;
};
