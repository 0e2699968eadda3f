#pragma once

#include "api/user_settings.h"
#include "pages/settings/settings_card.h"

#include <QTimer>

#include <optional>

class QSlider;
class SettingsChoice;
class SettingsRow;

// The preferences the backend keeps for the account: push time, time zone, reading voice and
// speed. It shows what it is given and asks for changes; it saves nothing itself. A choice
// that differs from the one shown is a change; the speed is a change when the slider is let
// go, its key released, or (the wheel has no release) after a moment of rest, and only shown
// while it moves.
class PreferencesCard final : public SettingsCard
{
    Q_OBJECT

public:
    explicit PreferencesCard(QWidget *parent = nullptr);

    void setSettings(const UserSettings &shown);

    // "1.5x": the speed itself, unclamped, with one decimal.
    static QString speedText(double speed);

signals:
    void changed(const PreferenceChanges &changes);
    void pickTimeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void speedMoved(int position);
    void speedLetGo();
    void showSpeed(double speed);

    std::optional<UserSettings> m_shown;
    // The speed the slider shows while it moves, before it is a change.
    std::optional<double> m_speedMoving;
    // The keyboard or the wheel moved the slider (not a drag).
    bool m_speedKeyed = false;
    QTimer m_speedSettle;

    SettingsRow *m_pushTime;
    SettingsChoice *m_timezone;
    SettingsChoice *m_voice;
    SettingsRow *m_speedRow;
    QSlider *m_speed;
};
