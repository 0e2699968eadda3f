#include "pages/brief/date_banner.h"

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

namespace T = BriefPageTexts;

DateBanner::DateBanner(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("dateBanner"));
    WidgetLook::setStyleSheet(*this, [this] { return BannerLook::sheet(objectName()); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 4, 4);
    row->setSpacing(8);

    auto *icon = new DecorativePicture(18);
    icon->setIcon(PaintedIcon::outline(IconShape::History, Ink::Heading));
    m_text = WidgetLook::label(QString(), {.color = Ink::Heading});
    m_text->setObjectName(QStringLiteral("dateBannerText"));
    auto *back = new QPushButton(PaintedIcon::outline(IconShape::Today, Ink::AccentText), T::backToToday);
    back->setObjectName(QStringLiteral("bannerBackToToday"));
    ButtonLook::makeText(*back);
    connect(back, &QPushButton::clicked, this, &DateBanner::backToTodayRequested);

    row->addWidget(icon);
    row->addWidget(m_text, 1);
    row->addWidget(back);
}

void DateBanner::showDate(const std::optional<QString> &viewedDate)
{
    setVisible(viewedDate.has_value());
    if (viewedDate)
        m_text->setText(T::viewingPrefix + *viewedDate + T::viewingSuffix);
}
