// ReloadSystemFonts against a real fontconfig setup of its own: a font put into a font folder
// after start-up is unknown to the toolkit until the engine reloads the system fonts.
#include "engine_api.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString serifFamily = QStringLiteral("Noto Serif CJK SC");

QString installedFont(const QString &fileName)
{
    QDirIterator fonts(QStringLiteral("/usr/share/fonts"), {fileName}, QDir::Files, QDirIterator::Subdirectories);
    return fonts.hasNext() ? fonts.next() : QString();
}

} // namespace

class FontReloadTest final : public QObject
{
    Q_OBJECT

public:
    explicit FontReloadTest(QString fontFolder)
        : m_fontFolder(std::move(fontFolder))
    {}

private slots:
    void fontAddedAfterStartIsFoundOnlyAfterReload();

private:
    QString m_fontFolder;
};

void FontReloadTest::fontAddedAfterStartIsFoundOnlyAfterReload()
{
    const QString serif = installedFont(QStringLiteral("NotoSerifCJK-Regular.ttc"));
    if (serif.isEmpty())
        QFAIL("NotoSerifCJK-Regular.ttc is missing: install the package fonts-noto-cjk "
              "(scripts/install-deps.sh does)");
    QVERIFY(!QFontDatabase::families().contains(serifFamily));

    QVERIFY(QFile::link(serif, m_fontFolder + QStringLiteral("/serif.ttc")));
    QVERIFY(!QFontDatabase::families().contains(serifFamily));

    const std::unique_ptr<engine::Engine, void (*)(engine::Engine *)> engine(
        engine::CreateEngine({}),
        [](engine::Engine *made) { engine::DestroyViewController(engine::CreateViewController(0, 0, made)); });
    QVERIFY(engine);
    engine::ReloadSystemFonts(engine.get());
    QVERIFY(QFontDatabase::families().contains(serifFamily));
}

int main(int argc, char **argv)
{
    // A fontconfig world of one folder, holding the sans-serif CJK font at start.
    QTemporaryDir home;
    const QString fonts = home.filePath(QStringLiteral("fonts"));
    QDir().mkpath(fonts);
    QFile::link(installedFont(QStringLiteral("NotoSansCJK-Regular.ttc")), fonts + QStringLiteral("/sans.ttc"));
    QFile config(home.filePath(QStringLiteral("fonts.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                     .arg(fonts, home.filePath(QStringLiteral("cache")))
                     .toUtf8());
    config.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));

    QApplication application(argc, argv);
    FontReloadTest test(fonts);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engine_font_reload.moc"
