#include "pages/brief/read_aloud_bar.h"

#include "pages/brief/banner_look.h"
#include "pages/brief/read_aloud_player.h"
#include "pages/brief/read_aloud_texts.h"
#include "style/ink.h"
#include "style/widget_look.h"
#include "widgets/decorative_picture.h"
#include "widgets/painted_icon.h"

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace T = ReadAloudTexts;

ReadAloudBar::ReadAloudBar(ReadAloudPlayer &player, QWidget *parent)
    : QFrame(parent)
    , m_player(player)
{
    setObjectName(QStringLiteral("readAloudBar"));
    setAccessibleName(T::barName);
    WidgetLook::setStyleSheet(*this, [this] { return BannerLook::sheet(objectName()); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 8, 4);
    row->setSpacing(4);

    auto *icon = new DecorativePicture(18);
    icon->setIcon(PaintedIcon::outline(IconShape::Speaker, Ink::AccentText));
    m_title = WidgetLook::label(QString(), {.color = Ink::Heading});
    m_title->setObjectName(QStringLiteral("readAloudTitle"));
    m_title->setMinimumWidth(80);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_position = WidgetLook::label(QString(), {.color = Ink::Secondary, .scale = 0.9});
    m_position->setObjectName(QStringLiteral("readAloudPosition"));
    m_problem = WidgetLook::label(QString(), {.color = Ink::Error, .scale = 0.9, .wrap = true});
    m_problem->setObjectName(QStringLiteral("readAloudProblem"));

    m_previous = iconButton(QStringLiteral("readAloudPrevious"));
    m_playPause = iconButton(QStringLiteral("readAloudPlayPause"));
    m_next = iconButton(QStringLiteral("readAloudNext"));
    m_stop = iconButton(QStringLiteral("readAloudStop"));
    m_previous->setIcon(PaintedIcon::outline(IconShape::SkipPrevious, Ink::Heading));
    m_next->setIcon(PaintedIcon::outline(IconShape::SkipNext, Ink::Heading));
    m_stop->setIcon(PaintedIcon::outline(IconShape::Stop, Ink::Heading));
    for (auto [button, tip] : {std::pair{m_previous, T::previous}, {m_next, T::next}, {m_stop, T::stop}}) {
        button->setToolTip(tip);
        button->setAccessibleName(tip);
    }
    connect(m_previous, &QToolButton::clicked, &m_player, &ReadAloudPlayer::previous);
    connect(m_playPause, &QToolButton::clicked, &m_player, &ReadAloudPlayer::togglePause);
    connect(m_next, &QToolButton::clicked, &m_player, &ReadAloudPlayer::next);
    connect(m_stop, &QToolButton::clicked, &m_player, &ReadAloudPlayer::stop);

    m_speed = new QToolButton(this);
    m_speed->setObjectName(QStringLiteral("readAloudSpeed"));
    m_speed->setToolTip(T::speed);
    m_speed->setAutoRaise(true);
    connect(m_speed, &QToolButton::clicked, this, &ReadAloudBar::openSpeedMenu);

    row->addWidget(icon);
    row->addWidget(m_title, 1);
    row->addWidget(m_problem, 1);
    row->addWidget(m_position);
    for (QToolButton *button : {m_previous, m_playPause, m_next, m_stop, m_speed})
        row->addWidget(button);

    connect(&m_player, &ReadAloudPlayer::changed, this, &ReadAloudBar::update);
    update();
}

QToolButton *ReadAloudBar::iconButton(const QString &objectName)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIconSize(QSize(20, 20));
    return button;
}

const QList<double> &ReadAloudBar::speeds()
{
    static const QList<double> list = {0.5, 0.8, 1.0, 1.2, 1.5, 1.8, 2.0};
    return list;
}

QString ReadAloudBar::speedLabel(double speed)
{
    return QString::number(speed, 'f', 1) + QStringLiteral("x");
}

QString ReadAloudBar::statusText() const
{
    return m_title->text();
}

void ReadAloudBar::update()
{
    const bool active = m_player.isActive();
    if (!active && isVisible() && isAncestorOf(QApplication::focusWidget()))
        emit focusLeaving();
    setVisible(active);
    if (!active)
        return;
    const std::optional<BriefItem> card = m_player.currentCard();
    const bool original = m_player.mode() == ReadAloudPlayer::Mode::Original;
    QString title = card ? (original ? T::originalPrefix + card->title() : card->displayTitle()) : QString();
    if (m_player.state() == ReadAloudPlayer::State::Paused)
        title = T::pausedPrefix + title;
    m_title->setText(title);
    // A failure leaves the card on show: the reader sees what could not be read, and why.
    const QString problem = m_player.state() == ReadAloudPlayer::State::Preparing ? T::preparing : m_player.failure();
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    m_title->setToolTip(m_player.voiceNote());
    m_title->setAccessibleDescription(m_player.voiceNote());
    m_position->setVisible(!original && m_player.cardCount() > 1);
    m_position->setText(T::positionPrefix + QString::number(m_player.currentIndex() + 1) + T::positionMiddle
                        + QString::number(m_player.cardCount()) + T::positionSuffix);

    const bool playing = m_player.state() == ReadAloudPlayer::State::Playing;
    m_playPause->setIcon(PaintedIcon::outline(playing ? IconShape::Pause : IconShape::Play, Ink::AccentText));
    m_playPause->setToolTip(playing ? T::pause : T::resume);
    m_playPause->setAccessibleName(playing ? T::pause : T::resume);
    m_playPause->setEnabled(m_player.state() != ReadAloudPlayer::State::Preparing);
    m_previous->setEnabled(m_player.mode() != ReadAloudPlayer::Mode::Original);
    m_next->setEnabled(m_player.hasNext());
    const QString speed = speedLabel(m_player.speed());
    m_speed->setText(speed);
    m_speed->setAccessibleName(T::speed + QLatin1Char(' ') + speed);
}

void ReadAloudBar::openSpeedMenu()
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *group = new QActionGroup(menu);
    for (const double speed : speeds()) {
        QAction *action = menu->addAction(speedLabel(speed));
        action->setCheckable(true);
        action->setChecked(qFuzzyCompare(speed, m_player.speed()));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, speed] { m_player.setSpeed(speed); });
    }
    menu->popup(m_speed->mapToGlobal(QPoint(0, m_speed->height())));
}

void ReadAloudBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_player.stop();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}
