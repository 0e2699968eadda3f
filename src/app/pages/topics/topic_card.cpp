#include "pages/topics/topic_card.h"

#include "pages/topics/clamped_label.h"
#include "pages/topics/topic_texts.h"
#include "style/widget_look.h"
#include "widgets/painted_icon.h"
#include "widgets/progress_ring.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace T = TopicTexts;

TopicCard::TopicCard(const TopicItem &topic, QWidget *parent)
    : QWidget(parent)
    , m_name(WidgetLook::label(QString(), {.color = Ink::Heading, .weight = QFont::DemiBold}, this))
    , m_tag(WidgetLook::label(T::presetTag, {.color = Ink::TagText, .scale = 0.8}, this))
    , m_subtitle(new ClampedLabel(2, this))
    , m_switch(new ToggleSwitch(this))
    , m_ring(new ProgressRing(20, this))
    , m_delete(new QToolButton(this))
{
    setObjectName(QStringLiteral("topicCard"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = new QHBoxLayout;
    title->setSpacing(8);
    m_name->setObjectName(QStringLiteral("topicName"));
    m_tag->setObjectName(QStringLiteral("presetTag"));
    m_tag->setContentsMargins(6, 1, 6, 1);
    // Dark blue on light blue in the light look.
    WidgetLook::fill(*m_tag, Ink::TagGround);
    title->addWidget(m_name);
    title->addWidget(m_tag);
    title->addStretch(1);
    texts->addLayout(title);

    m_subtitle->setObjectName(QStringLiteral("topicSubtitle"));
    WidgetLook::setFontScale(*m_subtitle, 0.9);
    WidgetLook::setColor(*m_subtitle, QPalette::WindowText, Ink::Secondary);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    m_switch->setObjectName(QStringLiteral("topicSwitch"));
    connect(m_switch, &ToggleSwitch::toggleRequested, this, &TopicCard::toggleRequested);
    m_ring->setObjectName(QStringLiteral("topicBusy"));
    m_ring->setFixedSize(m_switch->sizeHint());
    m_ring->hide();
    row->addWidget(m_switch);
    row->addWidget(m_ring);

    m_delete->setObjectName(QStringLiteral("topicDelete"));
    m_delete->setIcon(PaintedIcon::icon(IconShape::Delete, Ink::Secondary));
    m_delete->setIconSize(QSize(20, 20));
    m_delete->setToolTip(T::deleteTip);
    m_delete->setAutoRaise(true);
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setFocusPolicy(Qt::StrongFocus);
    connect(m_delete, &QToolButton::clicked, this, &TopicCard::deleteRequested);
    row->addWidget(m_delete);

    setTopic(topic);
}

QString TopicCard::subtitleOf(const TopicItem &topic)
{
    if (!topic.keywords().isEmpty())
        return topic.keywords().join(T::keywordSeparator);
    return topic.description().value_or(T::noKeywords);
}

void TopicCard::setTopic(const TopicItem &topic)
{
    m_topic = topic;
    m_name->setText(topic.name());
    m_tag->setVisible(topic.isPreset());
    m_subtitle->setText(subtitleOf(topic));
    m_switch->setOn(topic.enabled());
    // Screen readers hear whose switch and delete button these are.
    m_switch->setAccessibleName(topic.name() + u' ' + (topic.enabled() ? T::switchedOn : T::switchedOff));
    m_delete->setAccessibleName(T::deleteTip + u' ' + topic.name());
    setAccessibleName(topic.name());
    setAccessibleDescription(m_subtitle->text());
}

void TopicCard::setBusy(bool busy)
{
    // The ring takes the switch's place; the keyboard waits on the delete button meanwhile and
    // goes back to the switch when it returns.
    if (busy && m_switch->hasFocus()) {
        m_delete->setFocus();
        m_focusBackToSwitch = true;
    }
    m_switch->setVisible(!busy);
    m_ring->setVisible(busy);
    if (!busy && std::exchange(m_focusBackToSwitch, false) && m_delete->hasFocus())
        m_switch->setFocus();
}

void TopicCard::paintEvent(QPaintEvent *)
{
    WidgetLook::paintCard(*this);
}
