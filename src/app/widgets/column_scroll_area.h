#pragma once

#include <QString>

class QScrollArea;

// The vertical scroll area of a page that is one column of cards: no frame, no horizontal
// scrolling, the page's own background showing through, the column as wide as the area.
QScrollArea *makeColumnScrollArea(const QString &objectName);
