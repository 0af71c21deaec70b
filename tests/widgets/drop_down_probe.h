#pragma once

#include <cmath>

#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QTest>

// What the open list of a drop-down shows with the pointer over one entry: per entry the contrast of its text
// with its ground (WCAG), whether the entry under the pointer and the chosen one stand out from the others.
namespace DropDownProbe {

inline double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

inline double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

struct Entry
{
    QRgb ground = 0;
    // The text's strongest contrast with the ground: its solid strokes.
    double contrast = 1;
    // Whether the entry's left edge holds anything but its ground (a mark).
    bool marked = false;
};

inline Entry entryOf(const QImage &image, const QRect &rect)
{
    QHash<QRgb, int> counts;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    Entry entry;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            entry.ground = it.key();
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        entry.contrast = qMax(entry.contrast, contrast(entry.ground, it.key()));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x < r.left() + 6; ++x)
            entry.marked = entry.marked || (image.pixel(x, y) | 0xFF000000) != entry.ground;
    return entry;
}

struct Look
{
    QImage picture;
    Entry chosen;
    Entry hovered;
    Entry other;
};

// Opens the list, moves the pointer onto entry `hovered` and reads the chosen entry, that one and `other` (neither
// chosen nor hovered). Closes the list again.
inline Look open(QComboBox *box, int hovered, int other)
{
    Look look;
    box->showPopup();
    QAbstractItemView *view = box->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }))
        return look;
    const auto rectOf = [view](int row) { return view->visualRect(view->model()->index(row, 0)); };
    view->scrollTo(view->model()->index(hovered, 0));
    // A move to where the pointer already is reaches no widget: first a point just beside it.
    QTest::mouseMove(view->viewport(), rectOf(hovered).center() + QPoint(1, 0));
    QTest::mouseMove(view->viewport(), rectOf(hovered).center());
    QTest::qWaitFor([view, hovered] { return view->currentIndex().row() == hovered; });
    view->viewport()->repaint();
    look.picture = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    look.chosen = entryOf(look.picture, rectOf(box->currentIndex()));
    look.hovered = entryOf(look.picture, rectOf(hovered));
    look.other = entryOf(look.picture, rectOf(other));
    box->hidePopup();
    return look;
}

} // namespace DropDownProbe
