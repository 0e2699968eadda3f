#include "pages/settings/settings_choice.h"

#include "pages/settings/settings_texts.h"
#include "style/ink.h"
#include "style/widget_look.h"
#include "widgets/painted_icon.h"

#include <QActionGroup>
#include <QMenu>
#include <QPainter>

namespace {
// Room at the end for the arrow, in pixels.
constexpr int kArrowSpace = 26;
} // namespace

SettingsChoice::SettingsChoice(QStringList options, QWidget *parent)
    : QPushButton(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("settingsChoice"));
    setToolTip(SettingsTexts::choose);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    WidgetLook::setStyleSheet(*this, [] {
        return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                              " padding: 4px %6px 4px 10px; text-align: left; }"
                              "QPushButton:hover { background: %4; }"
                              "QPushButton:focus { border-color: %5; }")
            .arg(ink(Ink::Card).name(), ink(Ink::Body).name(), ink(Ink::Border).name(), ink(Ink::Chip).name(),
                 ink(Ink::FocusRing).name())
            .arg(kArrowSpace);
    });
    connect(this, &QPushButton::clicked, this, &SettingsChoice::openMenu);
}

void SettingsChoice::setLabel(const QString &label)
{
    m_label = label;
    setAccessibleName(m_label + u' ' + m_value);
}

void SettingsChoice::setValue(const QString &value)
{
    m_value = value;
    setText(fontMetrics().elidedText(value, Qt::ElideRight, maxTextWidth));
    setAccessibleName(m_label + u' ' + m_value);
}

void SettingsChoice::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    // The arrow is painted: not every font has a glyph for one (Windows' fallback for a run of
    // Chinese text does not look beyond the Chinese font).
    QPainter painter(this);
    const int side = fontMetrics().height() * 3 / 4;
    const QRectF arrow(width() - kArrowSpace + (kArrowSpace - 10 - side) / 2.0, (height() - side) / 2.0, side, side);
    PaintedIcon::paint(painter, IconShape::ChevronDown, arrow, ink(isEnabled() ? Ink::Secondary : Ink::IconDisabled));
}

void SettingsChoice::openMenu()
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *group = new QActionGroup(menu);
    for (const QString &option : std::as_const(m_options)) {
        QAction *action = menu->addAction(option);
        action->setCheckable(true);
        action->setChecked(option == m_value);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, option] { emit chosen(option); });
    }
    menu->popup(mapToGlobal(QPoint(0, height())));
}
