#include "clipping_check.h"

#include "pages/brief/brief_card_fonts.h"
#include "pages/brief/brief_card_layout.h"
#include "pages/brief/brief_item_role.h"
#include "widgets/compact_chip.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>

namespace {

// initStyleOption is protected; the check needs the option the button paints with.
struct PushButtonOption : QPushButton
{
    static QStyleOptionButton of(const QPushButton *button)
    {
        QStyleOptionButton option;
        (button->*(&PushButtonOption::initStyleOption))(&option);
        return option;
    }
};

QString describe(const QWidget *widget)
{
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u'#' + widget->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text.left(24));
    const QRect box = widget->geometry();
    return name + QStringLiteral(" [%1,%2 %3x%4]").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

QString needs(const QSize &needed, const QSize &given)
{
    return QStringLiteral(" needs %1x%2, has %3x%4")
        .arg(needed.width())
        .arg(needed.height())
        .arg(given.width())
        .arg(given.height());
}

bool fits(const QSize &needed, const QSize &given)
{
    return needed.width() <= given.width() && needed.height() <= given.height();
}

// A child of a scroll area's viewport may be larger than the viewport: it scrolls.
bool scrolls(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    const auto *area = parent ? qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

// Size the label's text takes in its own font, wrapped as the label wraps it.
QSize labelTextSize(const QLabel *label, const QRect &box)
{
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (label->wordWrap())
            document.setTextWidth(box.width());
        return QSize(qCeil(label->wordWrap() ? document.idealWidth() : document.size().width()),
                     qCeil(document.size().height()));
    }
    const int flags = Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect bounds(0, 0, label->wordWrap() ? box.width() : 1 << 20, 1 << 20);
    return QFontMetrics(label->font()).boundingRect(bounds, flags, text).size();
}

void checkLabel(const QLabel *label, QStringList &faults)
{
    if (label->text().isEmpty())
        return;
    const QFontMetrics metrics(label->font());
    if (label->inherits("ClampedLabel")) {
        // Paints at most a few lines, the last one elided: each shown line fits, the lines fit.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            faults << describe(label) + QStringLiteral(" needs height %1").arg(needed);
        return;
    }
    const int margin = label->margin();
    const QRect box = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QSize needed = labelTextSize(label, box);
    if (!fits(needed, box.size()))
        faults << describe(label) + needs(needed, box.size());
}

void checkButton(const QAbstractButton *button, QStringList &faults)
{
    const QString text = QString(button->text()).remove(u'&');
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(button->font());
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        const QStyleOptionButton option = PushButtonOption::of(push);
        const QRect contents = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        int width = metrics.horizontalAdvance(text);
        if (!push->icon().isNull())
            width += push->iconSize().width() + 4;
        const QSize needed(width, metrics.height());
        if (!fits(needed, contents.size()))
            faults << describe(button) + needs(needed, contents.size());
        return;
    }
    // Tool buttons and the program's own buttons measure themselves.
    const QSize hint = button->hasHeightForWidth() ? QSize(0, button->heightForWidth(button->width()))
                                                   : button->minimumSizeHint();
    if (!fits(hint, button->size()))
        faults << describe(button) + needs(hint, button->size());
}

void checkField(const QWidget *field, QStringList &faults)
{
    const QSize hint = field->minimumSizeHint();
    if (hint.height() > field->height()
        || (qobject_cast<const QAbstractSpinBox *>(field) && hint.width() > field->width()))
        faults << describe(field) + needs(hint, field->size());
}

// The program's own painted widgets (chips, rows, rings) that size themselves.
void checkOwnWidget(const QWidget *widget, QStringList &faults)
{
    if (widget->layout() || QByteArray(widget->metaObject()->className()).startsWith('Q'))
        return;
    if (widget->hasHeightForWidth()) {
        const int needed = widget->heightForWidth(widget->width());
        if (needed > widget->height())
            faults << describe(widget) + QStringLiteral(" needs height %1").arg(needed);
        return;
    }
    const QSize hint = widget->minimumSizeHint();
    if (hint.isValid() && !fits(hint, widget->size()))
        faults << describe(widget) + needs(hint, widget->size());
}

