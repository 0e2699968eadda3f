#include "pages/settings/settings_row.h"

#include "pages/settings/settings_row_accessible.h"
#include "style/ink.h"
#include "widgets/decorative_picture.h"
#include "style/widget_look.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kIcon = 22;

} // namespace

SettingsRow::SettingsRow(std::optional<IconShape> icon, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_titleLabel(WidgetLook::label(QString(), {.color = Ink::Heading}, this))
    , m_subtitle(WidgetLook::label(QString(), {.color = Ink::Secondary, .scale = 0.88}, this))
    , m_texts(new QVBoxLayout)
    , m_value(WidgetLook::label(QString(), {.color = Ink::Body, .scale = 0.95}, this))
    , m_trailing(new QHBoxLayout)
    , m_chevron(new DecorativePicture(20, this))
{
    SettingsRowAccessible::installFactory();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(14);
    if (icon) {
        m_icon = new DecorativePicture(kIcon, this);
        m_icon->setIcon(PaintedIcon::icon(*icon, Ink::AccentText));
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
    }
    m_titleLabel->setText(title);
    m_texts->setSpacing(2);
    m_texts->addWidget(m_titleLabel);
    m_subtitle->setWordWrap(true);
    m_subtitle->hide();
    m_texts->addWidget(m_subtitle);
    row->addLayout(m_texts, 1);

    m_value->hide();
    row->addWidget(m_value, 0, Qt::AlignVCenter);
    m_trailing->setSpacing(8);
    row->addLayout(m_trailing);
    m_chevron->setIcon(PaintedIcon::icon(IconShape::ChevronRight, Ink::Secondary));
    m_chevron->hide();
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    updateAccessibleName();
}

void SettingsRow::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setText(title);
    updateAccessibleName();
}

void SettingsRow::setIcon(IconShape icon)
{
    if (m_icon)
        m_icon->setIcon(PaintedIcon::icon(icon, Ink::AccentText));
}

void SettingsRow::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    updateAccessibleName();
}

void SettingsRow::setSubtitleWidget(QWidget *widget)
{
    m_texts->addWidget(widget);
}

void SettingsRow::setValue(const QString &value)
{
    m_value->setText(value);
    m_value->setVisible(!value.isEmpty());
    updateAccessibleName();
}

void SettingsRow::setTrailing(QWidget *widget)
{
    m_trailing->addWidget(widget, 0, Qt::AlignVCenter);
}

void SettingsRow::setChevron(bool chevron)
{
    m_chevron->setVisible(chevron);
}

void SettingsRow::setTappable(bool tappable)
{
    m_tappable = tappable;
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QString SettingsRow::subtitle() const
{
    return m_subtitle->text();
}

QString SettingsRow::value() const
{
    return m_value->text();
}

void SettingsRow::updateAccessibleName()
{
    QStringList parts{m_title};
    if (!m_subtitle->text().isEmpty())
        parts.append(m_subtitle->text());
    if (!m_value->text().isEmpty())
        parts.append(m_value->text());
    setAccessibleName(parts.join(u' '));
}

bool SettingsRow::hitButton(const QPoint &pos) const
{
    return m_tappable && QAbstractButton::hitButton(pos);
}

void SettingsRow::keyPressEvent(QKeyEvent *event)
{
    if (m_tappable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SettingsRow::paintEvent(QPaintEvent *)
{
    if (!m_tappable)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown())
        painter.fillRect(rect(), ink(Ink::Chip));
    if (hasFocus()) {
        painter.setPen(QPen(ink(Ink::FocusRing), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
    }
}
