#include "shell/app_bar.h"

#include "shell/home_texts.h"
#include "style/ink.h"
#include "widgets/painted_icon.h"
#include "style/widget_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kButtonSize = 40;
constexpr int kIconSize = 22;
constexpr int kTrailingGap = 8;

// Round, flat icon buttons; the focus ring shows where the keyboard is.
QString buttonStyle()
{
    return QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                          "QToolButton:hover { background: %1; }"
                          "QToolButton:pressed { background: %2; }"
                          "QToolButton:focus { border: 2px solid %3; }")
        .arg(ink(Ink::Hover).name(), ink(Ink::Pressed).name(), ink(Ink::FocusRing).name());
}

QToolButton *makeButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    WidgetLook::setStyleSheet(*button, buttonStyle);
    return button;
}

// Icon-only buttons are announced by the text of their tooltip.
void describe(QToolButton *button, const QString &text)
{
    button->setToolTip(text);
    button->setAccessibleName(text);
}

} // namespace

AppBar::AppBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kToolbarHeight + kAccentLineHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, kTrailingGap, kAccentLineHeight);
    row->setSpacing(0);

    m_title = new QLabel(this);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    WidgetLook::setColor(*m_title, QPalette::WindowText, Ink::Heading);
    m_title->setAccessibleDescription(HomeTexts::titleDescription);
    row->addWidget(m_title);
    row->addStretch();

    m_fullscreenButton = makeButton(this);
    m_fullscreenButton->setObjectName(QStringLiteral("fullscreenButton"));
    connect(m_fullscreenButton, &QToolButton::clicked, this, &AppBar::fullscreenRequested);
    row->addWidget(m_fullscreenButton);

    m_refreshButton = makeButton(this);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setIcon(PaintedIcon::icon(IconShape::Refresh, Ink::Heading));
    describe(m_refreshButton, HomeTexts::refreshBrief);
    connect(m_refreshButton, &QToolButton::clicked, this, &AppBar::refreshRequested);
    row->addWidget(m_refreshButton);

    m_fullscreen = true; // so that the call below sets the icon and texts
    setFullscreen(false);
}

QString AppBar::title() const
{
    return m_title->text();
}

void AppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void AppBar::setFullscreen(bool fullscreen)
{
    if (fullscreen == m_fullscreen)
        return;
    m_fullscreen = fullscreen;
    m_fullscreenButton->setIcon(
        PaintedIcon::icon(fullscreen ? IconShape::FullscreenExit : IconShape::Fullscreen, Ink::Heading));
    describe(m_fullscreenButton, fullscreen ? HomeTexts::exitFullscreen : HomeTexts::enterFullscreen);
}

void AppBar::setRefreshVisible(bool visible)
{
    m_refreshButton->setVisible(visible);
}

void AppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect bar(0, 0, width(), kToolbarHeight);
    painter.fillRect(bar, ink(Ink::Page));
    const QRect line(0, kToolbarHeight, width(), kAccentLineHeight);
    QLinearGradient gradient(line.topLeft(), line.topRight());
    gradient.setColorAt(0, ink(Ink::Accent));
    gradient.setColorAt(1, ink(Ink::AccentEnd));
    painter.fillRect(line, gradient);
}
