#include "dialogs/article_detail/article_detail_dialog.h"

#include "dialogs/article_detail/article_detail_texts.h"
#include "style/button_look.h"
#include "style/relative_font.h"
#include "widgets/brief_card_content.h"
#include "widgets/compact_chip.h"
#include "widgets/flow_layout.h"
#include "widgets/important_chip.h"
#include "widgets/painted_icon.h"
#include "dialogs/article_detail/selectable_text.h"
#include "widgets/text_size_keys.h"
#include "widgets/verification_chip.h"
#include "style/widget_look.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The sizes of the dialog's texts, in relation to its reading text.
constexpr RelativeFont::Size kTitle{1.4, QFont::DemiBold};
constexpr RelativeFont::Size kHeading{1.05, QFont::DemiBold};
constexpr RelativeFont::Size kBody{};
constexpr RelativeFont::Size kSmall{0.9};

// A wrapping line in one of the dialog's sizes (relative to the dialog's font).
QLabel *textLine(const QString &text, RelativeFont::Size size, Ink colour, QWidget *parent)
{
    return WidgetLook::label(text, {.color = colour, .scale = size.scale, .weight = size.weight, .wrap = true}, parent);
}

// A key point: the bullet, and beside it the text, which keeps its indent when it wraps.
QWidget *bulletLine(const QString &text, RelativeFont::Size font, Ink colour, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *bullet = textLine(ArticleDetailTexts::bullet, font, colour, line);
    row->addWidget(bullet, 0, Qt::AlignTop);
    auto *body = new SelectableText(text, font, colour, line);
    body->setObjectName(QStringLiteral("keyPoint"));
    row->addWidget(body, 1);
    return line;
}

} // namespace

ArticleDetailDialog::ArticleDetailDialog(const BriefItem &item, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(item.displayTitle());
    WidgetLook::fill(*this, Ink::Dialog);
    // Everything in the dialog is reading text: it follows the chosen size.
    RelativeFont::followReadingSize(*this);
    new TextSizeKeys(*this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);

    auto *title = new SelectableText(item.displayTitle(), kTitle, Ink::Heading, this);
    title->setObjectName(QStringLiteral("title"));
    outer->addWidget(title);

    auto *content = new QWidget;
    content->setFixedWidth(contentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    addBadges(column, item);

    if (item.hasTranslation()) {
        auto *note = new SelectableText(ArticleDetailTexts::translatedNote, kSmall, Ink::Secondary, content);
        note->setObjectName(QStringLiteral("translatedNote"));
        column->addWidget(note);
    }

    auto *summary = new SelectableText(item.displaySummary(), kBody, Ink::Body, content);
    summary->setObjectName(QStringLiteral("summary"));
    column->addWidget(summary);

    if (!item.displayKeyPoints().isEmpty()) {
        column->addWidget(textLine(ArticleDetailTexts::keyPointsHeading, kHeading, Ink::Heading, content));
        for (const QString &point : item.displayKeyPoints())
            column->addWidget(bulletLine(point, kBody, Ink::Body, content));
    }

    if (const QString impact = item.displayImpact(); !impact.isEmpty()) {
        column->addWidget(textLine(ArticleDetailTexts::impactHeading, kHeading, Ink::Heading, content));
        auto *impactText = new SelectableText(impact, kBody, Ink::Body, content);
        impactText->setObjectName(QStringLiteral("impact"));
        column->addWidget(impactText);
    }

    if (item.hasTranslation())
        addOriginalBlock(column, item);

    addSources(column, item);

    auto *notice = new SelectableText(ArticleDetailTexts::notice, kSmall, Ink::Secondary, content);
    notice->setObjectName(QStringLiteral("notice"));
    column->addSpacing(4);
    column->addWidget(notice);
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("content"));
    scroll->setAccessibleName(ArticleDetailTexts::contentName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    const int scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    scroll->setFixedWidth(contentWidth + scrollBarWidth + 4);
    outer->addWidget(scroll, 1);
    // The area is no stop of its own (it could not show the focus); its keys scroll the text
    // wherever the focus is in the dialog.
    scroll->setFocusPolicy(Qt::NoFocus);
    const std::pair<QKeySequence, QAbstractSlider::SliderAction> scrollKeys[] = {
        {QKeySequence(Qt::Key_Down), QAbstractSlider::SliderSingleStepAdd},
        {QKeySequence(Qt::Key_Up), QAbstractSlider::SliderSingleStepSub},
        {QKeySequence(Qt::Key_PageDown), QAbstractSlider::SliderPageStepAdd},
        {QKeySequence(Qt::Key_PageUp), QAbstractSlider::SliderPageStepSub},
        {QKeySequence(Qt::Key_Home), QAbstractSlider::SliderToMinimum},
        {QKeySequence(Qt::Key_End), QAbstractSlider::SliderToMaximum},
    };
    for (const auto &[key, action] : scrollKeys) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, scroll,
                [bar = scroll->verticalScrollBar(), action = action] { bar->triggerAction(action); });
    }

    auto *buttons = new QHBoxLayout;
    m_buttons = buttons;
    m_translated = item.hasTranslation();
    buttons->addStretch(1);
    auto *close = new QPushButton(ArticleDetailTexts::close, this);
    close->setObjectName(QStringLiteral("close"));
    close->setDefault(true);
    ButtonLook::makeFilled(*close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    outer->addLayout(buttons);
    close->setFocus();

    // Tall enough for the whole item where the screen allows, else the column scrolls.
    close->ensurePolished(); // its style sheet decides its height
    const int naturalHeight = content->heightForWidth(contentWidth) + title->heightForWidth(contentWidth)
                              + close->sizeHint().height() + outer->spacing() * 2 + 36;
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() * 85 / 100 : 700;
    resize(scroll->width() + 48, qMin(naturalHeight, available));
}

