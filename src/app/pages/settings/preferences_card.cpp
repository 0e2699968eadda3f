#include "pages/settings/preferences_card.h"

#include "pages/settings/settings_choice.h"
#include "pages/settings/settings_row.h"
#include "pages/settings/settings_texts.h"

#include <QKeyEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace T = SettingsTexts;

namespace {

constexpr double kMinSpeed = 0.5;
constexpr double kMaxSpeed = 2.0;
constexpr int kSpeedSteps = 10; // slider positions per 1.0x

int sliderPosition(double speed)
{
    return int(std::lround(std::clamp(speed, kMinSpeed, kMaxSpeed) * kSpeedSteps));
}

} // namespace

PreferencesCard::PreferencesCard(QWidget *parent)
    : SettingsCard(parent)
{
    setObjectName(QStringLiteral("preferencesCard"));

    m_pushTime = new SettingsRow(IconShape::Clock, T::pushTime, this);
    m_pushTime->setObjectName(QStringLiteral("pushTimeRow"));
    m_pushTime->setSubtitle(T::pushTimeHint);
    connect(m_pushTime, &QAbstractButton::clicked, this, &PreferencesCard::pickTimeRequested);
    addRow(m_pushTime);

    const auto choiceRow = [this](IconShape icon, const QString &title, const QStringList &options,
                                  const QString &objectName) {
        auto *row = new SettingsRow(icon, title, this);
        row->setObjectName(objectName + QStringLiteral("Row"));
        row->setTappable(false);
        auto *choice = new SettingsChoice(options, row);
        choice->setObjectName(objectName);
        choice->setLabel(title);
        row->setTrailing(choice);
        addRow(row);
        return choice;
    };
    m_timezone = choiceRow(IconShape::Globe, T::timezone, T::timezones, QStringLiteral("timezoneChoice"));
    connect(m_timezone, &SettingsChoice::chosen, this, [this](const QString &zone) {
        if (m_shown && zone != m_shown->timezone())
            emit changed({.timezone = zone});
    });
    m_voice = choiceRow(IconShape::Speaker, T::voice, T::voices, QStringLiteral("voiceChoice"));
    connect(m_voice, &SettingsChoice::chosen, this, [this](const QString &voice) {
        if (m_shown && voice != m_shown->ttsVoice())
            emit changed({.ttsVoice = voice});
    });

    m_speedRow = new SettingsRow(IconShape::Speed, T::speed, this);
    m_speedRow->setObjectName(QStringLiteral("speedRow"));
    m_speedRow->setTappable(false);
    m_speed = new QSlider(Qt::Horizontal, m_speedRow);
    m_speed->setObjectName(QStringLiteral("speedSlider"));
    m_speed->setAccessibleName(T::speed);
    m_speed->setRange(int(kMinSpeed * kSpeedSteps), int(kMaxSpeed * kSpeedSteps));
    m_speed->setSingleStep(1);
    m_speed->setPageStep(1);
    m_speed->setTickPosition(QSlider::TicksBelow);
    m_speed->setTickInterval(1);
    m_speed->setMaximumWidth(360);
    m_speed->installEventFilter(this);
    m_speedSettle.setSingleShot(true);
    m_speedSettle.setInterval(600);
    connect(&m_speedSettle, &QTimer::timeout, this, [this] {
        if (m_speedKeyed)
            speedLetGo();
    });
    connect(m_speed, &QSlider::valueChanged, this, &PreferencesCard::speedMoved);
    connect(m_speed, &QSlider::sliderReleased, this, &PreferencesCard::speedLetGo);
    m_speedRow->setSubtitleWidget(m_speed);
    addRow(m_speedRow);
}

QString PreferencesCard::speedText(double speed)
{
    return QString::number(speed, 'f', 1) + u'x';
}

void PreferencesCard::setSettings(const UserSettings &shown)
{
    m_shown = shown;
    m_pushTime->setValue(shown.pushTime());
    m_timezone->setValue(T::timezones.contains(shown.timezone()) ? shown.timezone() : T::timezones.constFirst());
    m_voice->setValue(T::voices.contains(shown.ttsVoice()) ? shown.ttsVoice() : T::voices.constFirst());
    const double speed = m_speedMoving.value_or(shown.ttsSpeed());
    if (!m_speed->isSliderDown()) {
        const QSignalBlocker quiet(m_speed);
        m_speed->setValue(sliderPosition(speed));
    }
    showSpeed(speed);
}

void PreferencesCard::showSpeed(double speed)
{
    m_speedRow->setValue(speedText(speed));
    m_speed->setAccessibleDescription(speedText(speed));
}

void PreferencesCard::speedMoved(int position)
{
    if (!m_shown)
        return;
    m_speedMoving = double(position) / kSpeedSteps;
    if (!m_speed->isSliderDown()) {
        m_speedKeyed = true;
        m_speedSettle.start();
    }
    showSpeed(*m_speedMoving);
    if (m_speed->isSliderDown()) {
        QStyleOptionSlider option;
        option.initFrom(m_speed);
        option.orientation = Qt::Horizontal;
        option.minimum = m_speed->minimum();
        option.maximum = m_speed->maximum();
        option.sliderPosition = position;
        const QRect handle = m_speed->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                                              m_speed);
        QToolTip::showText(m_speed->mapToGlobal(handle.topLeft()), speedText(*m_speedMoving), m_speed);
    }
}

void PreferencesCard::speedLetGo()
{
    QToolTip::hideText();
    m_speedSettle.stop();
    m_speedKeyed = false;
    if (const std::optional<double> speed = std::exchange(m_speedMoving, std::nullopt))
        emit changed({.ttsSpeed = *speed});
}

bool PreferencesCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_speed && event->type() == QEvent::KeyRelease && m_speedKeyed
        && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        speedLetGo();
    return SettingsCard::eventFilter(watched, event);
}
