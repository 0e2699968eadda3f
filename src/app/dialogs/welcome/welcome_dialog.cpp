#include "dialogs/welcome/welcome_dialog.h"

#include "dialogs/welcome/welcome_progress.h"
#include "dialogs/welcome/welcome_slide.h"
#include "dialogs/welcome/welcome_texts.h"
#include "style/button_look.h"
#include "style/ink.h"
#include "widgets/painted_icon.h"
#include "core/signal_or_destroyed.h"
#include "style/widget_look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace T = WelcomeTexts;

namespace {

constexpr int kBadgeSide = 44;
constexpr int kBadgeIcon = 24;
constexpr int kMarkerSide = 6;
constexpr int kMinimumWidth = 280;
constexpr int kMinimumHeight = 160;
constexpr int kEdge = 1;

// A bullet line: a small accent square, centred on the text's first line, then the text.
QLabel *addPoint(QVBoxLayout *column, QWidget *parent)
{
    QLabel *text = WidgetLook::label(QString(), {.color = Ink::Body, .wrap = true}, parent);
    text->setObjectName(QStringLiteral("welcomePoint"));
    auto *marker = new QWidget(parent);
    marker->setFixedSize(kMarkerSide, kMarkerSide);
    marker->setAttribute(Qt::WA_StyledBackground);
    WidgetLook::setStyleSheet(
        *marker, [] { return QStringLiteral("background: %1; border-radius: 1px;").arg(ink(Ink::Accent).name()); });

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *markerColumn = new QVBoxLayout;
    markerColumn->setContentsMargins(0, (text->fontMetrics().height() - kMarkerSide) / 2, 0, 0);
    markerColumn->addWidget(marker);
    markerColumn->addStretch(1);
    row->addLayout(markerColumn);
    row->addWidget(text, 1);
    column->addLayout(row);
    return text;
}

} // namespace

WelcomeDialog::WelcomeDialog(QWidget *parent)
    : QDialog(parent)
    , m_scroll(new QScrollArea(this))
    , m_content(new QWidget)
    , m_progress(new WelcomeProgress(slideCount, m_content))
    , m_skip(new QPushButton(T::skip, m_content))
    , m_badge(new QLabel(m_content))
    , m_step(WidgetLook::label(QString(), {.color = Ink::Secondary, .scale = 0.8, .weight = QFont::Bold, .wrap = true},
                               m_content))
    , m_title(WidgetLook::label(QString(), {.color = Ink::Heading, .scale = 1.7, .weight = QFont::Bold, .wrap = true},
                                m_content))
    , m_body(WidgetLook::label(QString(), {.color = Ink::Body, .scale = 1.05, .wrap = true}, m_content))
    , m_next(new QPushButton(m_content))
{
    setObjectName(QStringLiteral("welcomeDialog"));
    setWindowTitle(T::windowTitle);
    // The dialog's own edge in the divider colour keeps the white surface apart from the white
    // cards behind it, also where no window frame is drawn around it.
    WidgetLook::fill(*this, Ink::Border);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // Tab goes from button to button; the area still follows the focus when it scrolls.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(m_scroll);

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(28, 20, 28, 20);
    column->setSpacing(0);

    m_progress->setObjectName(QStringLiteral("welcomeProgress"));
    m_skip->setObjectName(QStringLiteral("welcomeSkip"));
    ButtonLook::makeText(*m_skip);
    connect(m_skip, &QPushButton::clicked, this, &QDialog::reject);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 0, Qt::AlignVCenter);
    progressRow->addStretch(1);
    progressRow->addWidget(m_skip);
    column->addLayout(progressRow);
    column->addSpacing(16);

    m_badge->setObjectName(QStringLiteral("welcomeBadge"));
    m_badge->setFixedSize(kBadgeSide, kBadgeSide);
    m_badge->setAlignment(Qt::AlignCenter);
    WidgetLook::setStyleSheet(*m_badge, [] {
        return QStringLiteral("background: %1; border-radius: 12px;").arg(ink(Ink::WelcomeBadge).name());
    });
    m_step->setObjectName(QStringLiteral("welcomeStep"));
    m_step->setWordWrap(false);
    QFont stepFont = m_step->font();
    stepFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    m_step->setFont(stepFont);
    auto *badgeRow = new QHBoxLayout;
    badgeRow->setSpacing(12);
    badgeRow->addWidget(m_badge);
    badgeRow->addWidget(m_step, 1, Qt::AlignVCenter);
    column->addLayout(badgeRow);
    column->addSpacing(18);

    m_title->setObjectName(QStringLiteral("welcomeTitle"));
    column->addWidget(m_title);
    column->addSpacing(10);
    m_body->setObjectName(QStringLiteral("welcomeBody"));
    column->addWidget(m_body);
    column->addSpacing(18);

    auto *points = new QVBoxLayout;
    points->setSpacing(10);
    for (QLabel *&point : m_points)
        point = addPoint(points, m_content);
    column->addLayout(points);
    column->addSpacing(28);

    m_next->setObjectName(QStringLiteral("welcomeNext"));
    ButtonLook::makeFilled(*m_next);
    m_next->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, &WelcomeDialog::next);
    column->addWidget(m_next);
    column->addSpacing(12);

    QLabel *hint = WidgetLook::label(T::rewatchHint, {.color = Ink::Secondary, .scale = 0.85, .wrap = true}, m_content);
    hint->setObjectName(QStringLiteral("welcomeHint"));
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    column->addStretch(1);

    WidgetLook::fill(*m_content, Ink::Dialog);
    m_scroll->setWidget(m_content);

    showSlide(0);
    // The badge's picture is painted for one look.
    WidgetLook::onLookChange(*m_badge, [this] { drawBadge(); });
    // The keyboard starts on the main action; Tab reaches "稍后再看".
    m_next->setFocus();
    if (parent)
        parent->window()->installEventFilter(this);
}

