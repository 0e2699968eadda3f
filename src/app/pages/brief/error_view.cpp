#include "pages/brief/error_view.h"

#include "style/theme.h"
#include "widgets/painted_icon.h"

#include <QPushButton>

namespace {

const QString kHeading = QStringLiteral("今天的日报暂时没加载出来");
const QString kRetry = QStringLiteral("再试一次");

} // namespace

ErrorView::ErrorView(std::function<void()> retry, QWidget *parent) : PlaceholderView(parent)
{
    setIcon(PaintedIcon::icon(IconShape::CloudOff, Theme::secondaryText, PaintedIcon::faded(Theme::secondaryText)));
    setHeading(kHeading);
    m_retry = addFilledButton(kRetry);
    connect(m_retry, &QPushButton::clicked, this, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
}
