#include "pages/brief/error_view.h"

#include "style/ink.h"
#include "widgets/painted_icon.h"

#include "pages/brief/brief_page_texts.h"

#include <QPushButton>

namespace T = BriefPageTexts;

ErrorView::ErrorView(std::function<void()> retry, QWidget *parent)
    : PlaceholderView(parent)
{
    setIcon(PaintedIcon::outline(IconShape::CloudOff, Ink::Secondary));
    setHeading(T::todayFailed);
    m_retry = addFilledButton(T::tryAgain);
    connect(m_retry, &QPushButton::clicked, this, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
}
