#pragma once

#include "models/topic_item.h"

#include <QWidget>

class ClampedLabel;
class ProgressRing;
class QLabel;
class QToolButton;
class ToggleSwitch;

// One subscribed topic: its name (with the "预设" tag for a preset), a two-line subtitle, the
// on/off switch (a small ring stands in for it while a change of the topic runs) and the
// delete button. The card only asks; the page makes the change and hands the result back.
class TopicCard final : public QWidget
{
    Q_OBJECT

public:
    explicit TopicCard(const TopicItem &topic, QWidget *parent = nullptr);

    void setTopic(const TopicItem &topic);
    void setBusy(bool busy);

    const TopicItem &topic() const { return m_topic; }
    const QString &topicId() const { return m_topic.id(); }
    ToggleSwitch *toggleSwitch() const { return m_switch; }
    QToolButton *deleteButton() const { return m_delete; }
    ClampedLabel *subtitle() const { return m_subtitle; }

    // The keywords joined with " · ", else the description, else "无关键词".
    static QString subtitleOf(const TopicItem &topic);

signals:
    void toggleRequested(bool on);
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TopicItem m_topic;
    QLabel *m_name;
    QLabel *m_tag;
    ClampedLabel *m_subtitle;
    ToggleSwitch *m_switch;
    ProgressRing *m_ring;
    QToolButton *m_delete;
    bool m_focusBackToSwitch = false;
};
