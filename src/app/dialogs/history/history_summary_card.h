#pragma once

#include "models/history_summary.h"

#include <QFrame>

// The backend's summary of the period on a lightly tinted panel: the heading with the window
// and the date range, the headline, the key points as bullets and how the summary was made.
class HistorySummaryCard final : public QFrame
{
    Q_OBJECT

public:
    explicit HistorySummaryCard(const HistorySummary &summary, QWidget *parent = nullptr);

    // "规则汇总（…）" for the rule-based method, else "汇总方式：" + the method.
    static QString methodLine(const QString &method);
};
