#include "widgets/message_bar.h"

#include "widgets/accessible_factory.h"

#include "style/widget_look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int kMargin = 16;
constexpr int kMinWidth = 288;
constexpr int kMaxWidth = 640;
constexpr char kBarName[] = "tidewellMessageBar";

} // namespace

MessageBar::MessageBar(QWidget *window)
    : QFrame(window)
    , m_label(new QLabel(this))
{
    // An alert: screen readers announce its text when it changes.
    installAccessibleFactory<MessageBar, AccessibleWithRole<QAccessible::AlertMessage>>();

    setObjectName(QLatin1String(kBarName));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_StyledBackground);
    WidgetLook::setStyleSheet(*this, [] {
        return QStringLiteral("MessageBar { background: %1; border-radius: 8px; }"
                              "QLabel { color: %2; background: transparent; }")
            .arg(ink(Ink::MessageBar).name(), ink(Ink::MessageText).name());
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    row->addWidget(m_label);

    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    window->installEventFilter(this);
    QFrame::hide();
}

MessageBar *MessageBar::of(QWidget *anyWidgetInWindow)
{
    if (!anyWidgetInWindow)
        return nullptr;
    return anyWidgetInWindow->window()->findChild<MessageBar *>(QLatin1String(kBarName), Qt::FindDirectChildrenOnly);
}

MessageBar *MessageBar::show(QWidget *anyWidgetInWindow, const QString &text, std::chrono::milliseconds duration)
{
    if (!anyWidgetInWindow)
        return nullptr;
    MessageBar *bar = of(anyWidgetInWindow);
    if (!bar)
        bar = new MessageBar(anyWidgetInWindow->window());
    bar->display(text, duration);
    return bar;
}

QString MessageBar::text() const
{
    return m_label->text();
}

void MessageBar::display(const QString &text, std::chrono::milliseconds duration)
{
    m_label->setText(text);
    setAccessibleName(text);
    place();
    raise();
    QFrame::show();
    m_hideTimer.start(duration);

    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

// Centred at the bottom of the window, as wide as the text needs within the window's width.
void MessageBar::place()
{
    const QWidget *window = parentWidget();
    const int available = std::max(0, window->width() - 2 * kMargin);
    const QMargins margins = layout()->contentsMargins();
    const int wanted = m_label->sizeHint().width() + margins.left() + margins.right();
    const int width = std::min({available, kMaxWidth, std::max(kMinWidth, wanted)});
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - kMargin - height, width, height);
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}
