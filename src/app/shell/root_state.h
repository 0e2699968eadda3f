#pragma once

#include "api/api_client.h"
#include "api/backend_api.h"
#include "api/pending_read_marks.h"
#include "api/stored_brief_at_start.h"
#include "models/brief_load_state.h"
#include "models/daily_brief.h"
#include "models/stored_copy.h"
#include "shell/brief_retry.h"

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
//
// Today's brief may come from the local store: at the start (read before the first frame,
// showStored) and after an account change, the account's last answer is shown, marked as a
// stored copy, until the backend's answer replaces it; every answer is kept for the next
// start. After a failed load it tries again by itself (BriefRetry). Read marks that cannot
// reach the backend wait (PendingReadMarks) and go out after the next load that succeeds.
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
        // The waits between tries after a failed load (BriefRetry's when empty).
        BriefRetry::Schedule retrySchedule;
        bool watchReachability = true;
        // The current time: fetch times, the current day, pruning.
        OfflineBriefs::Clock clock = &QDateTime::currentDateTime;
    };

    // Nothing is asked of the backend until start().
    explicit RootState(Options options, QObject *parent = nullptr);
    ~RootState() override;

    BackendApi &api() { return m_api; }
    ApiClient &client() { return m_client; }
    const std::optional<DailyBrief> &brief() const { return m_brief; }
    BriefLoadState loadState() const { return m_loadState; }
    QString error() const { return m_error; }
    // Set while the brief shown is the local store's, not an answer of this run.
    const std::optional<StoredCopy> &storedCopy() const { return m_stored; }
    bool reauthenticating() const { return m_reauthenticating; }
    int loadsInFlight() const { return m_loadsInFlight; }
    BriefRetry &retry() { return m_retry; }
    PendingReadMarks &readMarks() { return m_readMarks; }

    // What the store held at the start (read on a worker while the window was built), shown
    // before start() so that the first frame has it.
    void showStored(const StoredBriefAtStart::Outcome &atStart);
    // Tries again by itself only while the window is shown.
    void setWindowShown(bool shown) { m_retry.setWindowShown(shown); }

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
    // Marks an item read without waiting; nothing is shown of its outcome. A mark that cannot
    // reach the backend is sent after the next load that succeeds.
    void markRead(const QString &itemId);

signals:
    void stateChanged();

private:
    QCoro::Task<std::optional<QString>> startSession();
    // Ends when the session attempt running now (if any) has ended.
    QCoro::Task<void> joinSessionAttempt();
    QCoro::Task<void> runSessionAttempt(std::shared_ptr<SessionAttempt> attempt);
    void fail(int loadNumber, const QString &message);
    // Keeps the new state and tells the frame.
    void publish(std::optional<DailyBrief> brief, BriefLoadState state, QString error,
                 std::optional<StoredCopy> stored = std::nullopt);
    void showStoredEntry(const AccountKey &account, const StoredBrief &entry);

    ApiClient m_client;
    BackendApi m_api;
    OfflineBriefs::Clock m_clock;
    PendingReadMarks m_readMarks;
    BriefRetry m_retry;
    std::optional<DailyBrief> m_brief;
    BriefLoadState m_loadState = BriefLoadState::Idle;
    QString m_error;
    std::optional<StoredCopy> m_stored;
    AccountKey m_storedAccount; // whose store m_stored came from
    int m_loadSeq = 0;
    int m_loadsInFlight = 0;
    std::shared_ptr<SessionAttempt> m_sessionAttempt;
    bool m_reauthenticating = false;
    bool m_closing = false;
};
