#pragma once

#include <QFrame>

#include <optional>

class QLabel;

// The brief page's banner while a past day is shown: "正在查看 " + date + " 的日报" and a way
// back to today.
class DateBanner final : public QFrame
{
    Q_OBJECT

public:
    explicit DateBanner(QWidget *parent = nullptr);

    // Shown with this day's text while a day is viewed, hidden for today (none).
    void showDate(const std::optional<QString> &viewedDate);

signals:
    void backToTodayRequested();

private:
    QLabel *m_text;
};
