#pragma once

#include <QAccessibleWidget>

class SettingsRow;

// A settings row as screen readers see it: a button that presses as a click does while the
// row is tappable, otherwise static text (its title, subtitle and value) around its controls.
class SettingsRowAccessible final : public QAccessibleWidget
{
public:
    // Makes every SettingsRow answer with this interface.
    static void installFactory();

    explicit SettingsRowAccessible(SettingsRow *row);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    SettingsRow *row() const;
};