void checkItemView(const QAbstractItemView *view, QStringList &faults)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QRect rect = view->visualRect(index);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.font = view->font();
        option.rect = rect;
        const int needed = view->itemDelegateForIndex(index)->sizeHint(option, index).height();
        if (needed > rect.height())
            faults << describe(view)
                          + QStringLiteral(" row %1 needs height %2, has %3").arg(row).arg(needed).arg(rect.height());
    }
}

} // namespace

QStringList clippedWidgets(QWidget *root)
{
    QStringList faults;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(root) && widget != root)
            continue;
        if (widget != root && !widget->isWindow() && !scrolls(widget)
            && !widget->parentWidget()->rect().contains(widget->geometry()))
            faults << describe(widget) + QStringLiteral(" sticks out of ") + describe(widget->parentWidget());

        if (const auto *label = qobject_cast<const QLabel *>(widget))
            checkLabel(label, faults);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            checkButton(button, faults);
        else if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
                 || qobject_cast<const QComboBox *>(widget))
            checkField(widget, faults);
        else if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
            checkItemView(view, faults);
        else
            checkOwnWidget(widget, faults);
    }
    return faults;
}

QStringList clippedBriefCards(QListView *list)
{
    QStringList faults;
    const BriefCardFonts fonts(list->font());
    const QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QVariant value = index.data(BriefItemRole);
        if (!value.canConvert<const BriefItem *>())
            continue;
        const BriefItem *item = value.value<const BriefItem *>();
        const QString card = QStringLiteral("card %1 (%2)").arg(row).arg(item->displayTitle().left(16));
        const QRect rowRect = list->visualRect(index);
        const BriefCardLayout layout(BriefCardContent(*item), rowRect.width(), fonts);
        if (layout.cardHeight() > rowRect.height())
            faults
                << card + QStringLiteral(" needs height %1, row has %2").arg(layout.cardHeight()).arg(rowRect.height());
        const QRect column(layout.contentLeft(), 0, layout.contentWidth(), layout.cardHeight());

        for (const BriefCardLayout::TextBlock &block : layout.texts()) {
            if (!column.contains(block.rect))
                faults << card + QStringLiteral(" text \"%1\" outside the card").arg(block.text->text().left(16));
            qreal height = 0;
            for (int i = 0; i < block.text->lineCount(); ++i) {
                const QTextLine line = block.text->lineAt(i);
                height = line.y() + line.height();
                if (line.naturalTextWidth() > block.rect.width())
                    faults << card
                                  + QStringLiteral(" line \"%1\" needs width %2, has %3")
                                        .arg(block.text->text().mid(line.textStart(), line.textLength()).left(16))
                                        .arg(line.naturalTextWidth())
                                        .arg(block.rect.width());
            }
            if (qCeil(height) > block.rect.height())
                faults << card
                              + QStringLiteral(" text \"%1\" needs height %2, has %3")
                                    .arg(block.text->text().left(16))
                                    .arg(height)
                                    .arg(block.rect.height());
        }

        for (const BriefCardLayout::ChipBox &chip : layout.chips()) {
            if (!column.contains(chip.rect))
                faults << card + QStringLiteral(" badge \"%1\" outside the card").arg(chip.look.text);
            const QSize needed = CompactChip::sizeFor(chip.look.text, layout.chipFont());
            // A badge narrowed to the column elides its label; any other one shows it whole.
            const bool elided = chip.rect.width() == layout.contentWidth();
            if (needed.height() > chip.rect.height() || (!elided && needed.width() > chip.rect.width()))
                faults << card + QStringLiteral(" badge \"%1\"").arg(chip.look.text) + needs(needed, chip.rect.size());
        }
    }
    return faults;
}
