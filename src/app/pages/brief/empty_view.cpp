#include "pages/brief/empty_view.h"

#include <QPushButton>

namespace {

const QString kEmoji = QStringLiteral("📭");
const QString kHeading = QStringLiteral("今天还没有新内容");
const QString kOnItsWayAfterDate = QStringLiteral(" 的内容还在路上。点右上角刷新看看，或者晚点再来。");
const QString kOnItsWay = QStringLiteral("内容还在路上。点右上角刷新看看，或者晚点再来。");
const QString kRetry = QStringLiteral("刷新看看");

} // namespace

EmptyView::EmptyView(std::function<void()> retry, QWidget *parent) : PlaceholderView(parent)
{
    setEmoji(kEmoji);
    setHeading(kHeading);
    setDate(QString());
    m_retry = addFilledButton(kRetry);
    connect(m_retry, &QPushButton::clicked, this, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
}

void EmptyView::setDate(const QString &date)
{
    setMessage(date.isEmpty() ? kOnItsWay : date + kOnItsWayAfterDate);
}
