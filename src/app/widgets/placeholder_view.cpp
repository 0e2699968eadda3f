#include "widgets/placeholder_view.h"

#include "style/button_look.h"
#include "style/widget_look.h"
#include "widgets/decorative_picture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPictureSize = 56;

} // namespace

PlaceholderView::PlaceholderView(QWidget *parent)
    : QWidget(parent)
    , m_picture(new DecorativePicture(kPictureSize, this))
    , m_heading(new QLabel(this))
    , m_message(new QLabel(this))
    , m_buttons(new QHBoxLayout)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);

    m_picture->hide();
    column->addWidget(m_picture, 0, Qt::AlignHCenter);

    WidgetLook::setFontScale(*m_heading, 1.35, QFont::DemiBold);
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setWordWrap(true);
    WidgetLook::setColor(*m_heading, QPalette::WindowText, Ink::Heading);
    column->addWidget(m_heading);

    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    WidgetLook::setColor(*m_message, QPalette::WindowText, Ink::Secondary);
    m_message->hide();
    column->addWidget(m_message);

    m_buttons->setSpacing(12);
    m_buttons->addStretch(1);
    m_buttons->addStretch(1);
    column->addSpacing(4);
    column->addLayout(m_buttons);
    column->addStretch(1);
}

void PlaceholderView::setIcon(const QIcon &icon)
{
    m_picture->setIcon(icon);
    m_picture->show();
}

void PlaceholderView::setEmoji(const QString &emoji)
{
    m_picture->setEmoji(emoji);
    m_picture->show();
}

void PlaceholderView::setHeading(const QString &text)
{
    m_heading->setText(text);
}

void PlaceholderView::setMessage(const QString &text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

QPushButton *PlaceholderView::addFilledButton(const QString &text)
{
    auto *button = new QPushButton(text, this);
    ButtonLook::makeFilled(*button);
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

QPushButton *PlaceholderView::addTextButton(const QString &text, const QIcon &icon)
{
    auto *button = new QPushButton(icon, text, this);
    ButtonLook::makeText(*button);
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

QString PlaceholderView::heading() const
{
    return m_heading->text();
}

QString PlaceholderView::message() const
{
    return m_message->text();
}
