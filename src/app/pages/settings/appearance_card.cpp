#include "pages/settings/appearance_card.h"

#include "pages/settings/settings_choice.h"
#include "pages/settings/settings_row.h"
#include "pages/settings/settings_texts.h"
#include "style/appearance.h"
#include "style/button_look.h"
#include "style/widget_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace T = SettingsTexts;

namespace {

// The choices in the order of the menu (SettingsTexts::looks).
constexpr std::array<Appearance::Choice, 3> kChoices = {Appearance::Choice::FollowSystem, Appearance::Choice::Light,
                                                        Appearance::Choice::Dark};

QPushButton *stepButton(const QString &sign, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(sign, parent);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoDefault(false);
    ButtonLook::makeOutlined(*button);
    // Tall enough for the outline's round ends.
    button->setMinimumSize(44, 36);
    return button;
}

} // namespace

AppearanceCard::AppearanceCard(QWidget *parent)
    : SettingsCard(parent)
{
    setObjectName(QStringLiteral("appearanceCard"));

    auto *lookRow = new SettingsRow(std::nullopt, T::look, this);
    lookRow->setObjectName(QStringLiteral("lookRow"));
    lookRow->setSubtitle(T::lookHint);
    lookRow->setTappable(false);
    m_look = new SettingsChoice(T::looks, lookRow);
    m_look->setObjectName(QStringLiteral("lookChoice"));
    m_look->setLabel(T::look);
    lookRow->setTrailing(m_look);
    connect(m_look, &SettingsChoice::chosen, this, [](const QString &option) {
        const qsizetype index = T::looks.indexOf(option);
        if (index >= 0)
            Appearance::current().setChoice(kChoices.at(std::size_t(index)));
    });
    addRow(lookRow);

    auto *sizeRow = new SettingsRow(std::nullopt, T::textSize, this);
    sizeRow->setObjectName(QStringLiteral("textSizeRow"));
    sizeRow->setSubtitle(T::textSizeHint);
    sizeRow->setTappable(false);
    auto *stepper = new QWidget(sizeRow);
    auto *steps = new QHBoxLayout(stepper);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(8);
    m_smaller = stepButton(QStringLiteral("−"), T::smallerText, stepper);
    m_smaller->setObjectName(QStringLiteral("smallerText"));
    m_percent = WidgetLook::label(QString(), {.color = Ink::Body}, stepper);
    m_percent->setObjectName(QStringLiteral("textPercent"));
    m_percent->setAlignment(Qt::AlignCenter);
    // Room for "200%", so that the buttons stay where they are.
    m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("200%")) + 8);
    m_larger = stepButton(QStringLiteral("+"), T::largerText, stepper);
    m_larger->setObjectName(QStringLiteral("largerText"));
    steps->addWidget(m_smaller);
    steps->addWidget(m_percent);
    steps->addWidget(m_larger);
    connect(m_smaller, &QPushButton::clicked, this, [] { Appearance::current().shrinkText(); });
    connect(m_larger, &QPushButton::clicked, this, [] { Appearance::current().enlargeText(); });
    sizeRow->setTrailing(stepper);
    addRow(sizeRow);

    const Appearance &appearance = Appearance::current();
    connect(&appearance, &Appearance::choiceChanged, this, &AppearanceCard::showAppearance);
    connect(&appearance, &Appearance::textScaleChanged, this, &AppearanceCard::showAppearance);
    showAppearance();
}

void AppearanceCard::showAppearance()
{
    const Appearance &appearance = Appearance::current();
    const auto choice = std::find(kChoices.begin(), kChoices.end(), appearance.choice());
    m_look->setValue(T::looks.at(qsizetype(choice - kChoices.begin())));

    const int percent = appearance.textPercent();
    const QString text = QString::number(percent) + T::percentSuffix;
    m_percent->setText(text);
    m_percent->setAccessibleName(T::textSize + u' ' + text);
    m_smaller->setEnabled(percent > Appearance::minTextPercent);
    m_larger->setEnabled(percent < Appearance::maxTextPercent);
    for (QPushButton *button : {m_smaller, m_larger})
        button->setAccessibleDescription(text);
}