void ArticleDetailDialog::offerReadAloud(const ReadAloudOffer &offer)
{
    const auto add = [this](const QString &text, const QString &name, bool possible, const QString &reason,
                            bool original) {
        auto *button = new QPushButton(PaintedIcon::outline(IconShape::Speaker, Ink::AccentText), text, this);
        button->setObjectName(name);
        ButtonLook::makeText(*button);
        button->setEnabled(possible);
        button->setToolTip(possible ? QString() : reason);
        // Disabled, it still says why to a screen reader.
        button->setAccessibleDescription(possible ? QString() : reason);
        connect(button, &QPushButton::clicked, this, [this, original] { emit readAloudRequested(original); });
        // Before the stretch: at the start of the row, away from "关闭".
        m_buttons->insertWidget(m_buttons->count() - 2, button);
    };
    add(ArticleDetailTexts::readAloud, QStringLiteral("readAloud"), offer.possible, offer.reason, false);
    if (m_translated)
        add(ArticleDetailTexts::readOriginalAloud, QStringLiteral("readOriginalAloud"), offer.originalPossible,
            offer.originalReason, true);
}

QStringList ArticleDetailDialog::sourceLines(const BriefItem &item)
{
    QStringList lines;
    const QStringList &domains = item.sourceDomains();
    const QStringList &urls = item.sourceUrls();
    for (qsizetype i = 0; i < domains.size(); ++i)
        lines.append(i < urls.size() ? domains.at(i) + ArticleDetailTexts::sourceUrlSeparator + urls.at(i)
                                     : domains.at(i));
    return lines;
}

void ArticleDetailDialog::addBadges(QVBoxLayout *column, const BriefItem &item)
{
    auto *badges = new QWidget;
    badges->setObjectName(QStringLiteral("badges"));
    auto *flow = new FlowLayout(badges, 6);
    if (item.isImportant())
        flow->addWidget(new ImportantChip(badges));
    flow->addWidget(new VerificationChip(item.verificationStatus(), badges));
    flow->addWidget(new CompactChip(BriefCardContent::confidenceLook(item.confidence()), badges));
    if (!item.publishedDate().isEmpty())
        flow->addWidget(new CompactChip(item.publishedDate(), badges));
    if (item.isForeign())
        flow->addWidget(new CompactChip(BriefCardContent::sourceLanguageLabel(item.sourceLanguageName()), badges));
    column->addWidget(badges);
}

void ArticleDetailDialog::addOriginalBlock(QVBoxLayout *column, const BriefItem &item)
{
    // The fields as received, whatever the Chinese ones hold.
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("originalBlock"));
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(8);

    auto *divider = new QFrame(block);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    WidgetLook::setStyleSheet(
        *divider, [] { return QStringLiteral("background-color: %1; border: none;").arg(ink(Ink::Divider).name()); });
    layout->addWidget(divider);

    const Ink muted = Ink::Secondary; // a muted blue-grey
    layout->addWidget(textLine(ArticleDetailTexts::originalHeadingPrefix + item.sourceLanguageName()
                                   + ArticleDetailTexts::originalHeadingSuffix,
                               kHeading, muted, block));
    layout->addWidget(new SelectableText(ArticleDetailTexts::originalNote, kSmall, muted, block));

    auto addOriginal = [&](const QString &text, const char *name) {
        if (text.isEmpty())
            return;
        auto *original = new SelectableText(text, kBody, muted, block);
        original->setObjectName(QLatin1StringView(name));
        layout->addWidget(original);
    };
    addOriginal(item.title(), "originalTitle");
    addOriginal(item.summary(), "originalSummary");
    for (const QString &point : item.keyPoints()) {
        if (!point.isEmpty()) // an empty entry would be a bullet alone
            addOriginal(ArticleDetailTexts::originalKeyPointPrefix + point, "originalKeyPoint");
    }
    addOriginal(item.impact().value_or(QString()), "originalImpact");

    column->addWidget(block);
}

void ArticleDetailDialog::addSources(QVBoxLayout *column, const BriefItem &item)
{
    column->addWidget(textLine(ArticleDetailTexts::sourcesHeading, kHeading, Ink::Heading, nullptr));
    const QStringList lines = sourceLines(item);
    if (lines.isEmpty()) {
        auto *none = textLine(ArticleDetailTexts::noSources, kBody, Ink::Secondary, nullptr);
        none->setObjectName(QStringLiteral("noSources"));
        column->addWidget(none);
        return;
    }
    for (const QString &line : lines) {
        auto *source = new SelectableText(line, kBody, Ink::Heading, nullptr); // dark blue
        source->setObjectName(QStringLiteral("sourceLine"));
        column->addWidget(source);
    }
}
