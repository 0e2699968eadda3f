#include "style/widget_look.h"

#include "style/appearance.h"
#include "style/relative_font.h"
#include "style/theme.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QLabel>
#include <QList>
#include <QWidget>

namespace {

// What a widget has asked of the look, applied again when the look changes. A child of the
// widget, so it goes with it.
class LookFollower final : public QObject
{
public:
    explicit LookFollower(QWidget &widget)
        : QObject(&widget)
        , m_widget(widget)
    {
        connect(&Appearance::current(), &Appearance::lookChanged, this, &LookFollower::applyAll);
    }

    static LookFollower &of(QWidget &widget)
    {
        for (QObject *child : widget.children()) {
            if (auto *follower = dynamic_cast<LookFollower *>(child))
                return *follower;
        }
        return *new LookFollower(widget);
    }

    void setColour(QPalette::ColorRole role, Ink ink)
    {
        m_colours.insert(role, ink);
        applyColours();
    }

    void setFixedColour(QPalette::ColorRole role, const QColor &colour)
    {
        m_fixed.insert(role, colour);
        applyColours();
    }

    void setSheet(std::function<QString()> sheet)
    {
        m_sheet = std::move(sheet);
        m_widget.setStyleSheet(m_sheet());
        // A widget with a style sheet no longer hears its parent's font change unless the parent
        // has one too; made relative, it follows all the same (a button beside reading text).
        if (!RelativeFont::isSet(m_widget))
            RelativeFont::set(m_widget, 1.0);
    }

    void add(std::function<void()> apply)
    {
        apply();
        m_others.append(std::move(apply));
    }

private:
    void applyColours()
    {
        // Only these roles become the widget's own; every other one stays inherited and follows
        // its parent and the application. (A copy of the widget's palette would make roles its
        // own that it only had from elsewhere, at their colours of the moment.)
        QPalette palette;
        for (auto it = m_fixed.cbegin(); it != m_fixed.cend(); ++it)
            palette.setColor(it.key(), it.value());
        for (auto it = m_colours.cbegin(); it != m_colours.cend(); ++it)
            palette.setColor(it.key(), ink(it.value()));
        m_widget.setPalette(palette);
    }

    void applyAll()
    {
        if (!m_colours.isEmpty() || !m_fixed.isEmpty())
            applyColours();
        if (m_sheet)
            m_widget.setStyleSheet(m_sheet());
        for (const std::function<void()> &apply : std::as_const(m_others))
            apply();
    }

    QWidget &m_widget;
    QHash<QPalette::ColorRole, Ink> m_colours;
    QHash<QPalette::ColorRole, QColor> m_fixed;
    std::function<QString()> m_sheet;
    QList<std::function<void()>> m_others;
};

} // namespace

namespace WidgetLook {

void setColor(QWidget &widget, QPalette::ColorRole role, Ink ink)
{
    LookFollower::of(widget).setColour(role, ink);
}

void setFixedColor(QWidget &widget, QPalette::ColorRole role, const QColor &colour)
{
    LookFollower::of(widget).setFixedColour(role, colour);
}

void fill(QWidget &widget, Ink ink)
{
    setColor(widget, QPalette::Window, ink);
    widget.setAutoFillBackground(true);
}

void paintCard(QWidget &widget)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::cardRadius, Theme::cardRadius);
    painter.fillPath(card, ink(Ink::Card));
    painter.setPen(QPen(ink(Ink::Border), 1));
    painter.drawPath(card);
}

void setStyleSheet(QWidget &widget, std::function<QString()> sheet)
{
    LookFollower::of(widget).setSheet(std::move(sheet));
}

void onLookChange(QWidget &widget, std::function<void()> apply)
{
    LookFollower::of(widget).add(std::move(apply));
}

void setFontScale(QWidget &widget, qreal scale, QFont::Weight weight)
{
    RelativeFont::set(widget, scale, weight);
}

void setFontPixels(QWidget &widget, int pixels, QFont::Weight weight, qreal letterSpacing)
{
    QFont font = widget.font();
    font.setPixelSize(pixels);
    if (weight != QFont::Normal)
        font.setWeight(weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    widget.setFont(font);
}

QLabel *label(const QString &text, const LabelLook &look, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(look.wrap);
    if (look.scale != 1.0 || look.weight != QFont::Normal)
        setFontScale(*label, look.scale, look.weight);
    setColor(*label, QPalette::WindowText, look.color);
    return label;
}

} // namespace WidgetLook