void WelcomeDialog::next()
{
    if (m_index < slideCount - 1)
        showSlide(m_index + 1);
    else
        accept();
}

void WelcomeDialog::showSlide(int index)
{
    m_index = index;
    m_progress->setCurrent(index);
    fill(WelcomeSlide::all().at(index));
    m_next->setText(index < slideCount - 1 ? T::next : T::start);
    emit slideChanged(index);
}

void WelcomeDialog::fill(const WelcomeSlide &slide)
{
    drawBadge();
    m_step->setText(slide.step);
    m_title->setText(slide.title);
    m_body->setText(slide.body);
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_points[i]->setText(slide.points[i]);
}

void WelcomeDialog::drawBadge()
{
    m_badge->setPixmap(PaintedIcon::icon(WelcomeSlide::all().at(m_index).icon, Ink::AccentText)
                           .pixmap(QSize(kBadgeIcon, kBadgeIcon), devicePixelRatioF()));
}

void WelcomeDialog::setVisible(bool visible)
{
    // Sized before the dialog centres itself over its window.
    if (visible && !isVisible())
        fitToWindow();
    QDialog::setVisible(visible);
    // The badge is a pixmap for one pixel ratio: on a monitor with another one it is drawn again.
    if (visible && windowHandle())
        connect(windowHandle(), &QWindow::screenChanged, this, &WelcomeDialog::drawBadge, Qt::UniqueConnection);
}

bool WelcomeDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && isVisible() && parentWidget() && watched == parentWidget()->window()) {
        fitToWindow();
        adjustPosition(parentWidget());
    }
    return QDialog::eventFilter(watched, event);
}

void WelcomeDialog::fitToWindow()
{
    QRect area;
    if (parentWidget())
        area = parentWidget()->window()->geometry();
    else if (const QScreen *display = screen())
        area = display->availableGeometry();
    const int width = std::max(kMinimumWidth, std::min(maxWidth, area.width() - 2 * sideMargin));

    // Measured with the style sheets applied, as shown. The layouts of a hidden dialog keep the
    // sizes they saw first (nothing tells them of a new text or look), so they start over.
    ensurePolished();
    const auto remeasure = [this] {
        for (QLayout *layout : m_content->findChildren<QLayout *>())
            layout->invalidate();
    };
    // The tallest slide decides, so that the dialog keeps its size from slide to slide.
    int contentHeight = 0;
    for (const WelcomeSlide &slide : WelcomeSlide::all()) {
        fill(slide);
        remeasure();
        contentHeight = std::max(contentHeight, m_content->heightForWidth(width - 2 * kEdge) + 2 * kEdge);
    }
    fill(WelcomeSlide::all().at(m_index));

    const int room = area.height() - 2 * verticalMargin;
    const int height = std::max(kMinimumHeight, std::min(contentHeight, room));
    // A scroll bar, once shown, narrows the text and so keeps itself needed: it is only allowed
    // when the content really does not fit.
    m_scroll->setVerticalScrollBarPolicy(contentHeight <= height ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    resize(width, height);
}

QCoro::Task<void> showWelcomeDialog(QWidget *context, OnboardingPrefs prefs)
{
    auto *dialog = new WelcomeDialog(context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (context) {
        // When the tutorial closes, the keyboard goes back to what had it before.
        QWidget *window = context->window();
        QObject::connect(dialog, &QDialog::finished, window,
                         [window, opener = QPointer<QWidget>(window->focusWidget())] {
                             window->activateWindow();
                             if (opener && opener->isVisible() && opener->isEnabled())
                                 opener->setFocus(Qt::OtherFocusReason);
                         });
    }
    dialog->open();
    // Not every window manager gives a new window the keyboard; the dialog asks for it.
    dialog->raise();
    dialog->activateWindow();
    // Gone without finishing (its window closed under it) counts as closed as well.
    co_await SignalOrDestroyed(dialog, &QDialog::finished);
    co_await prefs.markSeen();
}
