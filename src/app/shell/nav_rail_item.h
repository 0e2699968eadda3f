#pragma once

#include "widgets/painted_icon.h"

#include <QAbstractButton>

// One destination of the navigation rail: icon and label side by side on a pill that is
// tinted while the destination is selected. Selection is set by the rail; pressing the item
// (mouse, Space, Enter, a screen reader's press) only reports the press through clicked().
class NavRailItem final : public QAbstractButton
{
    Q_OBJECT

public:
    NavRailItem(const QString &label, IconShape icon, QWidget *parent = nullptr);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Only the rail changes the selection.
    void nextCheckState() override {}

private:
    IconShape m_icon;
    bool m_showFocusRing = false;
    bool m_settingSelection = false;
};
