#pragma once

#include <QPushButton>
#include <QStringList>

// A compact drop-down: the value on one line (cut with an ellipsis past 160 units) and a
// small arrow in a thin rounded frame. Pressing it opens a menu of the options below it, the
// shown value marked; choosing an entry emits chosen, dismissing the menu does nothing.
class SettingsChoice final : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int maxTextWidth = 160;

    SettingsChoice(QStringList options, QWidget *parent = nullptr);

    // What the choice is about; screen readers hear it before the value.
    void setLabel(const QString &label);
    void setValue(const QString &value);
    const QString &value() const { return m_value; }
    const QStringList &options() const { return m_options; }

signals:
    void chosen(const QString &option);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openMenu();

    QStringList m_options;
    QString m_label;
    QString m_value;
};
