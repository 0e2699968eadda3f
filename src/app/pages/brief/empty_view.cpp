#include "pages/brief/empty_view.h"

#include "pages/brief/brief_page_texts.h"

#include <QPushButton>

namespace T = BriefPageTexts;

EmptyView::EmptyView(std::function<void()> retry, QWidget *parent)
    : PlaceholderView(parent)
{
    setEmoji(T::emptyEmoji);
    setHeading(T::todayEmpty);
    setDate(QString());
    m_retry = addFilledButton(T::refreshToSee);
    connect(m_retry, &QPushButton::clicked, this, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
}

void EmptyView::setDate(const QString &date)
{
    setMessage(date.isEmpty() ? T::onItsWay : date + T::onItsWayAfterDate);
}
