#pragma once

#include <QAccessibleWidget>

class NavRailItem;

// A destination of the navigation rail as screen readers see it: a page tab, selected while
// its page is shown, whose press action chooses it as a click does.
class NavRailItemAccessible final : public QAccessibleWidget
{
public:
    // Makes every NavRailItem answer with this interface.
    static void installFactory();

    explicit NavRailItemAccessible(NavRailItem *item);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    NavRailItem *item() const;
};
