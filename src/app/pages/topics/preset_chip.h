#pragma once

#include "models/topic_preset_industry_item.h"

#include <QPushButton>

class ProgressRing;

// A preset industry not yet subscribed: its name behind a plus; pressing it subscribes. While
// the subscription runs a small ring stands in for the plus and the chip is disabled.
class PresetChip final : public QPushButton
{
    Q_OBJECT

public:
    explicit PresetChip(const PresetIndustryItem &preset, QWidget *parent = nullptr);

    const PresetIndustryItem &preset() const { return m_preset; }
    void setBusy(bool busy);
    bool isBusy() const;

    // The chips' look, set once on the widget that holds them all: one style sheet parsed
    // for all chips instead of one per chip.
    static QString styleSheet();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PresetIndustryItem m_preset;
    QIcon m_plus;
    ProgressRing *m_ring;
};
