#include "dialogs/article_detail/selectable_text.h"
#include "style/widget_look.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QtMath>

#include <memory>

SelectableText::SelectableText(const QString &text, RelativeFont::Size size, Ink colour, QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Reached by clicking only, so Tab goes straight to the dialog's buttons.
    setFocusPolicy(Qt::ClickFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    RelativeFont::set(*this, size);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    WidgetLook::setColor(*this, QPalette::Text, colour);
    WidgetLook::setFixedColor(*this, QPalette::Base, Qt::transparent);
    setPlainText(text);
    // Screen readers name a text field by its label; this one is its own label.
    setAccessibleName(text);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QColor SelectableText::colour() const
{
    return palette().color(QPalette::Text);
}

bool SelectableText::hasHeightForWidth() const
{
    return true;
}

int SelectableText::heightForWidth(int width) const
{
    // Measure on a copy so the shown document keeps the width it is laid out for.
    const std::unique_ptr<QTextDocument> measure(document()->clone());
    measure->setDefaultFont(font());
    measure->setTextWidth(qMax(1, width - frameWidth() * 2));
    return qCeil(measure->size().height()) + frameWidth() * 2;
}

QSize SelectableText::sizeHint() const
{
    const int width = QTextEdit::sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize SelectableText::minimumSizeHint() const
{
    // The real minimum depends on the width: layouts ask heightForWidth. A minimum taken at
    // some earlier width would hold a scroll area's content taller than its text.
    return {1, fontMetrics().height()};
}

void SelectableText::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // A new width may need a new height.
    if (heightForWidth(width()) != height())
        updateGeometry();
}
