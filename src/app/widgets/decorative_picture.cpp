#include "widgets/decorative_picture.h"

#include <QPainter>

DecorativePicture::DecorativePicture(int size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DecorativePicture::setIcon(const QIcon &icon)
{
    m_icon = icon;
    m_emoji.clear();
    update();
}

void DecorativePicture::setEmoji(const QString &emoji)
{
    m_emoji = emoji;
    m_icon = QIcon();
    QFont emojiFont = font();
    emojiFont.setPixelSize(m_size * 3 / 4);
    setFont(emojiFont);
    update();
}

QSize DecorativePicture::sizeHint() const
{
    return {m_size, m_size};
}

void DecorativePicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box
        = QRect(QPoint(0, 0), QSize(m_size, m_size)).translated((width() - m_size) / 2, (height() - m_size) / 2);
    if (!m_emoji.isEmpty())
        painter.drawText(box, Qt::AlignCenter, m_emoji);
    else if (!m_icon.isNull())
        m_icon.paint(&painter, box, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
