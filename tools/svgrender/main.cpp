// Renders an SVG file to a PNG of the given width; the height follows the aspect ratio.
// Used by the build to make the raster artwork from its SVG sources.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: svgrender IN.svg OUT.png WIDTH\n";
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        QTextStream(stderr) << "svgrender: cannot read " << args.at(1) << '\n';
        return 1;
    }
    const int width = args.at(3).toInt();
    const QSizeF size = renderer.defaultSize();
    if (width <= 0 || size.isEmpty()) {
        QTextStream(stderr) << "svgrender: bad size\n";
        return 2;
    }
    const int height = qRound(size.height() * width / size.width());
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(args.at(2), "PNG")) {
        QTextStream(stderr) << "svgrender: cannot write " << args.at(2) << '\n';
        return 1;
    }
    return 0;
}
