#include "style/relative_font.h"

#include "style/appearance.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cmath>

namespace {

constexpr char kScale[] = "tidewellFontScale";
constexpr char kWeight[] = "tidewellFontWeight";
constexpr char kReading[] = "tidewellReadingText";

bool isRelative(const QObject &object)
{
    return object.property(kScale).isValid();
}

QFont baseOf(const QWidget &widget)
{
    const QWidget *parent = widget.parentWidget();
    return widget.isWindow() || !parent ? QApplication::font(&widget) : parent->font();
}

void apply(QWidget &widget)
{
    const QFont base = baseOf(widget);
    qreal scale = widget.property(kScale).toReal();
    if (widget.property(kReading).toBool())
        scale *= Appearance::current().textFactor();
    QFont font = RelativeFont::sized(widget.font(), base, scale);
    if (const int weight = widget.property(kWeight).toInt(); weight > 0)
        font.setWeight(QFont::Weight(weight));
    widget.setFont(font);
}

// Watches the parents of relative fonts (their font changed) and the relative ones themselves
// (moved to another parent; the application's font changed under a window).
class Keeper final : public QObject
{
public:
    static Keeper &instance()
    {
        static Keeper keeper;
        return keeper;
    }

    void watch(QWidget &widget)
    {
        widget.installEventFilter(this);
        if (QWidget *parent = widget.parentWidget())
            parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        switch (event->type()) {
        case QEvent::FontChange:
            for (QObject *child : widget->children()) {
                auto *childWidget = qobject_cast<QWidget *>(child);
                if (childWidget && !childWidget->isWindow() && isRelative(*childWidget))
                    apply(*childWidget);
            }
            break;
        case QEvent::ParentChange:
            if (isRelative(*widget)) {
                watch(*widget);
                apply(*widget);
            }
            break;
        case QEvent::ApplicationFontChange:
            if (isRelative(*widget) && (widget->isWindow() || !widget->parentWidget()))
                apply(*widget);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

namespace RelativeFont {

void set(QWidget &widget, qreal scale, QFont::Weight weight)
{
    widget.setProperty(kScale, scale);
    widget.setProperty(kWeight, weight == QFont::Normal ? 0 : int(weight));
    Keeper::instance().watch(widget);
    apply(widget);
}

QFont sized(QFont font, const QFont &base, qreal scale)
{
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * scale);
    else if (base.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(base.pixelSize() * scale))));
    return font;
}

bool isSet(const QWidget &widget)
{
    return isRelative(widget);
}

void followReadingSize(QWidget &widget)
{
    const bool first = !widget.property(kReading).toBool();
    widget.setProperty(kReading, true);
    if (!isRelative(widget))
        widget.setProperty(kScale, 1.0);
    Keeper::instance().watch(widget);
    apply(widget);
    if (first)
        QObject::connect(&Appearance::current(), &Appearance::textScaleChanged, &widget, [&widget] { apply(widget); });
}

} // namespace RelativeFont
