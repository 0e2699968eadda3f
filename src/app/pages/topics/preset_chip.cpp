#include "pages/topics/preset_chip.h"

#include "style/theme.h"
#include "widgets/painted_icon.h"
#include "widgets/progress_ring.h"

namespace {

constexpr int kIcon = 16;
constexpr int kPaddingLeft = 10;

} // namespace

PresetChip::PresetChip(const PresetIndustryItem &preset, QWidget *parent)
    : QPushButton(preset.name(), parent)
    , m_preset(preset)
    , m_plus(PaintedIcon::icon(IconShape::Add, Ink::AccentText))
    , m_ring(new ProgressRing(kIcon, this))
{
    setObjectName(QStringLiteral("presetChip"));
    setAccessibleName(preset.name());
    setIcon(m_plus);
    setIconSize(QSize(kIcon, kIcon));
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    m_ring->hide();
}

QString PresetChip::styleSheet()
{
    return QStringLiteral("PresetChip { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                          " padding: 5px 12px 5px %5px; }"
                          "PresetChip:hover { background: %6; }"
                          "PresetChip:focus { border-color: %7; }"
                          "PresetChip:disabled { color: %8; }")
        .arg(ink(Ink::Card).name(), ink(Ink::Heading).name(), ink(Ink::Border).name())
        .arg(Theme::chipRadius + 8)
        .arg(kPaddingLeft)
        .arg(ink(Ink::Chip).name(), ink(Ink::FocusRing).name(), ink(Ink::Secondary).name());
}

void PresetChip::setBusy(bool busy)
{
    setEnabled(!busy);
    // The ring stands where the plus was; an empty icon of the same size keeps the label still.
    if (busy) {
        QPixmap blank(iconSize());
        blank.fill(Qt::transparent);
        setIcon(QIcon(blank));
    } else {
        setIcon(m_plus);
    }
    m_ring->setVisible(busy);
}

bool PresetChip::isBusy() const
{
    return m_ring->isVisibleTo(this);
}

void PresetChip::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    m_ring->move(kPaddingLeft + 1, (height() - kIcon) / 2);
}
