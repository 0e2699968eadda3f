#include "shell/application_root.h"

#include <QLabel>

QWidget *createApplicationRoot(const QStringList &arguments)
{
    Q_UNUSED(arguments)
    auto *root = new QLabel(QStringLiteral("Tidewell"));
    root->setAlignment(Qt::AlignCenter);
    return root;
}
