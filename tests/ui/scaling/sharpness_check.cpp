#include "sharpness_check.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>

namespace {

QString describe(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u'#' + widget->objectName();
    return name;
}

} // namespace

QStringList blurryPictures(QWidget *root)
{
    QStringList faults;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (const QWidget *widget : std::as_const(widgets)) {
        if (widget != root && !widget->isVisibleTo(root))
            continue;
        const qreal ratio = widget->devicePixelRatioF();
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            const QPixmap picture = label->pixmap();
            if (!picture.isNull() && !qFuzzyCompare(picture.devicePixelRatio(), ratio))
                faults << describe(label)
                              + QStringLiteral(" shows a pixmap of ratio %1 at %2")
                                    .arg(picture.devicePixelRatio())
                                    .arg(ratio);
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            if (button->icon().isNull())
                continue;
            // What the style draws: the icon's pixmap for the widget's ratio. Any other ratio is
            // resampled when drawn (an upscaled bitmap, or a softened oversized one).
            const QPixmap picture = button->icon().pixmap(button->iconSize(), ratio);
            if (!qFuzzyCompare(picture.devicePixelRatio(), ratio))
                faults << describe(button)
                              + QStringLiteral(" icon has ratio %1 at %2").arg(picture.devicePixelRatio()).arg(ratio);
        }
    }
    return faults;
}
