#include "pages/brief/brief_header.h"

#include "pages/brief/brief_card_fonts.h"
#include "widgets/brief_card_texts.h"
#include "widgets/compact_chip.h"
#include "style/widget_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString cssColour(const QColor &colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

} // namespace

BriefHeader::BriefHeader(const DailyBrief &brief, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 8);
    column->setSpacing(8);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_counts = new QLabel(countsLine(brief), this);
    m_counts->setTextFormat(Qt::PlainText);
    WidgetLook::setFontScale(*m_counts, BriefCardFonts::smallScale);
    WidgetLook::setColor(*m_counts, QPalette::WindowText, Ink::Secondary);
    row->addWidget(m_counts, 1);
    if (brief.personalized()) {
        m_personalized = new CompactChip(BriefCardTexts::personalized, this);
        row->addWidget(m_personalized, 0, Qt::AlignVCenter);
    }
    column->addLayout(row);

    if (!brief.disclaimer().isEmpty()) {
        m_disclaimer = new QLabel(brief.disclaimer(), this);
        m_disclaimer->setTextFormat(Qt::PlainText);
        m_disclaimer->setWordWrap(true);
        WidgetLook::setFontScale(*m_disclaimer, BriefCardFonts::smallScale);
        WidgetLook::setStyleSheet(*m_disclaimer, [] {
            return QStringLiteral("QLabel { background-color: %1; border-radius: 8px; padding: 8px 12px; color: %2; }")
                .arg(cssColour(ink(Ink::DisclaimerTint)), cssColour(ink(Ink::Body)));
        });
        column->addWidget(m_disclaimer);
    }
}

QString BriefHeader::countsLine(const DailyBrief &brief)
{
    return brief.briefDate() + BriefCardTexts::headerSeparator + QString::number(brief.itemCount())
           + BriefCardTexts::headerItemsSuffix + QString::number(brief.verifiedCount());
}

QString BriefHeader::accessibleText(const DailyBrief &brief)
{
    return brief.personalized() ? countsLine(brief) + BriefCardTexts::headerSeparator + BriefCardTexts::personalized
                                : countsLine(brief);
}
