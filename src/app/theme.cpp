/*
 * Switches the whole application between the platform's look, light and dark. apply() sets the
 * colour scheme hint when built with Qt 6.8 or later and otherwise calls detail::applyByHand(),
 * which swaps style and palette. Both call captureOnce() before changing anything, because the
 * by-hand path overwrites the starting look and needs it to return to System.
 */
#include "app/theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>

namespace Theme {

namespace {

struct SystemDefaults
{
    bool captured = false;
    QPalette palette;
    QString styleName;
};

SystemDefaults &systemDefaults()
{
    static SystemDefaults defaults;
    return defaults;
}

void captureOnce()
{
    SystemDefaults &d = systemDefaults();
    // A second capture after a switch to Dark would record the dark palette as the system's.
    if (d.captured)
        return;
    d.palette = QApplication::palette();
    // Only the name is kept, since QApplication deletes the old style object when another is set.
    if (QStyle *style = QApplication::style())
        d.styleName = style->objectName();
    d.captured = true;
}

void setStyleByName(const QString &name)
{
    // An unknown name yields null and leaves the current style in place.
    if (QStyle *style = QStyleFactory::create(name))
        QApplication::setStyle(style); // the application takes ownership
}

QPalette darkPalette()
{
    QPalette p;
    const QColor text(228, 232, 235);
    const QColor window(37, 40, 43);
    const QColor base(28, 30, 33);
    const QColor dimmed(120, 126, 132);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(45, 48, 52));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(255, 120, 110));
    p.setColor(QPalette::Link, QColor(96, 190, 230));
    p.setColor(QPalette::Highlight, QColor(38, 120, 155));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::PlaceholderText, dimmed);
    // setColor() without a group also fills the Disabled one, so these three must follow the
    // general roles above.
    p.setColor(QPalette::Disabled, QPalette::Text, dimmed);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, dimmed);
    p.setColor(QPalette::Disabled, QPalette::WindowText, dimmed);
    return p;
}

} // namespace

void apply(Mode mode)
{
    captureOnce();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (QStyleHints *hints = QGuiApplication::styleHints()) {
        switch (mode) {
        case System:
            // Unknown removes the override, so the platform's own scheme applies again.
            hints->setColorScheme(Qt::ColorScheme::Unknown);
            break;
        case Light:
            hints->setColorScheme(Qt::ColorScheme::Light);
            break;
        case Dark:
            hints->setColorScheme(Qt::ColorScheme::Dark);
            break;
        }
        return;
    }
#endif
    detail::applyByHand(mode);
}

namespace detail {

void applyByHand(Mode mode)
{
    // Does nothing when apply() has already captured, but this function can also be called
    // directly.
    captureOnce();
    switch (mode) {
    case Light:
        setStyleByName(QStringLiteral("Fusion"));
        // Read after the style change, so that the palette is Fusion's and not the previous
        // style's.
        QApplication::setPalette(QApplication::style()->standardPalette());
        break;
    case Dark:
        setStyleByName(QStringLiteral("Fusion"));
        QApplication::setPalette(darkPalette());
        break;
    case System: {
        const SystemDefaults &d = systemDefaults();
        // With no recorded name the current style stays and only the palette goes back.
        if (!d.styleName.isEmpty())
            setStyleByName(d.styleName);
        QApplication::setPalette(d.palette);
        break;
    }
    }
}

} // namespace detail

} // namespace Theme
