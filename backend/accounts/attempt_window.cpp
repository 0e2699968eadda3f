#include "accounts/attempt_window.h"

namespace {
// Past this many tracked keys, keys with nothing left in the window are swept away.
constexpr qsizetype sweepAbove = 10000;
} // namespace

AttemptWindow::AttemptWindow(std::chrono::seconds length)
    : m_length(length)
{}

void AttemptWindow::record(const QString &key, const QDateTime &now)
{
    if (m_moments.size() > sweepAbove)
        forgetExpired(now);
    recent(key, now).append(now);
}

void AttemptWindow::forget(const QString &key)
{
    m_moments.remove(key);
}

QDateTime AttemptWindow::lockedUntil(const QString &key, int limit, const QDateTime &now, int unrecorded)
{
    if (!m_moments.contains(key) && unrecorded < limit)
        return {};
    const QList<QDateTime> &moments = recent(key, now);
    const qsizetype count = moments.size() + unrecorded;
    if (count < limit)
        return {};
    const qsizetype oldest = count - limit;
    return (oldest < moments.size() ? moments.at(oldest) : now).addSecs(m_length.count());
}

QString AttemptWindow::addressKey(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return QStringLiteral("address ") + (isV4 ? QHostAddress(v4).toString() : address.toString());
}

qint64 AttemptWindow::minutesUntil(const QDateTime &now, const QDateTime &then)
{
    return qMax<qint64>(1, (now.secsTo(then) + 59) / 60);
}

QList<QDateTime> &AttemptWindow::recent(const QString &key, const QDateTime &now)
{
    QList<QDateTime> &moments = m_moments[key];
    const QDateTime start = now.addSecs(-m_length.count());
    moments.removeIf([&](const QDateTime &moment) { return moment <= start; });
    return moments;
}

void AttemptWindow::forgetExpired(const QDateTime &now)
{
    const QDateTime start = now.addSecs(-m_length.count());
    m_moments.removeIf(
        [&](const auto &entry) { return entry.value().isEmpty() || entry.value().constLast() <= start; });
}
