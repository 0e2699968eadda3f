#pragma once

#include "models/topic_item.h"
#include "models/topic_preset_bundle.h"
#include "pages/loading_page.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QPointer>
#include <QSet>

#include <optional>

class BackendApi;
class FlowLayout;
class PresetChip;
class PullToRefresh;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TopicCard;

// The topics tab (订阅): the user's topics with a switch and a delete button each, the preset
// industries not yet subscribed as chips, and a custom topic of one's own. Nothing changes on
// screen before the backend has agreed; a control whose change runs shows a small ring. The
// page is dropped when another tab is chosen, and answers that arrive after that change
// nothing and say nothing.
class TopicPage final : public LoadingPage
{
    Q_OBJECT

public:
    explicit TopicPage(BackendApi &api, QWidget *parent = nullptr);
    ~TopicPage() override;

    // Fetches the topics and the presets together; shows both, or the first failure.
    QCoro::Task<void> load();
    QCoro::Task<void> toggle(TopicItem topic, bool enabled);
    QCoro::Task<void> addPreset(PresetIndustryItem preset);
    // Asks for a custom topic's name and keywords and subscribes to it.
    QCoro::Task<void> addCustom();
    // Asks first; then unsubscribes.
    QCoro::Task<void> deleteTopic(TopicItem topic);
    // Shows a transient message in the window's message bar.
    void snack(const QString &text);

    // Shows lists received (what a successful load ends with).
    void showLists(QList<TopicItem> topics, PresetBundle presets);

    const QList<TopicItem> &topics() const { return m_topics; }
    const QSet<QString> &busyKeys() const { return m_busyKeys; }
    // The presets not subscribed yet: those no preset topic is named after.
    QList<PresetIndustryItem> offeredPresets() const;
    qint64 topicLimit() const;

private:
    QWidget *buildNormalView();
    void updateContent() override;
    void renderTopics();
    void renderPresets();
    QCoro::Task<void> pullRefresh();
    struct CreateOutcome
    {
        std::optional<QString> failure; // the text form of what failed; none when the topic exists
        bool reloaded = false; // the lists were loaded again on the way
    };
    // Awaits the creation of the topic called `name`. When its outcome is unknown (the
    // connection closed after the request went out), the lists are reloaded to find out.
    QCoro::Task<CreateOutcome> createTopic(QCoro::Task<TopicItem> creating, QString name);

    BackendApi &m_api;

    QList<TopicItem> m_topics;
    std::optional<PresetBundle> m_presetBundle;
    QSet<QString> m_busyKeys;

    QScrollArea *m_scroll = nullptr;
    PullToRefresh *m_pull = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_addCustom = nullptr;
    QLabel *m_noTopics = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    QList<TopicCard *> m_cards;
    QWidget *m_chipArea = nullptr;
    FlowLayout *m_chipFlow = nullptr;
    QList<PresetChip *> m_chips;
};
