#pragma once

// Measures text in millimetres for the layout: one resolution for every output, unhinted
// outlines, so the lines broken here are the lines every output draws.

#include "Element.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <memory>
#include <vector>

namespace report {

class TextMeasure {
public:
    TextMeasure();

    double width(const Font &font, const QString &text);
    double lineHeight(const Font &font);
    double ascent(const Font &font);

    // Breaks text into lines no wider than `width` at blanks (a word longer than a line is
    // broken between letters); line breaks in the text are kept.
    QStringList wrap(const Font &font, const QString &text, double width);
    // The longest start of the text that fits `width`.
    QString cut(const Font &font, const QString &text, double width);

private:
    struct Face {
        Font font;
        std::unique_ptr<QFontMetricsF> metrics;
        QHash<QString, double> widths;  // reports print the same texts over and over
    };
    Face &face(const Font &font);

    QImage m_device;
    std::vector<std::unique_ptr<Face>> m_faces;  // a report uses a handful of fonts
    Face *m_last = nullptr;
};

}  // namespace report
