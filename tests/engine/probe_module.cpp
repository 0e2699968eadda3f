// A stand-in application module for the host and engine tests. It records what reaches it in
// a JSON file named by TIDEWELL_PROBE_REPORT: the entry arguments, the state of its window
// when the window is shown (paints so far, title, geometry) and whether it was painted on
// screen. TIDEWELL_PROBE_CLOSE makes it close its window after that paint, TIDEWELL_PROBE_FAIL
// makes the entry fail.
#include "module_abi.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QWidget>

namespace {

QJsonObject &report()
{
    static QJsonObject object;
    return object;
}

void saveReport()
{
    QFile file(qEnvironmentVariable("TIDEWELL_PROBE_REPORT"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(report()).toJson());
}

class ProbeRoot final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        ++m_paints;
        if (m_paints == 1) {
            report().insert(QStringLiteral("firstPaintSize"), QJsonArray{width(), height()});
            saveReport();
        }
        if (m_shown && !m_closing && qEnvironmentVariableIsSet("TIDEWELL_PROBE_CLOSE")) {
            m_closing = true;
            report().insert(QStringLiteral("paintedOnScreen"), true);
            saveReport();
            QMetaObject::invokeMethod(window(), &QWidget::close, Qt::QueuedConnection);
        }
    }

    void showEvent(QShowEvent *) override
    {
        // Children are told just before their window is mapped.
        if (m_shown || !window()->isVisible())
            return;
        m_shown = true;
        const QWidget *top = window();
        report().insert(QStringLiteral("paintsBeforeShow"), m_paints);
        report().insert(QStringLiteral("title"), top->windowTitle());
        report().insert(QStringLiteral("geometry"), QJsonArray{top->x(), top->y(), top->width(), top->height()});
        report().insert(QStringLiteral("devicePixelRatio"), top->devicePixelRatioF());
        saveReport();
    }

private:
    int m_paints = 0;
    bool m_shown = false;
    bool m_closing = false;
};

} // namespace

extern "C" Q_DECL_EXPORT void *tidewell_module_entry(const TidewellModuleContext *context)
{
    QJsonArray arguments;
    for (int i = 0; i < context->argumentCount; ++i)
        arguments.append(QString::fromUtf8(context->arguments[i]));
    report().insert(QStringLiteral("arguments"), arguments);
    saveReport();
    if (qEnvironmentVariableIsSet("TIDEWELL_PROBE_FAIL")) {
        context->reportFailure(context, "the probe was told to fail");
        return nullptr;
    }
    return static_cast<QWidget *>(new ProbeRoot);
}
