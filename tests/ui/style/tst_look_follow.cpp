#include "style/appearance.h"
#include "style/relative_font.h"
#include "style/theme.h"
#include "style/widget_look.h"
#include "widgets/painted_icon.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Appearance::Choice)
Q_DECLARE_METATYPE(Palette::Look)

namespace {

// How many pixels of `image` are exactly `colour` (fully covered pixels of a shape are).
int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

} // namespace

// A change of look reaches every colour a widget was given as a role, its style sheet, its
// painted icons and the application's palette; fonts given relative to their parent follow
// the parent, and the reading text's size reaches every widget inside a reading area.
class LookFollowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Theme::apply(*qApp); }

    void init()
    {
        Appearance &appearance = Appearance::current();
        appearance.setChoice(Appearance::Choice::Light);
        appearance.setSystemPrefersDark(false);
        appearance.setTextPercent(Appearance::normalTextPercent);
    }

    void boundColoursFollowTheLook()
    {
        QWidget widget;
        WidgetLook::fill(widget, Ink::Card);
        auto *label = WidgetLook::label(QString(), {.color = Ink::Heading}, &widget);
        WidgetLook::setColor(*label, QPalette::WindowText, Ink::Secondary); // replaces Heading
        auto *sheet = new QWidget(&widget);
        WidgetLook::setStyleSheet(*sheet, [] { return u"QWidget { background: %1; }"_s.arg(ink(Ink::Chip).name()); });
        int applied = 0;
        WidgetLook::onLookChange(widget, [&applied] { ++applied; });
        QCOMPARE(applied, 1);

        for (const Palette *palette : {&Palette::dark(), &Palette::light()}) {
            Appearance::current().setChoice(palette->isDark() ? Appearance::Choice::Dark : Appearance::Choice::Light);
            QCOMPARE(widget.palette().color(QPalette::Window), (*palette)[Ink::Card]);
            QCOMPARE(label->palette().color(QPalette::WindowText), (*palette)[Ink::Secondary]);
            QVERIFY(sheet->styleSheet().contains((*palette)[Ink::Chip].name()));
            QCOMPARE(QApplication::palette().color(QPalette::Window), (*palette)[Ink::Page]);
            QCOMPARE(QApplication::palette().color(QPalette::Text), (*palette)[Ink::Body]);
        }
        QCOMPARE(applied, 3);
    }

    void paintedIconsFollowTheLook()
    {
        const QIcon icon = PaintedIcon::icon(IconShape::Refresh, Ink::Heading);
        const QColor lightHeading = Palette::light()[Ink::Heading];
        const QColor darkHeading = Palette::dark()[Ink::Heading];
        const QImage light = icon.pixmap(QSize(48, 48)).toImage();
        QVERIFY(pixelsOf(light, lightHeading) > 20);

        Appearance::current().setChoice(Appearance::Choice::Dark);
        const QImage dark = icon.pixmap(QSize(48, 48)).toImage();
        QVERIFY(pixelsOf(dark, darkHeading) > 20);
        QCOMPARE(pixelsOf(dark, lightHeading), 0);
    }

    void relativeFontsFollowTheirParent()
    {
        QWidget parent;
        QFont base = parent.font();
        base.setPointSizeF(10);
        parent.setFont(base);
        auto *child = new QLabel(&parent);
        RelativeFont::set(*child, 1.5, QFont::Bold);
        QFont spaced = child->font();
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        child->setFont(spaced);
        QCOMPARE(child->font().pointSizeF(), 15.0);

        base.setPointSizeF(20);
        parent.setFont(base);
        QCOMPARE(child->font().pointSizeF(), 30.0);
        QCOMPARE(child->font().weight(), QFont::Bold);
        QCOMPARE(child->font().letterSpacing(), 2.0); // its own settings stay

        // Made without a parent, it measures itself against the one it gets.
        auto *later = new QLabel;
        RelativeFont::set(*later, 0.5);
        later->setParent(&parent);
        QCOMPARE(later->font().pointSizeF(), 10.0);

        // A style sheet given the program's way does not cut a widget off from its parent's font.
        auto *styled = new QLabel(&parent);
        WidgetLook::setStyleSheet(*styled, [] { return u"QLabel { color: red; }"_s; });
        styled->ensurePolished();
        base.setPointSizeF(12);
        parent.setFont(base);
        QCOMPARE(styled->font().pointSizeF(), 12.0);
        QCOMPARE(child->font().pointSizeF(), 18.0);
    }

    void readingAreasFollowTheTextSize()
    {
        const qreal normal = QApplication::font().pointSizeF();
        QWidget frame;
        auto *area = new QWidget(&frame);
        RelativeFont::followReadingSize(*area);
        auto *note = new QLabel(area);
        RelativeFont::set(*note, 0.9);
        auto *beside = new QLabel(&frame); // outside the area
        QDialog dialog(&frame);
        RelativeFont::followReadingSize(dialog);

        Appearance::current().setTextPercent(150);
        QCOMPARE(area->font().pointSizeF(), normal * 1.5);
        QCOMPARE(note->font().pointSizeF(), normal * 1.5 * 0.9);
        QCOMPARE(beside->font().pointSizeF(), normal);
        QCOMPARE(dialog.font().pointSizeF(), normal * 1.5); // a window's base is the application's

        Appearance::current().resetText();
        QCOMPARE(note->font().pointSizeF(), normal * 0.9);
        QCOMPARE(dialog.font().pointSizeF(), normal);
    }

    void textSizeStepsWithinItsRange_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("kept");
        QTest::newRow("a step") << 130 << 130;
        QTest::newRow("between steps") << 124 << 120;
        QTest::newRow("half a step rounds up") << 85 << 90;
        QTest::newRow("above the range") << 250 << 200;
        QTest::newRow("below the range") << 10 << 80;
        QTest::newRow("normal again") << 100 << 100;
    }
    void textSizeStepsWithinItsRange()
    {
        QFETCH(int, asked);
        QFETCH(int, kept);
        Appearance &appearance = Appearance::current();
        appearance.setTextPercent(170);
        QSignalSpy changed(&appearance, &Appearance::textScaleChanged);
        appearance.setTextPercent(asked);
        QCOMPARE(appearance.textPercent(), kept);
        QCOMPARE(changed.size(), 1);
        appearance.setTextPercent(asked);
        QCOMPARE(changed.size(), 1); // no change, no signal
    }

    void textSizeStopsAtItsEnds()
    {
        Appearance &appearance = Appearance::current();
        for (int i = 0; i < 20; ++i)
            appearance.enlargeText();
        QCOMPARE(appearance.textPercent(), Appearance::maxTextPercent);
        for (int i = 0; i < 20; ++i)
            appearance.shrinkText();
        QCOMPARE(appearance.textPercent(), Appearance::minTextPercent);
        appearance.resetText();
        QCOMPARE(appearance.textPercent(), 100);
    }

    void choiceAndSystemDecideTheLook_data()
    {
        QTest::addColumn<Appearance::Choice>("choice");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<Palette::Look>("look");
        QTest::newRow("follow a light system") << Appearance::Choice::FollowSystem << false << Palette::Look::Light;
        QTest::newRow("follow a dark system") << Appearance::Choice::FollowSystem << true << Palette::Look::Dark;
        QTest::newRow("light in a dark system") << Appearance::Choice::Light << true << Palette::Look::Light;
        QTest::newRow("dark in a light system") << Appearance::Choice::Dark << false << Palette::Look::Dark;
    }
    void choiceAndSystemDecideTheLook()
    {
        QFETCH(Appearance::Choice, choice);
        QFETCH(bool, systemDark);
        QFETCH(Palette::Look, look);
        Appearance &appearance = Appearance::current();
        QSignalSpy changed(&appearance, &Appearance::lookChanged);
        appearance.setChoice(choice);
        appearance.setSystemPrefersDark(systemDark);
        QCOMPARE(appearance.look(), look);
        QCOMPARE(&appearance.palette(), &Palette::of(look));
        // Told once, and only when the look in force changed.
        QCOMPARE(changed.size(), look == Palette::Look::Dark ? 1 : 0);
    }

    void choicesHaveStableNames()
    {
        for (Appearance::Choice choice :
             {Appearance::Choice::FollowSystem, Appearance::Choice::Light, Appearance::Choice::Dark})
            QCOMPARE(Appearance::choiceNamed(Appearance::choiceName(choice)), std::optional(choice));
        QCOMPARE(Appearance::choiceName(Appearance::Choice::FollowSystem), u"system"_s);
        QCOMPARE(Appearance::choiceNamed(u"Dark"_s), std::nullopt);
    }
};

QTEST_MAIN(LookFollowTest)
#include "tst_look_follow.moc"
