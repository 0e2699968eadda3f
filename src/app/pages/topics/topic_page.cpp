#include "pages/topics/topic_page.h"

#include "api/backend_api.h"
#include "api/unknown_outcome_exception.h"
#include "core/detached_task.h"
#include "core/or_failure.h"
#include "core/tidewell_exception.h"
#include "pages/topics/custom_topic_dialog.h"
#include "pages/topics/preset_chip.h"
#include "pages/topics/topic_card.h"
#include "pages/topics/topic_texts.h"
#include "style/button_look.h"
#include "style/relative_font.h"
#include "style/ink.h"
#include "widgets/column_scroll_area.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_beside.h"
#include "widgets/flow_layout.h"
#include "widgets/message_bar.h"
#include "widgets/painted_icon.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/toggle_switch.h"
#include "style/widget_look.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace T = TopicTexts;

namespace {

constexpr qint64 kDefaultTopicLimit = 20;

} // namespace

TopicPage::TopicPage(BackendApi &api, QWidget *parent)
    : LoadingPage(parent)
    , m_api(api)
{
    setObjectName(QStringLiteral("topicPage"));
    // Topic names, keywords and presets are reading text: the page follows the chosen size.
    RelativeFont::followReadingSize(*this);
    start({QStringLiteral("topics"), T::loadFailed, T::tryAgain}, buildNormalView(), [this] { return load(); });
}

TopicPage::~TopicPage() = default;

QWidget *TopicPage::buildNormalView()
{
    m_scroll = makeColumnScrollArea(QStringLiteral("topicsList"));

    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 8, 16);
    rows->setSpacing(12);

    auto *header = new QHBoxLayout;
    m_count = WidgetLook::label(QString(), {.color = Ink::Heading, .weight = QFont::DemiBold}, column);
    m_count->setObjectName(QStringLiteral("topicCount"));
    m_addCustom = new QPushButton(PaintedIcon::icon(IconShape::Add, Ink::AccentText), T::addCustom, column);
    m_addCustom->setObjectName(QStringLiteral("addCustomTopic"));
    ButtonLook::makeOutlined(*m_addCustom);
    connect(m_addCustom, &QPushButton::clicked, this, [this] { detached(addCustom()); });
    header->addWidget(m_count);
    header->addStretch(1);
    header->addWidget(m_addCustom);
    rows->addLayout(header);

    m_noTopics = WidgetLook::label(T::noTopics, {.color = Ink::Secondary, .wrap = true}, column);
    m_noTopics->setObjectName(QStringLiteral("noTopics"));
    m_noTopics->setAlignment(Qt::AlignCenter);
    m_noTopics->setContentsMargins(0, 16, 0, 16);
    rows->addWidget(m_noTopics);
    m_cardColumn = new QVBoxLayout;
    m_cardColumn->setSpacing(10);
    rows->addLayout(m_cardColumn);

    auto *divider = new QWidget(column);
    divider->setFixedHeight(1);
    WidgetLook::fill(*divider, Ink::Divider);
    rows->addSpacing(4);
    rows->addWidget(divider);

    auto *heading = WidgetLook::label(T::presetsHeading, {.color = Ink::Heading, .weight = QFont::DemiBold}, column);
    heading->setObjectName(QStringLiteral("presetsHeading"));
    rows->addWidget(heading);

    m_chipArea = new QWidget(column);
    m_chipArea->setObjectName(QStringLiteral("presetChips"));
    m_chipArea->setAccessibleName(T::presetsHeading);
    WidgetLook::setStyleSheet(*m_chipArea, &PresetChip::styleSheet);
    m_chipFlow = new FlowLayout(m_chipArea, 8);
    m_chipFlow->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(m_chipArea);
    rows->addStretch(1);

    m_scroll->setWidget(column);
    m_pull = new PullToRefresh(m_scroll);
    connect(m_pull, &PullToRefresh::refreshRequested, this, [this] { detached(pullRefresh()); });
    return m_scroll;
}

QCoro::Task<void> TopicPage::load()
{
    QPointer<TopicPage> self(this);
    loadStarted();
    redraw();

    // Both requests run at once; the page goes on when both have ended.
    std::optional<QString> failure;
    auto topicsTask = orFailure(m_api.fetchTopics(), failure);
    auto presetsTask = orFailure(m_api.fetchPresets(), failure);
    std::optional<QList<TopicItem>> topics = co_await std::move(topicsTask);
    std::optional<PresetBundle> presets = co_await std::move(presetsTask);
    if (!self)
        co_return;
    if (topics && presets) {
        showLists(std::move(*topics), std::move(*presets));
        co_return;
    }
    // The lists of an earlier load stay for the next success to replace.
    loadEnded(failure);
    redraw();
}

