#include "pages/brief/stored_copy_notice.h"

#include "models/brief_day.h"
#include "pages/brief/banner_look.h"
#include "pages/brief/brief_page_texts.h"
#include "style/button_look.h"
#include "style/ink.h"
#include "style/widget_look.h"
#include "widgets/decorative_picture.h"
#include "widgets/painted_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = BriefPageTexts;

StoredCopyNotice::StoredCopyNotice(std::function<void()> retry, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("storedCopyNotice"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);

    auto *icon = new DecorativePicture(18);
    icon->setIcon(PaintedIcon::outline(IconShape::CloudOff, Ink::Secondary));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_text = WidgetLook::label(QString(), {.color = Ink::Secondary, .scale = 0.9});
    m_text->setObjectName(QStringLiteral("storedCopyText"));
    m_failure = WidgetLook::label(QString(), {.color = Ink::Secondary, .scale = 0.85, .wrap = true});
    m_failure->setObjectName(QStringLiteral("storedCopyFailure"));
    texts->addWidget(m_text);
    texts->addWidget(m_failure);

    m_retry = new QPushButton(PaintedIcon::outline(IconShape::Refresh, Ink::AccentText), T::retry);
    m_retry->setObjectName(QStringLiteral("storedCopyRetry"));
    ButtonLook::makeText(*m_retry);
    connect(m_retry, &QPushButton::clicked, this, [retry = std::move(retry)] {
        if (retry)
            retry();
    });

    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(m_retry, 0, Qt::AlignVCenter);
}

void StoredCopyNotice::showCopy(const StoredCopy &copy, const QString &briefDate, bool olderDay, const QString &failure,
                                const QDateTime &now)
{
    const QString updated = fetchTime(copy.fetchedAt, now) + T::storedUpdatedSuffix;
    const QString day = T::storedOlderDayPrefix + shortDay(briefDate) + T::storedOlderDaySuffix;
    const bool failed = !failure.isEmpty();
    QString text;
    if (failed && olderDay)
        text = T::offlinePrefix + day;
    else if (failed)
        text = T::offlinePrefix + T::offlineStoredCopy + T::storedSeparator + updated;
    else if (olderDay)
        text = day + T::storedSeparator + T::storedCopy + T::storedSeparator + updated;
    else
        text = T::storedCopy + T::storedSeparator + updated;
    m_text->setText(text);
    m_failure->setText(failure);
    m_failure->setVisible(failed);
    m_retry->setVisible(failed);
    // Quiet while the backend is being asked; a banner once it could not be reached.
    if (failed != m_banner) {
        m_banner = failed;
        WidgetLook::setColor(*m_text, QPalette::WindowText, failed ? Ink::Body : Ink::Secondary);
        WidgetLook::setStyleSheet(*this, [this] { return m_banner ? BannerLook::sheet(objectName()) : QString(); });
    }
    layout()->setContentsMargins(failed ? QMargins(12, 4, 4, 4) : QMargins(4, 0, 4, 0));
}

QString StoredCopyNotice::text() const
{
    return m_text->text();
}

bool StoredCopyNotice::offersRetry() const
{
    return !m_retry->isHidden();
}

QString StoredCopyNotice::fetchTime(const QDateTime &fetchedAt, const QDateTime &now)
{
    const QDateTime local = fetchedAt.toLocalTime();
    const QString time = local.toString(QStringLiteral("HH:mm"));
    if (local.date() == now.toLocalTime().date())
        return time;
    return local.toString(QStringLiteral("MM-dd")) + u' ' + time;
}

QString StoredCopyNotice::shortDay(const QString &briefDate)
{
    if (const std::optional<QDate> day = BriefDay::parse(briefDate))
        return day->toString(QStringLiteral("MM-dd"));
    return briefDate;
}
