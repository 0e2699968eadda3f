#pragma once

#include <QStringList>

class QWidget;

// Builds the application's root widget (unparented; the engine takes it). `arguments` are the
// command line without the program name; the application does not act on them.
QWidget *createApplicationRoot(const QStringList &arguments);