void TopicPage::showLists(QList<TopicItem> topics, PresetBundle presets)
{
    m_topics = std::move(topics);
    m_presetBundle = std::move(presets);
    loadEnded(std::nullopt);
    redraw();
}

QCoro::Task<void> TopicPage::pullRefresh()
{
    QPointer<TopicPage> self(this);
    co_await load();
    if (self)
        m_pull->setRefreshing(false);
}

QCoro::Task<void> TopicPage::toggle(TopicItem topic, bool enabled)
{
    QPointer<TopicPage> self(this);
    const QString id = topic.id();
    m_busyKeys.insert(id);
    redraw();

    std::optional<TopicItem> updated;
    QString failure;
    try {
        updated = co_await m_api.updateTopic(id, enabled);
    } catch (const std::exception &error) {
        failure = errorTextForm(error);
    }
    if (!self)
        co_return;
    if (updated) {
        for (TopicItem &shown : m_topics) {
            if (shown.id() == updated->id())
                shown = *updated;
        }
    } else {
        snack(T::saveFailed + failure);
    }
    m_busyKeys.remove(id);
    redraw();
}

QCoro::Task<void> TopicPage::addPreset(PresetIndustryItem preset)
{
    QPointer<TopicPage> self(this);
    m_busyKeys.insert(preset.key());
    redraw();

    const CreateOutcome created = co_await createTopic(m_api.createPresetTopic(preset.key()), preset.name());
    if (!self)
        co_return;
    if (created.failure) {
        snack(T::subscribeFailed + *created.failure);
    } else {
        if (!created.reloaded)
            co_await load();
        if (!self)
            co_return;
        snack(T::subscribedPrefixMessage + preset.name() + T::quoteEnd);
    }
    m_busyKeys.remove(preset.key());
    redraw();
}

QCoro::Task<void> TopicPage::addCustom()
{
    QPointer<TopicPage> self(this);
    auto *dialog = new CustomTopicDialog(this);
    QPointer<CustomTopicDialog> asked(dialog);
    const bool yes = co_await acceptedBeside(dialog);
    // The dialog still exists while it reports its end; its texts are taken now.
    if (!self || !yes || !asked)
        co_return;
    const QString name = asked->name();
    const QStringList keywords = asked->keywords();
    if (name.isEmpty()) {
        snack(T::nameRequired);
        co_return;
    }

    const CreateOutcome created = co_await createTopic(m_api.createCustomTopic(name, keywords), name);
    if (!self)
        co_return;
    if (created.failure) {
        snack(T::addFailed + *created.failure);
        co_return;
    }
    if (!created.reloaded)
        co_await load();
    if (self)
        snack(T::addedPrefix + name + T::quoteEnd);
}

QCoro::Task<TopicPage::CreateOutcome> TopicPage::createTopic(QCoro::Task<TopicItem> creating, QString name)
{
    QPointer<TopicPage> self(this);
    // The topics shown before: one of them bearing the name is not the one asked for now (the
    // backend refuses a second topic of a name).
    QSet<QString> shownBefore;
    for (const TopicItem &topic : std::as_const(m_topics))
        shownBefore.insert(topic.id());
    CreateOutcome outcome;
    bool unknown = false;
    try {
        co_await std::move(creating);
    } catch (const UnknownOutcomeException &error) {
        outcome.failure = error.toString();
        unknown = true;
    } catch (const std::exception &error) {
        outcome.failure = errorTextForm(error);
    }
    if (unknown && self) {
        // The connection closed after the request went out: the reloaded list says whether the
        // topic arrived.
        outcome.reloaded = true;
        co_await load();
        if (self && std::any_of(m_topics.cbegin(), m_topics.cend(), [&](const TopicItem &topic) {
                return topic.name() == name && !shownBefore.contains(topic.id());
            }))
            outcome.failure.reset();
    }
    co_return outcome;
}

