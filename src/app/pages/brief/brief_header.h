#pragma once

#include "models/daily_brief.h"

#include <QWidget>

class QLabel;
class CompactChip;

// The header that opens the brief list: date and the backend's counts, the personalisation
// chip, and the disclaimer in a faint amber box. Shows the brief it was made with; it has a
// height for each width, so a list row can hold it.
class BriefHeader final : public QWidget
{
    Q_OBJECT

public:
    explicit BriefHeader(const DailyBrief &brief, QWidget *parent = nullptr);

    // date + " · " + item count + " 条 · 已核实 " + verified count, from the backend's counts.
    static QString countsLine(const DailyBrief &brief);
    // What a screen reader hears of the header: the counts line, then "已按订阅个性化" when
    // the brief is personalised.
    static QString accessibleText(const DailyBrief &brief);

    QLabel *countsLabel() const { return m_counts; }
    // None when the brief is not personalised.
    CompactChip *personalizedChip() const { return m_personalized; }
    // None when the disclaimer is empty.
    QLabel *disclaimerLabel() const { return m_disclaimer; }

private:
    QLabel *m_counts = nullptr;
    CompactChip *m_personalized = nullptr;
    QLabel *m_disclaimer = nullptr;
};
