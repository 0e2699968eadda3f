#include "widgets/column_scroll_area.h"

#include <QScrollArea>
#include <QScrollBar>

QScrollArea *makeColumnScrollArea(const QString &objectName)
{
    auto *area = new QScrollArea;
    area->setObjectName(objectName);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->verticalScrollBar()->setSingleStep(24);
    area->viewport()->setAutoFillBackground(false);
    // Not a stop of its own (it would hold the focus without showing it): Tab goes from control
    // to control and the area scrolls to each.
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}
