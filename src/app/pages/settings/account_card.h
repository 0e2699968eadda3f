#pragma once

#include "pages/settings/settings_card.h"

#include <QString>

#include <optional>

class ProgressRing;
class QPushButton;
class SettingsRow;

// The first card of "我的": which account is in use, with the way to sign in (the device
// account) or to sign out and change the password (an e-mail account), and a ring in place of
// the button while an account change runs. Updated in place, so the keyboard focus stays.
class AccountCard final : public SettingsCard
{
    Q_OBJECT

public:
    explicit AccountCard(QWidget *parent = nullptr);

    struct State
    {
        bool signedIn = false;
        QString email; // the e-mail account's address, when known
        bool canChangePassword = false;
        bool busy = false;
    };
    void setState(const State &state);

signals:
    void signInRequested();
    void signOutRequested();
    void changePasswordRequested();
    // The password row of an account whose sign-in provider keeps the password itself.
    void passwordChangeUnavailable();

private:
    SettingsRow *m_account;
    ProgressRing *m_busy;
    QPushButton *m_signIn;
    QPushButton *m_signOut;
    SettingsRow *m_changePassword;
    bool m_canChangePassword = false;
};
