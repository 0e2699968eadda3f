#include "pages/settings/account_card.h"

#include "pages/settings/settings_row.h"
#include "pages/settings/settings_texts.h"
#include "style/button_look.h"
#include "widgets/progress_ring.h"

#include <QApplication>
#include <QPushButton>

namespace T = SettingsTexts;

AccountCard::AccountCard(QWidget *parent)
    : SettingsCard(parent)
    , m_account(new SettingsRow(IconShape::Person, T::deviceAccount, this))
    , m_busy(new ProgressRing(22, m_account))
    , m_signIn(new QPushButton(T::signIn, m_account))
    , m_signOut(new QPushButton(T::signOut, m_account))
    , m_changePassword(new SettingsRow(IconShape::Lock, T::changePassword, this))
{
    setObjectName(QStringLiteral("accountCard"));
    m_account->setObjectName(QStringLiteral("accountRow"));
    m_account->setTappable(false);
    m_busy->setObjectName(QStringLiteral("accountBusy"));
    m_signIn->setObjectName(QStringLiteral("signIn"));
    ButtonLook::makeFilled(*m_signIn);
    m_signOut->setObjectName(QStringLiteral("signOut"));
    ButtonLook::makeOutlined(*m_signOut);
    for (QWidget *trailing :
         {static_cast<QWidget *>(m_busy), static_cast<QWidget *>(m_signIn), static_cast<QWidget *>(m_signOut)})
        m_account->setTrailing(trailing);
    connect(m_signIn, &QPushButton::clicked, this, &AccountCard::signInRequested);
    connect(m_signOut, &QPushButton::clicked, this, &AccountCard::signOutRequested);
    addRow(m_account);

    m_changePassword->setObjectName(QStringLiteral("changePasswordRow"));
    m_changePassword->setChevron(true);
    connect(m_changePassword, &QAbstractButton::clicked, this, [this] {
        if (m_canChangePassword)
            emit changePasswordRequested();
        else
            emit passwordChangeUnavailable();
    });
    addRow(m_changePassword);
    setState(State());
}

void AccountCard::setState(const State &state)
{
    // The button that had the keyboard gives it to the one taking its place.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    m_account->setIcon(state.signedIn ? IconShape::VerifiedUser : IconShape::Person);
    m_account->setTitle(!state.signedIn          ? T::deviceAccount
                        : !state.email.isEmpty() ? state.email
                                                 : T::signedInFallback);
    m_account->setSubtitle(state.signedIn ? T::signedInHint : T::deviceAccountHint);
    m_busy->setVisible(state.busy);
    m_signIn->setVisible(!state.busy && !state.signedIn);
    m_signOut->setVisible(!state.busy && state.signedIn);

    m_canChangePassword = state.canChangePassword;
    m_changePassword->setSubtitle(state.canChangePassword ? T::changePasswordHint : T::noPasswordChange);
    setRowVisible(m_changePassword, state.signedIn);

    if (hadFocus && !isAncestorOf(QApplication::focusWidget())) {
        if (m_signIn->isVisible())
            m_signIn->setFocus();
        else if (m_signOut->isVisible())
            m_signOut->setFocus();
    }
}
