#pragma once

#include "pages/settings/settings_card.h"

class QLabel;
class QPushButton;
class SettingsChoice;
class SettingsRow;

// How the program looks on this computer: "外观" (follow the system, light or dark) and
// "正文字号" (the reading text from 80 % to 200 %, with − and + beside the percentage). It
// changes the appearance in force at once and shows it, also when the keys change it; the
// shell keeps it on the computer.
class AppearanceCard final : public SettingsCard
{
    Q_OBJECT

public:
    explicit AppearanceCard(QWidget *parent = nullptr);

private:
    void showAppearance();

    SettingsChoice *m_look;
    QLabel *m_percent;
    QPushButton *m_smaller;
    QPushButton *m_larger;
};