QCoro::Task<void> TopicPage::deleteTopic(TopicItem topic)
{
    QPointer<TopicPage> self(this);
    const bool yes = co_await acceptedBeside(new ConfirmDialog(
        T::deleteTitle, T::deleteQuestionPrefix + topic.name() + T::deleteQuestionSuffix, T::deleteConfirm, this));
    if (!self || !yes)
        co_return;
    const QString id = topic.id();
    m_busyKeys.insert(id);
    redraw();

    std::optional<QString> failure;
    try {
        co_await m_api.deleteTopic(id);
    } catch (const std::exception &error) {
        failure = errorTextForm(error);
    }
    if (!self)
        co_return;
    if (failure) {
        snack(T::deleteFailed + *failure);
    } else {
        m_topics.removeIf([&id](const TopicItem &shown) { return shown.id() == id; });
        snack(T::deletedPrefix + topic.name() + T::quoteEnd);
    }
    m_busyKeys.remove(id);
    redraw();
}

void TopicPage::snack(const QString &text)
{
    MessageBar::show(this, text);
}

QList<PresetIndustryItem> TopicPage::offeredPresets() const
{
    if (!m_presetBundle)
        return {};
    QSet<QString> subscribed;
    for (const TopicItem &topic : m_topics) {
        if (topic.isPreset())
            subscribed.insert(topic.name());
    }
    QList<PresetIndustryItem> offered;
    for (const PresetIndustryItem &preset : m_presetBundle->presets()) {
        if (!subscribed.contains(preset.name()))
            offered.append(preset);
    }
    return offered;
}

qint64 TopicPage::topicLimit() const
{
    return m_presetBundle ? m_presetBundle->maxTopics() : kDefaultTopicLimit;
}

void TopicPage::updateContent()
{
    m_count->setText(T::subscribedPrefix + QString::number(m_topics.size()) + T::subscribedSeparator
                     + QString::number(topicLimit()));
    renderTopics();
    renderPresets();
}

void TopicPage::renderTopics()
{
    m_noTopics->setVisible(m_topics.isEmpty());

    // The same topics in the same order are updated in place, so the keyboard and the scroll
    // position stay where they are; any other list is built anew.
    bool same = m_cards.size() == m_topics.size();
    for (qsizetype i = 0; same && i < m_topics.size(); ++i)
        same = m_cards.at(i)->topicId() == m_topics.at(i).id();
    if (!same) {
        const bool hadFocus = m_scroll->widget()->isAncestorOf(QApplication::focusWidget());
        // Taken out at once, deleted later: the change may come from one of their own signals.
        for (TopicCard *card : std::as_const(m_cards)) {
            m_cardColumn->removeWidget(card);
            card->hide();
            card->deleteLater();
        }
        m_cards.clear();
        for (const TopicItem &topic : std::as_const(m_topics)) {
            auto *card = new TopicCard(topic, m_scroll->widget());
            connect(card, &TopicCard::toggleRequested, this,
                    [this, card](bool on) { detached(toggle(card->topic(), on)); });
            connect(card, &TopicCard::deleteRequested, this, [this, card] { detached(deleteTopic(card->topic())); });
            m_cardColumn->addWidget(card);
            m_cards.append(card);
        }
        if (hadFocus && !m_scroll->widget()->isAncestorOf(QApplication::focusWidget()))
            m_addCustom->setFocus();
    }
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        m_cards.at(i)->setTopic(m_topics.at(i));
        m_cards.at(i)->setBusy(m_busyKeys.contains(m_topics.at(i).id()));
    }
}

void TopicPage::renderPresets()
{
    const QList<PresetIndustryItem> offered = offeredPresets();
    bool same = m_chips.size() == offered.size();
    for (qsizetype i = 0; same && i < offered.size(); ++i)
        same = m_chips.at(i)->preset() == offered.at(i);
    if (!same) {
        for (PresetChip *chip : std::as_const(m_chips)) {
            m_chipFlow->removeWidget(chip);
            chip->hide();
            chip->deleteLater();
        }
        m_chips.clear();
        for (const PresetIndustryItem &preset : offered) {
            auto *chip = new PresetChip(preset, m_chipArea);
            connect(chip, &QPushButton::clicked, this, [this, chip] { detached(addPreset(chip->preset())); });
            m_chipFlow->addWidget(chip);
            m_chips.append(chip);
        }
    }
    for (PresetChip *chip : std::as_const(m_chips))
        chip->setBusy(m_busyKeys.contains(chip->preset().key()));
}
