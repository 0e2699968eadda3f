#pragma once

#include "models/stored_copy.h"

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

// Says that the brief on screen is the local store's copy: a quiet line while the backend is
// being asked ("离线副本 · 08:12 更新", or which older day it is), and a banner with "重试" once
// the backend could not be reached, above the list (never the page-wide error while a copy is
// there to read).
class StoredCopyNotice final : public QFrame
{
    Q_OBJECT

public:
    explicit StoredCopyNotice(std::function<void()> retry, QWidget *parent = nullptr);

    // `briefDate` is the shown brief's date; `olderDay` that it is not the current day's;
    // `failure` the message of the failed load, empty while none failed. `now` tells which
    // fetch times are today's (shown without their date).
    void showCopy(const StoredCopy &copy, const QString &briefDate, bool olderDay, const QString &failure,
                  const QDateTime &now);

    QString text() const;
    bool offersRetry() const;

    // "08:12" for a fetch of the day `now` is in, else "12-15 08:12" (local time).
    static QString fetchTime(const QDateTime &fetchedAt, const QDateTime &now);
    // "12-17" of "2026-12-17"; the text itself when it is not such a date.
    static QString shortDay(const QString &briefDate);

private:
    QLabel *m_text = nullptr;
    QLabel *m_failure = nullptr;
    QPushButton *m_retry = nullptr;
    bool m_banner = false;
};
