#pragma once

#include "api/api_client.h"
#include "api/backend_api.h"
#include "models/brief_load_state.h"
#include "models/daily_brief.h"

#include <qcoro/qcorotask.h>

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

class SessionAttempt;

// What the application root keeps for the whole run: the one ApiClient and BackendApi, the
// shared session start before the first backend call, and today's brief with its load state.
// It reacts to a rejected token, reloads after the account changes and tells the frame about
// every change through stateChanged(). Knows no widget.
class RootState final : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        Options() {}
        QString apiBaseUrl;
        ExtraCaCertificates extraCaCertificates;
        DeviceAccountSettings accounts;
        QString dataDirectory;
        std::chrono::milliseconds timeout = std::chrono::seconds(20);
    };

    // Nothing is asked of the backend until start().
    explicit RootState(Options options, QObject *parent = nullptr);
    ~RootState() override;

    BackendApi &api() { return m_api; }
    ApiClient &client() { return m_client; }
    const std::optional<DailyBrief> &brief() const { return m_brief; }
    BriefLoadState loadState() const { return m_loadState; }
    QString error() const { return m_error; }
    bool reauthenticating() const { return m_reauthenticating; }

    // Starts the session attempt and the first load.
    void start();
    // The run ends: running requests are aborted (their callers end before this returns) and
    // nothing is published any more.
    void close();
    bool isClosing() const { return m_closing; }

    // Reloads today's brief; never fails. Only the newest load applies its result.
    QCoro::Task<void> load();
    // Clears the brief and reloads with a fresh session (after sign-in or sign-out).
    QCoro::Task<void> onAccountChanged();
    // None when a token is in force or was obtained, else the message of the failure. Joins the
    // running session attempt, if any, even when the client holds a token already.
    QCoro::Task<std::optional<QString>> ensureSession();
    // The client's 401 callback: drop the session, sign in again as the device, reload.
    QCoro::Task<void> handleUnauthorized();
    // Marks an item read without waiting; failures are ignored.
    void markRead(const QString &itemId);

signals:
    void stateChanged();

private:
    QCoro::Task<std::optional<QString>> startSession();
    QCoro::Task<void> runSessionAttempt(std::shared_ptr<SessionAttempt> attempt);
    QCoro::Task<void> setReadQuietly(QString itemId);
    void fail(int loadNumber, const QString &message);
    // Keeps the new state and tells the frame.
    void publish(std::optional<DailyBrief> brief, BriefLoadState state, QString error);

    ApiClient m_client;
    BackendApi m_api;
    std::optional<DailyBrief> m_brief;
    BriefLoadState m_loadState = BriefLoadState::Idle;
    QString m_error;
    int m_loadSeq = 0;
    std::shared_ptr<SessionAttempt> m_sessionAttempt;
    bool m_reauthenticating = false;
    bool m_closing = false;
};
