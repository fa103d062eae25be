// SPDX-FileCopyrightText: 2026 Zarnavia developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <atomic>
#include <thread>
#include <vector>

class QPainter;
class QSvgRenderer;

namespace zarnavia {

struct PicturePanel;

// Draws `panel` into `size` logical pixels from the painter's origin: its picture, parsed by `picture`, and
// its texts over it.
void drawPanel(QPainter &painter, QSvgRenderer &picture, const PicturePanel &panel, const QSizeF &size);

// The board's static scenery in one opaque picture of the client area per device pixel ratio, as the
// board's table stacks it: the background, the panels under the squares, the squares and the panel over
// them. The squares are drawn straight onto the background; each panel is drawn into a picture of its own
// size and composed over them bottom up, leaving out what the squares cover where it lies under them.
// Each panel's SVG is parsed by the thread that draws it and dropped as soon as it is drawn. A few worker
// threads start at construction, so that the work overlaps with the window's own set-up: they draw the
// squares and the panels, and the one that finishes last composes the picture. The thread that asks for
// the picture helps and waits.
class Scenery
{
public:
    // Starts rendering at `ratio` (positive), the device pixel ratio the window is expected to show, bounded
    // as picture() bounds it.
    explicit Scenery(double ratio);
    ~Scenery();
    Scenery(const Scenery &) = delete;
    Scenery &operator=(const Scenery &) = delete;

    // The composed picture at `ratio`, with that device pixel ratio set; rendered again only when the ratio
    // changes. At a ratio so large that the picture would be larger than the toolkit makes any image it
    // reads (QImageReader::allocationLimit, as it was when the scenery was made), at the largest ratio
    // within that. Call from the thread that made the scenery.
    const QImage &picture(double ratio);

private:
    struct Panel;
    struct Job
    {
        enum Kind { Render, DrawSquares } kind;
        std::size_t panel; // index into m_panels, for Render
    };

    void startRendering(double ratio);
    // Runs jobs until none is left, and composes after the last one; run by every worker and by the thread
    // that waits for the picture.
    void renderPending();
    void stopRendering();
    void render(Panel &panel);
    void drawSquares();
    void compose();
    QImage transparentImage(const QSize &deviceSize) const;
    QSize clientDeviceSize() const; // at m_ratio

    double m_largestRatio;               // the ratio picture() draws at most, read once
    std::vector<Panel> m_panels;         // bottom up: those under the squares, then the one over them
    std::vector<Job> m_jobs;             // in the order they are taken, the same for every ratio
    std::atomic<std::size_t> m_next{0};  // the next entry of m_jobs
    std::atomic<std::size_t> m_drawn{0}; // panels, and the squares, drawn at m_ratio
    std::atomic<bool> m_composed{false}; // m_picture holds the scenery at m_ratio
    double m_ratio = 0;                  // the ratio being rendered or composed
    std::vector<std::jthread> m_workers;
    // The background and the squares at m_ratio until composed, then the whole scenery in 24-bit RGB.
    QImage m_picture;
};

} // namespace zarnavia
