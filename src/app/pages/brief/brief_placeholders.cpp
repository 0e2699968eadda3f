#include "pages/brief/brief_placeholders.h"

#include "pages/brief/brief_page_texts.h"
#include "pages/brief/empty_view.h"
#include "pages/brief/error_view.h"
#include "widgets/painted_icon.h"
#include "widgets/placeholder_view.h"

#include <QPushButton>
#include <QStackedWidget>

namespace T = BriefPageTexts;

BriefPlaceholders::BriefPlaceholders(QStackedWidget &page, QStackedWidget &body, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_body(body)
{}

void BriefPlaceholders::showTodayFailed(const QString &message)
{
    if (!m_todayFailed) {
        m_todayFailed = new ErrorView([this] { emit reloadTodayRequested(); });
        m_todayFailed->setObjectName(QStringLiteral("errorView"));
        m_page.addWidget(m_todayFailed);
    }
    m_todayFailed->setMessage(message);
    m_page.setCurrentWidget(m_todayFailed);
}

void BriefPlaceholders::showTodayEmpty(const QString &date)
{
    if (!m_todayEmpty) {
        m_todayEmpty = new EmptyView([this] { emit reloadTodayRequested(); });
        m_todayEmpty->setObjectName(QStringLiteral("emptyView"));
        m_body.addWidget(m_todayEmpty);
    }
    m_todayEmpty->setDate(date);
    m_body.setCurrentWidget(m_todayEmpty);
}

void BriefPlaceholders::showPastDayFailed(const QString &message)
{
    if (!m_pastDayFailed) {
        m_pastDayFailed = new PlaceholderView;
        m_pastDayFailed->setObjectName(QStringLiteral("pastDayErrorView"));
        m_pastDayFailed->setIcon(PaintedIcon::outline(IconShape::HistoryOff, Ink::Secondary));
        m_pastDayFailed->setHeading(T::pastDayFailed);
        QPushButton *retry = m_pastDayFailed->addFilledButton(T::retry);
        retry->setObjectName(QStringLiteral("pastDayRetry"));
        connect(retry, &QPushButton::clicked, this, &BriefPlaceholders::retryPastDayRequested);
        QPushButton *back = m_pastDayFailed->addTextButton(T::backToToday);
        back->setObjectName(QStringLiteral("pastDayErrorBackToToday"));
        connect(back, &QPushButton::clicked, this, &BriefPlaceholders::backToTodayRequested);
        m_body.addWidget(m_pastDayFailed);
    }
    m_pastDayFailed->setMessage(message);
    m_body.setCurrentWidget(m_pastDayFailed);
}

void BriefPlaceholders::showPastDayEmpty(const QString &date)
{
    if (!m_pastDayEmpty) {
        m_pastDayEmpty = new PlaceholderView;
        m_pastDayEmpty->setObjectName(QStringLiteral("pastDayEmptyView"));
        m_pastDayEmpty->setEmoji(T::emptyEmoji);
        QPushButton *back = m_pastDayEmpty->addFilledButton(T::backToToday);
        back->setObjectName(QStringLiteral("pastDayEmptyBackToToday"));
        connect(back, &QPushButton::clicked, this, &BriefPlaceholders::backToTodayRequested);
        m_body.addWidget(m_pastDayEmpty);
    }
    m_pastDayEmpty->setHeading(date + T::pastDayEmptySuffix);
    m_body.setCurrentWidget(m_pastDayEmpty);
}
