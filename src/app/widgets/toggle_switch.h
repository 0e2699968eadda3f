#pragma once

#include <QAbstractButton>

// An on/off switch that only asks for a change: a click, Space or a screen reader's toggle
// emits toggleRequested with the opposite value and leaves the switch as it is. Its owner
// shows the new value with setOn once the change has been made, so the switch never shows a
// state that was not saved.
class ToggleSwitch final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);

    QSize sizeHint() const override;

signals:
    void toggleRequested(bool on);

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_settingValue = false;
};
