#pragma once

#include "api/api_client.h"
#include "api/backend_api.h"
#include "models/brief_load_state.h"
#include "models/daily_brief.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class SessionAttempt;

// The root of the application: owns the one ApiClient and BackendApi, secures a session
// before the first backend call, loads today's brief and keeps it with its load state,
// reacts to a rejected token and reloads after the account changes. It shows whatever frame
// it is given and tells it about every change through stateChanged().
class TidewellApp final : public QWidget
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
    explicit TidewellApp(Options options, QWidget *parent = nullptr);
    ~TidewellApp() override;

    BackendApi &api() { return m_api; }
    ApiClient &client() { return m_client; }
    const std::optional<DailyBrief> &brief() const { return m_brief; }
    BriefLoadState loadState() const { return m_loadState; }
    QString error() const { return m_error; }
    bool reauthenticating() const { return m_reauthenticating; }

    // The frame to show (the home frame); the root takes ownership.
    void setFrame(QWidget *frame);
    // Starts the session attempt and the first load.
    void start();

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
    void redraw(std::optional<DailyBrief> brief, BriefLoadState state, QString error);
    bool isShown() const { return !m_shuttingDown; }

    ApiClient m_client;
    BackendApi m_api;
    std::optional<DailyBrief> m_brief;
    BriefLoadState m_loadState = BriefLoadState::Idle;
    QString m_error;
    int m_loadSeq = 0;
    std::shared_ptr<SessionAttempt> m_sessionAttempt;
    bool m_reauthenticating = false;
    bool m_shuttingDown = false;
    QPointer<QWidget> m_frame;
};
