#pragma once

#include <QObject>
#include <QString>

class EmptyView;
class ErrorView;
class PlaceholderView;
class QStackedWidget;

// What the brief page shows in place of a brief, each made when first needed (most starts show
// none of them): today's failure over the whole page, and in the body today's empty day, a past
// day's failure and a past day's empty day. Their buttons ask through the signals.
class BriefPlaceholders final : public QObject
{
    Q_OBJECT

public:
    // `page` holds today's failure, `body` the others.
    BriefPlaceholders(QStackedWidget &page, QStackedWidget &body, QObject *parent = nullptr);

    // Each fills its view with what it shows and makes it the current one of its stack.
    void showTodayFailed(const QString &message);
    void showTodayEmpty(const QString &date);
    void showPastDayFailed(const QString &message);
    void showPastDayEmpty(const QString &date);

signals:
    // 再试一次 and 刷新看看: today's brief again.
    void reloadTodayRequested();
    // 重试 of a past day.
    void retryPastDayRequested();
    // 回到今天.
    void backToTodayRequested();

private:
    QStackedWidget &m_page;
    QStackedWidget &m_body;
    ErrorView *m_todayFailed = nullptr;
    EmptyView *m_todayEmpty = nullptr;
    PlaceholderView *m_pastDayFailed = nullptr;
    PlaceholderView *m_pastDayEmpty = nullptr;
};
