#include "dialogs/history/history_summary_card.h"

#include "dialogs/history/history_texts.h"
#include "style/theme.h"
#include "style/widget_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace T = HistoryTexts;

HistorySummaryCard::HistorySummaryCard(const HistorySummary &summary, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("summaryCard"));
    WidgetLook::setStyleSheet(*this, [] {
        return QStringLiteral("#summaryCard { background: %1; border: 1px solid %2; border-radius: %3px; }")
            .arg(ink(Ink::Chip).name(), ink(Ink::Border).name())
            .arg(Theme::cardRadius);
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    auto *heading = WidgetLook::label(T::summaryPrefix + QString::number(summary.windowDays()) + T::summarySuffix,
                                      {.color = Ink::Heading, .weight = QFont::Bold}, this);
    heading->setObjectName(QStringLiteral("summaryHeading"));
    auto *range = WidgetLook::label(summary.startDate() + T::rangeSeparator + summary.endDate(),
                                    {.color = Ink::Secondary, .scale = 0.85}, this);
    range->setObjectName(QStringLiteral("summaryRange"));
    head->addWidget(heading);
    head->addStretch(1);
    head->addWidget(range);
    column->addLayout(head);

    auto *headline = WidgetLook::label(summary.headline(), {.color = Ink::Body, .wrap = true}, this);
    headline->setObjectName(QStringLiteral("summaryHeadline"));
    headline->setTextInteractionFlags(Qt::TextSelectableByMouse);
    headline->setVisible(!summary.headline().isEmpty());
    column->addWidget(headline);

    for (const QString &point : summary.keyPoints()) {
        // The bullet stands apart, so a wrapped key point stays indented past it.
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(WidgetLook::label(T::bullet, {.color = Ink::Body, .wrap = true}, this), 0, Qt::AlignTop);
        auto *body = WidgetLook::label(point, {.color = Ink::Body, .wrap = true}, this);
        body->setObjectName(QStringLiteral("summaryKeyPoint"));
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(body, 1);
        column->addLayout(row);
    }

    auto *method = WidgetLook::label(methodLine(summary.method()),
                                     {.color = Ink::Secondary, .scale = 0.85, .wrap = true}, this);
    method->setObjectName(QStringLiteral("summaryMethod"));
    column->addWidget(method);
}

QString HistorySummaryCard::methodLine(const QString &method)
{
    return method == QLatin1String("rule-based") ? T::ruleBasedMethod : T::otherMethodPrefix + method;
}
