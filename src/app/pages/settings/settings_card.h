#pragma once

#include <QWidget>

// A white card with a thin border holding rows of the "我的" page, a divider between two rows.
class SettingsCard : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsCard(QWidget *parent = nullptr);

    void addRow(QWidget *row);
    // Shows or hides a row together with the divider above it.
    void setRowVisible(QWidget *row, bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;
};
