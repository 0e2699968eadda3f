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
    return area;
}
