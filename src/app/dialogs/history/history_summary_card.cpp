#include "dialogs/history/history_summary_card.h"

#include "dialogs/history/history_texts.h"
#include "style/theme.h"
#include "style/widget_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace T = HistoryTexts;

namespace {

QLabel *text(const QString &content, const QColor &colour, QWidget *parent, qreal scale = 1.0,
             QFont::Weight weight = QFont::Normal)
{
    QLabel *label = WidgetLook::label(colour, scale, parent, weight);
    label->setText(content);
    label->setWordWrap(true);
    return label;
}

} // namespace

HistorySummaryCard::HistorySummaryCard(const HistorySummary &summary, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("summaryCard"));
    setStyleSheet(QStringLiteral("#summaryCard { background: %1; border: 1px solid %2; border-radius: %3px; }")
                      .arg(Theme::chipBackground.name(), Theme::border.name())
                      .arg(Theme::cardRadius));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    auto *heading = text(T::summaryPrefix + QString::number(summary.windowDays()) + T::summarySuffix, Theme::heading,
                         this, 1.0, QFont::Bold);
    heading->setObjectName(QStringLiteral("summaryHeading"));
    heading->setWordWrap(false);
    auto *range = text(summary.startDate() + T::rangeSeparator + summary.endDate(), Theme::secondaryText, this, 0.85);
    range->setObjectName(QStringLiteral("summaryRange"));
    range->setWordWrap(false);
    head->addWidget(heading);
    head->addStretch(1);
    head->addWidget(range);
    column->addLayout(head);

    auto *headline = text(summary.headline(), Theme::bodyText, this);
    headline->setObjectName(QStringLiteral("summaryHeadline"));
    headline->setTextInteractionFlags(Qt::TextSelectableByMouse);
    headline->setVisible(!summary.headline().isEmpty());
    column->addWidget(headline);

    for (const QString &point : summary.keyPoints()) {
        // The bullet stands apart, so a wrapped key point stays indented past it.
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(text(T::bullet, Theme::bodyText, this), 0, Qt::AlignTop);
        auto *body = text(point, Theme::bodyText, this);
        body->setObjectName(QStringLiteral("summaryKeyPoint"));
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(body, 1);
        column->addLayout(row);
    }

    auto *method = text(methodLine(summary.method()), Theme::secondaryText, this, 0.85);
    method->setObjectName(QStringLiteral("summaryMethod"));
    column->addWidget(method);
}

QString HistorySummaryCard::methodLine(const QString &method)
{
    return method == QLatin1String("rule-based") ? T::ruleBasedMethod : T::otherMethodPrefix + method;
}
