// The yardstick for start-up: a minimal Qt Widgets program, a window with a label and a list.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Tidewell")));
    auto *list = new QListWidget;
    list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    layout->addWidget(list);
    window.move(10, 10);
    window.resize(1360, 860);
    window.show();
    return application.exec();
}
